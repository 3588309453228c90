#pragma once
// The General MIDI program picker: 16 instrument families of 8 programs in
// a tree. The caller presets Program, shows the dialog and reads Program
// after OK.
#include <QDialog>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFormSelPatch : public QDialog {
public:
    static constexpr int kFamilies = 16;
    static constexpr int kFamilySize = 8;

    explicit TFormSelPatch(QWidget* owner);

    // The tree's node of that index, every node counted in display order
    // from 0 (family f at 9 * f, its programs after it); null when none.
    QTreeWidgetItem* Node(int index) const;
    int NodeIndex(QTreeWidgetItem* node) const;
    static int NodeOfProgram(int program) { return program % 8 + program / 8 * 9 + 1; }

    void FormShow();
    void ButtonOKClick();

    int Program = 0;
    QTreeWidget* TreeView1;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FillTree();
};

extern TFormSelPatch* FormSelPatch;

// The family names of the tree, "PIANO" .. "SOUND EFFECTS".
extern const char* const PatchFamilyNames[TFormSelPatch::kFamilies];
// The tree's name of a General MIDI program (a few are shortened).
const char* SelPatchProgramName(int program);
