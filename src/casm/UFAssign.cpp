#include "casm/UFAssign.h"

#include "casm/ShownAs.h"
#include "casm/UFChordMute.h"
#include "casm/UFNoteMute.h"
#include "model/CtabRows.h"
#include "ui/ButtonPanel.h"
#include "ui/RadioGroup.h"
#include "ui/UFSelNote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

TFormAssign* FormAssign = nullptr;

namespace {

QComboBox* NewCombo(QWidget* parent, const char* name, const char* const* items, int count)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (int i = 0; i < count; ++i)
        combo->addItem(items[i]);
    return combo;
}

QSpinBox* NewLimit(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

QToolButton* NewNoteButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QString::fromUtf8("\u266A"));
    return button;
}

const char* const kNttItems[6] = {"Bypass", "Melody", "Chord", "Bass", "M-m Only(M) ", "M-m Only(H) "};
const char* const kRtrItems[5] = {"Stop", "PitchShift", "PShiftToRoot", "Retriger", "Ret.ToRoot"};

}  // namespace

TFormAssign::TFormAssign(QWidget* owner, bool srcMode) : TCasmDialog(owner, "FormAssign"), srcMode_(srcMode)
{
    setWindowTitle(srcMode ? Lang(589, "Assign ... to Src channel") : Lang(239, "Assign ... to Dst channel "));
    const std::pair<int, const char*> boxTexts[kBoxCount] = {
        {240, "Assign NTR"},        {241, "Assign NTT"},        {242, "Assign Highest Key"},
        {243, "Assign RTR"},        {244, "Assign Low Limit"},  {245, "Assign High Limit"},
        {246, "Assign Chord Mute"}, {247, "Assign Note Mute"},  {248, "Assign AutoStart"}};
    const char* const boxNames[kBoxCount] = {"CheckBoxNtr",      "CheckBoxNtt",       "CheckBoxHighKey",
                                             "CheckBoxRtr",      "CheckBoxLowLimit",  "CheckBoxHighLimit",
                                             "CheckBoxChordMute", "CheckBoxNoteMute", "CheckBoxAutoStart"};
    for (int i = 0; i < kBoxCount; ++i) {
        AssignBoxes[size_t(i)] = new QCheckBox(Lang(boxTexts[i].first, boxTexts[i].second), this);
        AssignBoxes[size_t(i)]->setObjectName(boxNames[i]);
        connect(AssignBoxes[size_t(i)], &QCheckBox::clicked, this, &TFormAssign::BoxClicked);
    }
    RadioGroupNtr = new TRadioGroup("NTR", {"Trans.", "Fixed"}, this, 2);
    RadioGroupNtr->setObjectName("RadioGroupNtr");
    ComboHighKey = NewCombo(this, "ComboHighKey", KeyNames, 12);
    SpinLowLimit = NewLimit(this, "SpinLowLimit", 0, 116, 28);
    SpinHighLimit = NewLimit(this, "SpinHighLimit", 39, 127, 127);
    ButtonLowNote = NewNoteButton(this, "ButtonLowNote");
    ButtonHighNote = NewNoteButton(this, "ButtonHighNote");
    connect(ButtonLowNote, &QToolButton::clicked, this, [this] { PickLimit(SpinLowLimit); });
    connect(ButtonHighNote, &QToolButton::clicked, this, [this] { PickLimit(SpinHighLimit); });
    ButtonNoteMute = NewDialogButton(this, "ButtonNoteMute", Lang(249, "Select"));
    ButtonChordMute = NewDialogButton(this, "ButtonChordMute", Lang(249, "Select"));
    connect(ButtonNoteMute, &QPushButton::clicked, this, &TFormAssign::SelectNoteMute);
    connect(ButtonChordMute, &QPushButton::clicked, this, &TFormAssign::SelectChordMute);
    CheckBoxAutoStartValue = new QCheckBox("AutoStart", this);
    CheckBoxAutoStartValue->setObjectName("CheckBoxAutoStartValue");
    connect(CheckBoxAutoStartValue, &QCheckBox::clicked, this, [this](bool on) { AutoStart = on; });
    ComboNtt = NewCombo(this, "ComboNtt", kNttItems, 6);
    ComboRtr = NewCombo(this, "ComboRtr", kRtrItems, 5);

    auto row = [this](QVBoxLayout* column, const QString& label, std::initializer_list<QWidget*> controls, Box box) {
        auto* line = new QHBoxLayout;
        if (!label.isEmpty())
            line->addWidget(new QLabel(label, this));
        for (QWidget* control : controls)
            line->addWidget(control);
        column->addLayout(line);
        column->addWidget(AssignBoxes[size_t(box)]);
    };
    leftColumn_ = new QWidget(this);
    auto* left = new QVBoxLayout(leftColumn_);
    left->addWidget(RadioGroupNtr);
    left->addWidget(AssignBoxes[abNtr]);
    row(left, "Highest Key", {ComboHighKey}, abHighKey);
    row(left, "Low Limit", {SpinLowLimit, ButtonLowNote}, abLowLimit);
    row(left, "Note Mute", {ButtonNoteMute}, abNoteMute);
    row(left, {}, {CheckBoxAutoStartValue}, abAutoStart);
    auto* rightColumn = new QWidget(this);
    auto* right = new QVBoxLayout(rightColumn);
    row(right, "NTT", {ComboNtt}, abNtt);
    row(right, "RTR", {ComboRtr}, abRtr);
    row(right, "High Limit", {SpinHighLimit, ButtonHighNote}, abHighLimit);
    row(right, "Chord Mute", {ButtonChordMute}, abChordMute);
    right->addStretch(1);

    ComboChannel = new QComboBox(this);
    ComboChannel->setObjectName("ComboChannel");
    for (int n = 1; n <= 16; ++n)
        ComboChannel->addItem((srcMode ? Lang(155, "Src") : Lang(157, "Dst")) + " " + QString::number(n));
    ComboChannel->addItem(Lang(250, "All"));
    connect(ComboChannel, &QComboBox::activated, this, &TFormAssign::ChannelChosen);
    ButtonAssign = NewResultButton("ButtonAssign", Lang(210, "&Assign"), mrOk);
    ButtonAssign->setDefault(true);
    ButtonCancel = NewResultButton("ButtonCancel", Lang(81, "&Cancel"), mrCancel);

    auto* columns = new QHBoxLayout;
    columns->addWidget(leftColumn_);
    columns->addWidget(rightColumn);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ComboChannel);
    bottom->addStretch(1);
    bottom->addWidget(ButtonAssign);
    bottom->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
    BoxClicked();
    ScaleWhenAsked();
}

