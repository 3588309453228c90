#include "casm/UFAssign2.h"

#include "casm/ChannelRow.h"
#include "casm/UFrChordMute.h"
#include "casm/UFrNoteMute.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/ButtonPanel.h"
#include "ui/DisplayText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TFormAssign2* FormAssign2 = nullptr;

namespace {

const char* const kAssignSection = "FormAssign2";

QStringList ChannelItems()
{
    QStringList items;
    for (int i = 1; i <= 16; ++i)
        items << QString::number(i);
    return items;
}

QComboBox* NewList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

bool IsTenHexDigits(const std::string& text)
{
    return text.size() == 10 && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
}

}  // namespace

TFormAssign2::TFormAssign2(QWidget* owner) : TCasmDialog(owner, kAssignSection)
{
    setWindowTitle(Lang(589, "Assign ... to Src channel"));
    BuildControls();
    LoadValues();
    ScaleWhenAsked();
}

void TFormAssign2::BuildControls()
{
    ComboBox1 = NewList(this, "ComboBox1", ChannelItems() << Lang(250, "All"));
    ComboBox1->setCurrentIndex(-1);
    auto newSelect = [this](const char* name) {
        auto* box = new QCheckBox(this);
        box->setObjectName(name);
        connect(box, &QCheckBox::toggled, this, [this] { CheckBoxSelectNameClick(); });
        return box;
    };
    CheckBoxSelectName = newSelect("CheckBoxSelectName");
    CheckBoxSelectDst = newSelect("CheckBoxSelectDst");
    CheckBoxSelectNoteMute = newSelect("CheckBoxSelectNoteMute");
    CheckBoxSelectChordMute = newSelect("CheckBoxSelectChordMute");
    CheckBoxSelectChordRoot = newSelect("CheckBoxSelectChordRoot");
    CheckBoxSelectChordType = newSelect("CheckBoxSelectChordType");
    CheckBoxSelectAutoStart = newSelect("CheckBoxSelectAutoStart");
    CheckBoxSelectReadOnly = newSelect("CheckBoxSelectReadOnly");
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { CheckBoxSelectNameClick(); });

    EditName = new QLineEdit(this);
    EditName->setObjectName("EditName");
    LimitToStyleRecordText(*EditName, 8);
    ComboBoxDst = NewList(this, "ComboBoxDst", ChannelItems());
    FrameNoteMute = new TFrameNoteMute(this);
    filtered_.Watch(FrameNoteMute);
    FrameChordMute = new TFrameChordMute(this);
    filtered_.Watch(FrameChordMute);
    ComboBoxChordRoot = NewList(this, "ComboBoxChordRoot", KeyNameItems());
    ComboBoxChordRoot->setToolTip("Determines the original key of the source channel together with the Source Chord Type");
    ComboBoxChordType = NewList(this, "ComboBoxChordType", ChordTypeItems());
    ComboBoxChordType->setToolTip("Determines the original chord of the source channel");
    CheckBoxAutoStart = new QCheckBox(this);
    CheckBoxAutoStart->setObjectName("CheckBoxAutoStart");
    CheckBoxReadOnly = new QCheckBox(this);
    CheckBoxReadOnly->setObjectName("CheckBoxReadOnly");

    auto* form = new QFormLayout;
    auto addRow = [&](QCheckBox* select, const QString& label, QWidget* value) {
        auto* caption = new QWidget(this);
        auto* line = new QHBoxLayout(caption);
        line->setContentsMargins(0, 0, 0, 0);
        if (select)
            line->addWidget(select);
        line->addWidget(new QLabel(label, caption));
        form->addRow(caption, value);
    };
    addRow(nullptr, Lang(516, "Src") + " " + Lang(590, "Select"), ComboBox1);
    addRow(CheckBoxSelectName, Lang(518, "Name"), EditName);
    addRow(CheckBoxSelectDst, Lang(517, "Dst"), ComboBoxDst);
    addRow(CheckBoxSelectNoteMute, Lang(519, "Note Mute"), FrameNoteMute);
    addRow(CheckBoxSelectChordMute, Lang(520, "Chord Mute"), FrameChordMute);
    addRow(CheckBoxSelectChordRoot, Lang(591, "Chort Root"), ComboBoxChordRoot);
    addRow(CheckBoxSelectChordType, Lang(592, "Chort Type"), ComboBoxChordType);
    addRow(CheckBoxSelectAutoStart, Lang(593, "Auto Start"), CheckBoxAutoStart);
    addRow(CheckBoxSelectReadOnly, Lang(383, "Read Only"), CheckBoxReadOnly);

    ButtonAssign = NewResultButton("ButtonAssign", Lang(210, "&Assign"), mrOk);
    ButtonAssign->setDefault(true);
    ButtonAssign->setEnabled(false);
    ButtonCancel = NewResultButton("ButtonCancel", Lang(81, "&Cancel"), mrCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(new TButtonPanel(this, ButtonAssign, ButtonCancel));
}

