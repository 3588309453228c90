#pragma once
// The text-event dialog: the text, its kind, the style's marker names for
// a Marker and the genre names of "Genre.ini" for a genre text.
#include "ui/SmallDialog.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class TRadioGroup;

class TFormTexts : public TSmallDialog {
    Q_OBJECT
public:
    static constexpr int kMarkerKind = 5;
    static constexpr const char* kGenreFileName = "Genre.ini";

    explicit TFormTexts(QWidget* owner);

    QLineEdit* Edit1;
    TRadioGroup* Kind;   // item = meta type - 1
    TRadioGroup* RgSFF;  // marker names; enabled for a Marker only
    QLabel* Label1;      // "Genre"
    QListWidget* ListBox1;

    // RgSFF follows the text while the kind is Marker.
    void UpdateMarkerChoice();

protected:
    void FormShow() override;

private:
    void RgSFFClick(int index);
    void ListBox1Click();
};

extern TFormTexts* FormTexts;

// The genre names of "Genre.ini" in the program's folder: section "Genre",
// keys "0" to "255" up to the first empty one.
QStringList ReadGenreNames();
