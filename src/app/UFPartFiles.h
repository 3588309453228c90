#pragma once
// The dialog shared by export and import: the three file names of a style's
// parts (MIDI part ".mid", CASM ".csm", add-on data ".add"), each with a
// browse button. The caller presets and reads the names; the dialog only
// asks for a missing MIDI or CASM name when the action button is pressed.
#include <QDialog>
#include <string>

class QGroupBox;
class QLineEdit;
class QPushButton;

class TFormPartFiles : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Export, Import };
    TFormPartFiles(QWidget* owner, Kind kind);

    QLineEdit* EditMidi;
    QLineEdit* EditCasm;
    QLineEdit* EditAdd;
    QGroupBox* GroupMidi;
    QGroupBox* GroupCasm;
    QGroupBox* GroupAdd;  // the caller hides it when there is no add-on data
    QPushButton* ActionButton;  // "&Export" / "&Import": result 1
    QPushButton* CancelButton;  // result 2
    // The folder the browse dialogs start in and keep the last choice in
    // (the main window's export and import folder); may be null.
    std::string* Folder = nullptr;

    // Which edit a browse button fills.
    enum Part { MidiPart, CasmPart, AddPart };
    // Runs the part's file dialog; on OK the edit takes the chosen path and
    // the folder the chosen file's folder. True when a file was chosen.
    bool Browse(Part part);
    // The action button: asks for a missing MIDI name, else a missing CASM
    // name, then closes with 1 whatever the answer.
    void ActionClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    Kind kind_;
};