void TFormAssign::SetChordMute(const uint8_t* recordBytes13)
{
    ChordMute.Load(recordBytes13);
}

void TFormAssign::SetNoteMute(const uint8_t* recordBytes11)
{
    NoteMute = {uint8_t(recordBytes11[0] & 0x0F), recordBytes11[1]};
}

bool TFormAssign::Ticked(Box box) const
{
    return AssignBoxes[size_t(box)]->isChecked();
}

void TFormAssign::SetTicked(Box box, bool on)
{
    AssignBoxes[size_t(box)]->setChecked(on);
    BoxClicked();
}

// Each value control is usable only while its box is ticked; "&Assign" only
// while some box is.
void TFormAssign::BoxClicked()
{
    const std::pair<Box, std::vector<QWidget*>> controls[] = {
        {abNtr, {RadioGroupNtr}},
        {abNtt, {ComboNtt}},
        {abHighKey, {ComboHighKey}},
        {abRtr, {ComboRtr}},
        {abLowLimit, {SpinLowLimit, ButtonLowNote}},
        {abHighLimit, {SpinHighLimit, ButtonHighNote}},
        {abChordMute, {ButtonChordMute}},
        {abNoteMute, {ButtonNoteMute}}};
    for (const auto& [box, widgets] : controls)
        for (QWidget* widget : widgets)
            widget->setEnabled(Ticked(box));
    ButtonAssign->setEnabled(std::any_of(AssignBoxes.begin(), AssignBoxes.end(),
                                         [](const QCheckBox* box) { return box->isChecked(); }));
}

int TFormAssign::Channel() const
{
    return ComboChannel->currentIndex();
}

void TFormAssign::SetChannel(int channel)
{
    ComboChannel->setCurrentIndex(channel);
}

void TFormAssign::HideChannelList()
{
    ComboChannel->hide();
}

void TFormAssign::ChannelChosen(int index)
{
    if (index == kAllChannels && !srcMode_)
        setWindowTitle(Lang(564, "Assign ... to all Dst"));
    else if (index == kAllChannels)
        setWindowTitle(Lang(589, "Assign ... to Src channel") + " " + Lang(250, "All"));
    else if (srcMode_)
        setWindowTitle(Lang(589, "Assign ... to Src channel") + " " + QString::number(index + 1));
    else
        setWindowTitle(Lang(239, "Assign ... to Dst channel ").trimmed() + " " + QString::number(index + 1));
}

void TFormAssign::PickLimit(QSpinBox* box)
{
    int note = box->value();
    if (PickNote(this, note))
        box->setValue(note);
}

void TFormAssign::SelectNoteMute()
{
    TFormNoteMute dialog(this);
    TShownAs<TFormNoteMute> shown(FormNoteMute, dialog);
    dialog.SetNoteMute(NoteMute.data());
    if (Dialogs().ExecModal(dialog) == mrOk)
        NoteMute = {uint8_t(dialog.NoteMute[0] & 0x0F), dialog.NoteMute[1]};
}

void TFormAssign::SelectChordMute()
{
    TFormChordMute dialog(this);
    TShownAs<TFormChordMute> shown(FormChordMute, dialog);
    dialog.SetValue(ChordMute.Bytes);
    if (Dialogs().ExecModal(dialog) == mrOk)
        ChordMute.Load(dialog.Value);
}

void TFormAssign::FormShow()
{
    CheckBoxAutoStartValue->setChecked(AutoStart);
}

void TFormAssign::resizeEvent(QResizeEvent* event)
{
    TCasmDialog::resizeEvent(event);
    leftColumn_->setFixedWidth(width() / 2);
}