void TFormAssign2::LoadValues()
{
    if (!SettingsIni)
        return;
    EditName->setText(QString::fromStdString(SettingsIni->ReadString(kAssignSection, "Name", "")));
    // An index beyond a combo box would leave it empty: the default instead.
    const auto comboIndex = [](const char* key, const QComboBox& box) {
        return SettingsIni->ReadIntegerIn(kAssignSection, key, 0, box.count() - 1, 0);
    };
    ComboBoxDst->setCurrentIndex(comboIndex("Dst", *ComboBoxDst));
    FrameNoteMute->NoteMute = uint16_t(SettingsIni->ReadIntegerIn(kAssignSection, "NoteMute", 0, 4095, 4095));
    FrameChordMute->ChordMute = CHORDMUTE();
    const std::string hex = SettingsIni->ReadString(kAssignSection, "ChordMute", "03FFFFFFFF");
    if (IsTenHexDigits(hex))
        FrameChordMute->ChordMute.FromHex(hex);
    ComboBoxChordRoot->setCurrentIndex(comboIndex("ChordRoot", *ComboBoxChordRoot));
    ComboBoxChordType->setCurrentIndex(comboIndex("ChordType", *ComboBoxChordType));
    CheckBoxAutoStart->setChecked(SettingsIni->ReadBool(kAssignSection, "AutoStart", false));
    CheckBoxReadOnly->setChecked(SettingsIni->ReadBool(kAssignSection, "ReadOnly", false));
    FrameNoteMute->update();
}

void TFormAssign2::FormClose()
{
    if (!SettingsIni)
        return;
    SettingsIni->WriteString(kAssignSection, "Name", EditName->text().toStdString());
    SettingsIni->WriteInteger(kAssignSection, "Dst", ComboBoxDst->currentIndex());
    SettingsIni->WriteInteger(kAssignSection, "NoteMute", FrameNoteMute->NoteMute);
    SettingsIni->WriteString(kAssignSection, "ChordMute", FrameChordMute->ChordMute.ToHex());
    SettingsIni->WriteInteger(kAssignSection, "ChordRoot", ComboBoxChordRoot->currentIndex());
    SettingsIni->WriteInteger(kAssignSection, "ChordType", ComboBoxChordType->currentIndex());
    SettingsIni->WriteBool(kAssignSection, "AutoStart", CheckBoxAutoStart->isChecked());
    SettingsIni->WriteBool(kAssignSection, "ReadOnly", CheckBoxReadOnly->isChecked());
}

void TFormAssign2::CheckBoxSelectNameClick()
{
    const QCheckBox* selects[] = {CheckBoxSelectName,      CheckBoxSelectDst,       CheckBoxSelectNoteMute,
                                  CheckBoxSelectChordMute, CheckBoxSelectChordRoot, CheckBoxSelectChordType,
                                  CheckBoxSelectAutoStart, CheckBoxSelectReadOnly};
    const bool ticked = std::any_of(std::begin(selects), std::end(selects),
                                    [](const QCheckBox* box) { return box && box->isChecked(); });
    ButtonAssign->setEnabled(ticked && ComboBox1->currentIndex() >= 0);
}

bool TFormAssign2::eventFilter(QObject* watched, QEvent* event)
{
    // The left button toggles in the widget; the others open its dialog.
    if (event->type() == QEvent::MouseButtonPress && (watched == FrameNoteMute || watched == FrameChordMute)) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            if (watched == FrameNoteMute)
                EditNoteMute();
            else
                EditChordMute();
            return true;
        }
    }
    return TCasmDialog::eventFilter(watched, event);
}

void TFormAssign2::EditNoteMute()
{
    if (AskNoteMute(this, FrameNoteMute->NoteMute))
        FrameNoteMute->update();
}

void TFormAssign2::EditChordMute()
{
    if (AskChordMute(this, FrameChordMute->ChordMute))
        FrameChordMute->update();
}
