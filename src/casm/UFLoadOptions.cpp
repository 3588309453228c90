#include "casm/UFLoadOptions.h"

#include "casm/CasmDialog.h"
#include "services/Func.h"
#include "services/FastIni.h"
#include "ui/WindowSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TFormLoadOptions* FormLoadOptions = nullptr;

namespace {

const char* const kLoadOptionsSection = "CtabLoad";

bool StoredOption(const char* key)
{
    return !SettingsIni || SettingsIni->ReadBool(kLoadOptionsSection, key, true);
}

}  // namespace

TFormLoadOptions::TFormLoadOptions(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormLoadOptions");
    setWindowTitle("Ctab");
    auto box = [this](const char* name, int number, const char* english) {
        auto* check = new QCheckBox(Lang(number, english), this);
        check->setObjectName(name);
        return check;
    };
    LabelLoad = new QLabel(Lang(458, "Select fields to load"), this);
    LabelLoad->setObjectName("LabelLoad");
    CheckBoxTrack = box("CheckBoxTrack", 155, "Src");
    CheckBoxName = box("CheckBoxName", 156, "Name");
    CheckBoxChan = box("CheckBoxChan", 157, "Dst");
    CheckBoxReadOnly = box("CheckBoxReadOnly", 383, "ReadOnly");
    CheckBoxNoteMute = box("CheckBoxNoteMute", 166, "NMute");
    CheckBoxChordMute = box("CheckBoxChordMute", 167, "CMute");
    CheckBoxChordRoot = box("CheckBoxChordRoot", 158, "C.R.");
    CheckBoxChordType = box("CheckBoxChordType", 159, "C.T.");
    CheckBoxNTR = box("CheckBoxNTR", 160, "NTR");
    CheckBoxNTT = box("CheckBoxNTT", 161, "NTT");
    CheckBoxHK = box("CheckBoxHK", 162, "H.K.");
    CheckBoxLL = box("CheckBoxLL", 163, "L.L.");
    CheckBoxHL = box("CheckBoxHL", 164, "H.L.");
    CheckBoxRTR = box("CheckBoxRTR", 165, "RTR");
    CheckBoxSF = box("CheckBoxSF", 441, "Special features");
    ButtonLoadOk = new QPushButton(Lang(80, "OK"), this);
    ButtonLoadOk->setObjectName("ButtonLoadOk");
    ButtonLoadOk->setDefault(true);
    connect(ButtonLoadOk, &QPushButton::clicked, this, [this] {
        ButtonLoadOkClick();
        done(mrOk);
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(LabelLoad, 0, 0, 1, 2);
    QCheckBox* const left[] = {CheckBoxTrack,    CheckBoxName,      CheckBoxChan,      CheckBoxReadOnly,
                               CheckBoxNoteMute, CheckBoxChordMute, CheckBoxChordRoot, CheckBoxChordType};
    QCheckBox* const right[] = {CheckBoxNTR, CheckBoxNTT, CheckBoxHK, CheckBoxLL, CheckBoxHL, CheckBoxRTR, CheckBoxSF};
    for (int i = 0; i < 8; ++i)
        layout->addWidget(left[i], i + 1, 0);
    for (int i = 0; i < 7; ++i)
        layout->addWidget(right[i], i + 1, 1);
    layout->addWidget(ButtonLoadOk, 9, 0, 1, 2, Qt::AlignHCenter);
    resize(357, 371);
    ApplyWindowScale(*this);
    // Over the middle of the owner.
    if (owner)
        move(owner->geometry().center() - rect().center());
    FormCreate();
}

std::array<TFormLoadOptions::Option, 15> TFormLoadOptions::Options() const
{
    return {{{CheckBoxSF, "SF"},
             {CheckBoxTrack, "Track"},
             {CheckBoxName, "Name"},
             {CheckBoxChan, "Chan"},
             {CheckBoxReadOnly, "ReadOnly"},
             {CheckBoxNoteMute, "NMute"},
             {CheckBoxChordMute, "CMute"},
             {CheckBoxChordRoot, "CR"},
             {CheckBoxChordType, "CT"},
             {CheckBoxNTR, "NTR"},
             {CheckBoxNTT, "NTT"},
             {CheckBoxHK, "HK"},
             {CheckBoxLL, "LL"},
             {CheckBoxHL, "HL"},
             {CheckBoxRTR, "RTR"}}};
}

void TFormLoadOptions::FormCreate()
{
    for (const Option& option : Options())
        option.Box->setChecked(StoredOption(option.Key));
}

void TFormLoadOptions::ButtonLoadOkClick()
{
    if (!SettingsIni)
        return;
    for (const Option& option : Options())
        SettingsIni->WriteBool(kLoadOptionsSection, option.Key, option.Box->isChecked());
}

CtabLoadFields StoredCtabLoadFields()
{
    struct FieldKey {
        const char* Key;
        bool CtabLoadFields::*Field;
    };
    static const FieldKey kFieldKeys[] = {
        {"SF", &CtabLoadFields::SF},     {"Track", &CtabLoadFields::Track}, {"Name", &CtabLoadFields::Name},
        {"Chan", &CtabLoadFields::Chan}, {"ReadOnly", &CtabLoadFields::ReadOnly}, {"NMute", &CtabLoadFields::NMute},
        {"CMute", &CtabLoadFields::CMute}, {"CR", &CtabLoadFields::CR},   {"CT", &CtabLoadFields::CT},
        {"NTR", &CtabLoadFields::NTR},   {"NTT", &CtabLoadFields::NTT},     {"HK", &CtabLoadFields::HK},
        {"LL", &CtabLoadFields::LL},     {"HL", &CtabLoadFields::HL},       {"RTR", &CtabLoadFields::RTR}};
    CtabLoadFields fields;
    for (const FieldKey& key : kFieldKeys)
        fields.*key.Field = StoredOption(key.Key);
    return fields;
}
