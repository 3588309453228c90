#pragma once
// The file group of the hex data editors: "Load" and "Save" in a titled
// box, neither of them the default button, so Enter stays with OK.
#include <QString>
#include <Qt>

class QGroupBox;
class QPushButton;
class QWidget;

// A push button that Enter does not press unless it has the focus.
QPushButton* NewOwnButton(QWidget* parent, const char* name, const QString& text);

struct FILE_BUTTONS {
    QGroupBox* Group;
    QPushButton* Load;
    QPushButton* Save;
};
// The group "GroupBox1" with the two buttons side by side or one above the other.
FILE_BUTTONS NewFileButtons(QWidget* parent, const QString& title, const char* loadName, const char* saveName,
                            Qt::Orientation orientation);
