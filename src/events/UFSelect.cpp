#include "events/UFSelect.h"

#include "model/HexFunc.h"
#include "ui/RadioGroup.h"
#include "services/Lang.h"
#include "services/SelectEventsSettings.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormSelectEvents* FormSelectEvents = nullptr;

namespace {

QStringList TypeNames()
{
    QStringList names;
    for (const SELECT_EVENT_TYPE& row : SelectEventTypes)
        names << row.Name;
    return names;
}

}  // namespace

TFormSelectEvents::TFormSelectEvents(QWidget* owner) : TSmallDialog(owner, "FormSelectEvents")
{
    setWindowTitle(LangQ(269, "Select Events..."));
    RGType = new TRadioGroup(LangQ(270, "Event type"), TypeNames(), Client, 2);
    RGType->setObjectName("RGType");
    RGSelUnsel = new TRadioGroup(LangQ(273, "Kind"), {LangQ(274, "Select"), LangQ(275, "Unselect")}, Client, 1);
    RGSelUnsel->setObjectName("RGSelUnsel");
    GroupBox2 = new QGroupBox(LangQ(271, "Channel"), this);
    GroupBox2->setObjectName("GroupBox2");
    UpDownChan = new QSpinBox(GroupBox2);
    UpDownChan->setObjectName("UpDownChan");
    UpDownChan->setRange(1, 16);
    CheckBoxAnyChan = new QCheckBox(LangQ(272, "Any chan"), GroupBox2);
    CheckBoxAnyChan->setObjectName("CheckBoxAnyChan");
    auto* channelRow = new QHBoxLayout(GroupBox2);
    channelRow->addWidget(UpDownChan);
    channelRow->addWidget(CheckBoxAnyChan);
    GroupBox3 = MakeRangeBox(277, "Data byte 1", Label1, Edit1L, Label2, Edit1H, Button2);
    GroupBox3->setObjectName("GroupBox3");
    Edit1L->setObjectName("Edit1L");
    Edit1H->setObjectName("Edit1H");
    Button2->setObjectName("Button2");
    GroupBox1 = MakeRangeBox(278, "Data byte 2", Label3, Edit2L, Label4, Edit2H, Button3);
    GroupBox1->setObjectName("GroupBox1");
    Edit2L->setObjectName("Edit2L");
    Edit2H->setObjectName("Edit2H");
    Button3->setObjectName("Button3");
    CheckBoxHex = new QCheckBox(LangQ(276, "Hex"), this);
    CheckBoxHex->setObjectName("CheckBoxHex");

    auto* right = new QVBoxLayout;
    right->addWidget(RGSelUnsel);
    right->addWidget(GroupBox2);
    right->addWidget(GroupBox3);
    right->addWidget(GroupBox1);
    right->addWidget(CheckBoxHex);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(RGType, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(Client);
    layout->addLayout(columns, 1);

    LoadSelectEventsFilter();
    filter_ = SelectEventsFilter;
    CheckBoxHex->setChecked(filter_.DataInHex);
    RGSelUnsel->SetItemIndex(filter_.Unselect ? 1 : 0);
    RGType->SetItemIndex(filter_.EventType);
    UpDownChan->setValue(filter_.SelectChan);
    CheckBoxAnyChan->setChecked(filter_.AnyChan);
    ShowBounds();

    connect(CheckBoxHex, &QCheckBox::toggled, this, &TFormSelectEvents::ShowBounds);
    connect(Button2, &QPushButton::clicked, this, [this] {
        filter_.Data1L = 0;
        filter_.Data1H = 255;
        ShowBounds();
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        filter_.Data2L = 0;
        filter_.Data2H = 255;
        ShowBounds();
    });
    ApplyWindowScale(*this);
}

QGroupBox* TFormSelectEvents::MakeRangeBox(int titleNumber, const char* title, QLabel*& fromLabel,
                                           QLineEdit*& low, QLabel*& toLabel, QLineEdit*& high,
                                           QPushButton*& anyValue)
{
    auto* box = new QGroupBox(LangQ(titleNumber, title), this);
    fromLabel = new QLabel(LangQ(279, "From"), box);
    low = new QLineEdit(box);
    toLabel = new QLabel(LangQ(280, "to"), box);
    high = new QLineEdit(box);
    anyValue = new QPushButton(LangQ(281, "Any value"), box);
    anyValue->setAutoDefault(false);
    for (QLineEdit* edit : {low, high}) {
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("00000") + 12);
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("000") + 12);  // a whole byte value
    }
    auto* row = new QHBoxLayout(box);
    row->addWidget(fromLabel);
    row->addWidget(low);
    row->addWidget(toLabel);
    row->addWidget(high);
    row->addWidget(anyValue);
    return box;
}

void TFormSelectEvents::ShowBounds()
{
    const bool hex = CheckBoxHex->isChecked();
    auto show = [hex](QLineEdit* edit, uint8_t value) {
        edit->setText(QString::fromStdString(SelectBoundText(value, hex)));
    };
    show(Edit1L, filter_.Data1L);
    show(Edit1H, filter_.Data1H);
    show(Edit2L, filter_.Data2L);
    show(Edit2H, filter_.Data2H);
}

void TFormSelectEvents::done(int result)
{
    if (result == mrOk) {
        // A bound that does not read as typed would select other events
        // than asked for: the dialog stays open and names it.
        const bool hex = CheckBoxHex->isChecked();
        for (const QLineEdit* edit : {Edit1L, Edit1H, Edit2L, Edit2H}) {
            const std::string text = edit->text().toStdString();
            if (!SelectBoundReadsAsTyped(text, hex)) {
                WindowSettings().ShowErrorMessage(this, NotANumberText(text, hex), LangText(366, "Error"));
                return;
            }
        }
        StoreFilter();
    }
    TSmallDialog::done(result);
}

void TFormSelectEvents::StoreFilter()
{
    const bool hex = CheckBoxHex->isChecked();
    auto bound = [hex](const QLineEdit* edit) { return ParseSelectBound(edit->text().toStdString(), hex); };
    filter_.Unselect = RGSelUnsel->ItemIndex() > 0;
    filter_.EventType = RGType->ItemIndex() >= 0 ? RGType->ItemIndex() : 0;
    filter_.SelectChan = UpDownChan->value();
    filter_.AnyChan = CheckBoxAnyChan->isChecked();
    filter_.Data1L = bound(Edit1L);
    filter_.Data1H = bound(Edit1H);
    filter_.Data2L = bound(Edit2L);
    filter_.Data2H = bound(Edit2H);
    filter_.DataInHex = hex;
    SelectEventsFilter = filter_;
    SaveSelectEventsFilter();
}

bool SelectEventsByDialog(QWidget* owner, const MIDI_EVENT_LIST& list, std::vector<uint8_t>& marks)
{
    TFormSelectEvents form(owner);
    FormSelectEvents = &form;
    const bool confirmed = Dialogs().ExecModal(form) == mrOk;
    FormSelectEvents = nullptr;
    if (confirmed)
        ApplySelection(list, marks, SelectEventsFilter);
    return confirmed;
}
