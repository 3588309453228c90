#pragma once
// The bottom panel of the small dialogs: two buttons kept centred on every
// resize, the first ending `gap` pixels left of the middle and the second
// starting `gap` pixels right of it; never narrower than the buttons need.
#include <QWidget>

class QPushButton;

class TButtonPanel : public QWidget {
public:
    // Either button may be null (a dialog with one button).
    TButtonPanel(QWidget* parent, QPushButton* first, QPushButton* second, int gap = 16);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();
    QPushButton* first_;
    QPushButton* second_;
    int gap_;
};

// The narrowest panel that holds its buttons where the panels of the
// dialogs put them: two buttons `gap` pixels either side of the middle
// (either may be null), or one in the middle. A panel narrower than this
// would put a button partly outside it.
int ButtonPanelMinimumWidth(const QWidget* first, const QWidget* second, int gap);

// A push button that is not the dialog's default unless made so: Enter in a
// dialog goes to its one default button, not to whichever has the focus.
QPushButton* NewDialogButton(QWidget* parent, const char* name, const QString& text);
