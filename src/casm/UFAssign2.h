#pragma once
// One value per ticked field for one source channel (or all of them): the
// frames editor writes the values into that channel's rows in every group.
// The values are kept in the settings on every close, Cancel included.
#include "casm/CasmDialog.h"
#include "model/ChordMute.h"
#include "ui/FilteredControls.h"

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TFrameChordMute;
class TFrameNoteMute;

class TFormAssign2 : public TCasmDialog {
    Q_OBJECT
public:
    static constexpr int AllChannels = 16;

    explicit TFormAssign2(QWidget* owner);

    QComboBox* ComboBox1;
    QCheckBox* CheckBoxSelectName;
    QLineEdit* EditName;
    QCheckBox* CheckBoxSelectDst;
    QComboBox* ComboBoxDst;
    QCheckBox* CheckBoxSelectNoteMute;
    TFrameNoteMute* FrameNoteMute;
    QCheckBox* CheckBoxSelectChordMute;
    TFrameChordMute* FrameChordMute;
    QCheckBox* CheckBoxSelectChordRoot;
    QComboBox* ComboBoxChordRoot;
    QCheckBox* CheckBoxSelectChordType;
    QComboBox* ComboBoxChordType;
    QCheckBox* CheckBoxSelectAutoStart;
    QCheckBox* CheckBoxAutoStart;
    QCheckBox* CheckBoxSelectReadOnly;
    QCheckBox* CheckBoxReadOnly;
    QPushButton* ButtonAssign;
    QPushButton* ButtonCancel;

    // "&Assign" is enabled when a box is ticked and a channel is chosen.
    void CheckBoxSelectNameClick();

protected:
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadValues();
    void EditNoteMute();
    void EditChordMute();

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

extern TFormAssign2* FormAssign2;
