#pragma once
// The chord-mute dialog: the 34 chord types as two check lists (a ticked
// chord plays), presets, four user groups kept in the settings and in
// ".chordmute" files, and the chord pictures.
#include "casm/CasmDialog.h"

#include <array>
#include <cstdint>

class QAction;
class QListWidget;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TFrameChordMute;

class TFormChordMute : public TCasmDialog {
    Q_OBJECT
public:
    explicit TFormChordMute(QWidget* owner);

    static constexpr int GroupCount = 4;

    // The value being edited, five bytes in the CHORDMUTE layout: preset by
    // the caller, read after OK.
    uint8_t Value[5] = {0x03, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t UserValue[GroupCount][5] = {};
    uint8_t MinValue[5] = {};
    uint8_t MajValue[5] = {};

    void SetValue(const uint8_t* value);
    void ShowChecks();
    // The user groups and the two presets from and to the settings section "ChordMute".
    void LoadUserGroups();
    void SaveUserGroups() const;
    // The file commands of a user group's pop-up menu (group 0..3).
    void SaveUserGroupToFile(int group);
    void LoadUserGroupFromFile(int group);

    QListWidget* CheckListBox1;  // chord types 0..16
    QListWidget* CheckListBox2;  // chord types 17..33
    QLabel* Label1;
    QToolButton* SpeedButtonKeyboard;
    QPushButton* ButtonCheckAll;
    QPushButton* ButtonUncheckAll;
    QPushButton* ButtonMinOnly;
    QPushButton* ButtonMajOnly;
    QPushButton* ButtonInvert;
    std::array<QPushButton*, GroupCount> ButtonsLoad{};  // "<": value := group
    std::array<QPushButton*, GroupCount> ButtonsStore{};  // ">": group := value
    std::array<TFrameChordMute*, GroupCount> FrameChordMutes{};
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    // The lists' pop-up menu and the user groups' pop-up menu.
    QMenu* ListMenu;
    QAction* mSaveAsMinOnly;
    QAction* mSaveAsMajOnly;
    QAction* mSetDefaultPresets;
    QMenu* FrameMenu;
    QAction* mSaveToFile;
    QAction* mLoadFromFile;
    // The user group on whose display the pop-up menu was last opened.
    int PopupGroup = 0;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QWidget* BuildUserGroups();
    QWidget* BuildPresetButtons();
    void BuildMenus();
    void CheckListBox1ClickCheck();
    void SpeedButtonKeyboardClick();
    void ShowUserGroup(int group);
    bool updating_ = false;
};

extern TFormChordMute* FormChordMute;
