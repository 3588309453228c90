#include "events/UFXgAdr.h"

#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/ButtonPanel.h"
#include "ui/DialogService.h"
#include "ui/WindowSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TFormXgAdr* FormXgAdr = nullptr;

namespace {

const char* const kXgAdrSection = "FormXgAdr";
// The two buttons stand this far from the middle of their panel.
constexpr int kXgAdrButtonGap = 16;

int ReadSetting(const char* key, int defaultValue)
{
    return SettingsIni ? SettingsIni->ReadInteger(kXgAdrSection, key, defaultValue) : defaultValue;
}

}  // namespace

TFormXgAdr::TFormXgAdr(QWidget* owner) : QDialog(owner)
{
    setObjectName("FormXgAdr");
    setWindowTitle("XG memory address");
    ComboBoxDevice = new QComboBox(this);
    ComboBoxDevice->setObjectName("ComboBoxDevice");
    for (int device = 0; device < 16; ++device)
        ComboBoxDevice->addItem(QString::number(device));
    EditH = new QLineEdit(this);
    EditH->setObjectName("EditH");
    EditM = new QLineEdit(this);
    EditM->setObjectName("EditM");
    EditL = new QLineEdit(this);
    EditL->setObjectName("EditL");
    PanelButtons = new QWidget(this);
    PanelButtons->setObjectName("PanelButtons");
    PanelButtons->setMinimumHeight(36);
    ButtonOK = new QPushButton(PanelButtons);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(PanelButtons);
    ButtonCancel->setObjectName("ButtonCancel");
    connect(ButtonOK, &QPushButton::clicked, this, &TFormXgAdr::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* fields = new QFormLayout;
    fields->addRow("Device", ComboBoxDevice);
    fields->addRow("Address High", EditH);
    fields->addRow("Address Mid", EditM);
    fields->addRow("Address Low", EditL);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(PanelButtons);

    ApplyWindowScale(*this);
    ButtonOK->setText(QString::fromStdString(LangText(80, "&OK")));
    ButtonCancel->setText(QString::fromStdString(LangText(81, "&Cancel")));
    // The buttons take the size their captions need; the panel, and with it
    // the dialog, never gets narrower than the two either side of its middle.
    for (QPushButton* button : {ButtonOK, ButtonCancel})
        button->resize(button->sizeHint());
    PanelButtons->setMinimumWidth(ButtonPanelMinimumWidth(ButtonOK, ButtonCancel, kXgAdrButtonGap));
    FormCreate();
}

void TFormXgAdr::FormCreate()
{
    // A device beyond the list would leave it without a choice.
    ComboBoxDevice->setCurrentIndex(
        SettingsIni ? SettingsIni->ReadIntegerIn(kXgAdrSection, "Device", 0, ComboBoxDevice->count() - 1, 0) : 0);
    EditH->setText(QString::number(ReadSetting("H", 2)));
    EditM->setText(QString::number(ReadSetting("M", 1)));
    EditL->setText(QString::number(ReadSetting("L", 0)));
}

int TFormXgAdr::Device() const
{
    return std::max(0, ComboBoxDevice->currentIndex());
}

int TFormXgAdr::AddressH() const
{
    return TextToInt(EditH->text().toStdString());
}

int TFormXgAdr::AddressM() const
{
    return TextToInt(EditM->text().toStdString());
}

int TFormXgAdr::AddressL() const
{
    return TextToInt(EditL->text().toStdString());
}

void TFormXgAdr::ButtonOKClick()
{
    if (SettingsIni) {
        SettingsIni->WriteInteger(kXgAdrSection, "Device", Device());
        SettingsIni->WriteInteger(kXgAdrSection, "H", AddressH());
        SettingsIni->WriteInteger(kXgAdrSection, "M", AddressM());
        SettingsIni->WriteInteger(kXgAdrSection, "L", AddressL());
    }
    done(mrOk);
}

void TFormXgAdr::FormResize()
{
    const int middle = PanelButtons->width() / 2;
    const int top = (PanelButtons->height() - ButtonOK->height()) / 2;
    ButtonOK->move(middle - ButtonOK->width() - kXgAdrButtonGap, top);
    ButtonCancel->move(middle + kXgAdrButtonGap, top);
}

void TFormXgAdr::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFormXgAdr::showEvent(QShowEvent* event)
{
    // Centred on the owner.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    QDialog::showEvent(event);
    FormResize();
}
