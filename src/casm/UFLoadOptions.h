#pragma once
// "Ctab": which groups of fields a ".ctab" load takes. The boxes start as
// the settings [CtabLoad] keep them (all ticked at first); OK stores them.
#include "model/CtabRowFiles.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

class TFormLoadOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFormLoadOptions(QWidget* owner);

    QLabel* LabelLoad;
    QCheckBox* CheckBoxTrack;
    QCheckBox* CheckBoxName;
    QCheckBox* CheckBoxChan;
    QCheckBox* CheckBoxReadOnly;
    QCheckBox* CheckBoxNoteMute;
    QCheckBox* CheckBoxChordMute;
    QCheckBox* CheckBoxChordRoot;
    QCheckBox* CheckBoxChordType;
    QCheckBox* CheckBoxNTR;
    QCheckBox* CheckBoxNTT;
    QCheckBox* CheckBoxHK;
    QCheckBox* CheckBoxLL;
    QCheckBox* CheckBoxHL;
    QCheckBox* CheckBoxRTR;
    QCheckBox* CheckBoxSF;
    QPushButton* ButtonLoadOk;

    // Ticks every box from the settings.
    void FormCreate();
    // Writes every box to the settings.
    void ButtonLoadOkClick();

private:
    struct Option {
        QCheckBox* Box;
        const char* Key;
    };
    std::array<Option, 15> Options() const;
};

extern TFormLoadOptions* FormLoadOptions;

// The fields the settings [CtabLoad] let in (all while no settings are open).
CtabLoadFields StoredCtabLoadFields();
