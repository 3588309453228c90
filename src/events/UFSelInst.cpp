#include "events/UFSelInst.h"

#include "events/Audition.h"
#include "events/ListRowDelegate.h"
#include "events/PickerControls.h"
#include "events/FamilyPictures.h"
#include "events/UFFindInstr.h"
#include "services/CakeIns.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/TextFunc.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormSelInst* FormSelInst = nullptr;

namespace {

// The bank name as the file spells it (the list shows it decoded).
constexpr int kNameRole = Qt::UserRole;

QListWidgetItem* AddLine(QListWidget& list, const std::string& text)
{
    auto* item = new QListWidgetItem(DisplayText(text), &list);
    item->setData(kNameRole, QByteArray::fromStdString(text));
    return item;
}

std::string ItemBytes(const QListWidgetItem* item)
{
    return item ? item->data(kNameRole).toByteArray().toStdString() : std::string();
}

}  // namespace

TFormSelInst::TFormSelInst(QWidget* owner) : QDialog(owner), Audition(new TAudition(this))
{
    setObjectName("FormSelInst");
    BankList = new QListWidget(this);
    BankList->setObjectName("BankList");
    InstList = new QListWidget(this);
    InstList->setObjectName("InstList");
    rowDelegate_ = new TListRowDelegate(this);
    BankList->setItemDelegate(rowDelegate_);
    InstList->setItemDelegate(rowDelegate_);
    BankList->setMinimumSize(200, 300);
    InstList->setMinimumSize(240, 300);
    PanelBank = new QLabel(this);
    PanelBank->setObjectName("PanelBank");
    PanelInstrument = new QLabel(this);
    PanelInstrument->setObjectName("PanelInstrument");
    LabelBank = new QLabel(this);
    LabelBank->setObjectName("LabelBank");
    LabelPatch = new QLabel(this);
    LabelPatch->setObjectName("LabelPatch");
    SpeedButtonFind = new QToolButton(this);
    SpeedButtonFind->setObjectName("SpeedButtonFind");
    SpeedButtonFind->setIcon(FindPicture());
    SpeedButtonFind->setToolTip(QString::fromStdString(LangText(41, "Find")));
    SpeedButtonPlay = new QToolButton(this);
    SpeedButtonPlay->setObjectName("SpeedButtonPlay");
    SpeedButtonPlay->setText(QStringLiteral("\u25B6"));
    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName("ButtonCancel");
    pmPlayOnSelect = AddPlayOnSelect(*this, *InstList);

    auto* grid = new QGridLayout;
    grid->addWidget(PanelBank, 0, 0);
    grid->addWidget(PanelInstrument, 0, 1);
    grid->addWidget(BankList, 1, 0);
    grid->addWidget(InstList, 1, 1);
    grid->addWidget(LabelBank, 2, 0);
    grid->addWidget(LabelPatch, 2, 1);
    QHBoxLayout* buttons = CentredButtonRow(*ButtonOK, *ButtonCancel);
    buttons->insertWidget(0, SpeedButtonFind);
    buttons->insertWidget(1, SpeedButtonPlay);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(BankList, &QListWidget::itemClicked, this, [this] { BankListClick(); });
    ConnectPickList(*InstList, [this] { InstListClick(); }, [this] { ButtonOKClick(true); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(false); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(SpeedButtonFind, &QToolButton::clicked, this, &TFormSelInst::SpeedButtonFindClick);
    connect(SpeedButtonPlay, &QToolButton::clicked, this, &TFormSelInst::SpeedButtonPlayClick);
    filtered_.Watch(BankList);
    filtered_.Watch(InstList);

    ApplyWindowScale(*this);
    setWindowTitle(QString::fromStdString(LangText(310, "Select Bank Instrument")));
    PanelBank->setText(QString::fromStdString(LangText(226, "Bank")));
    PanelInstrument->setText(QString::fromStdString(LangText(227, "Instrument")));
    ButtonOK->setText(QString::fromStdString(LangText(80, "&OK")));
    ButtonCancel->setText(QString::fromStdString(LangText(81, "&Cancel")));
    SpeedButtonFind->setToolTip(QString::fromStdString(LangText(725, "Find an instrument")) + "\nCTR-F");

    std::vector<std::string> banks;
    CakeIns.ListBanks(banks);
    for (const std::string& bank : banks)
        AddLine(*BankList, bank);
    rowDelegate_->RowHeight = QFontMetrics(font()).horizontalAdvance("Yy") + 8;
    PreparePlayControls(*this, *SpeedButtonPlay, *pmPlayOnSelect);
}

void TFormSelInst::FormShow()
{
    LoadFormPos(*this);
    LabelBank->setText("Bank: " + QString::number(Bank));
    LabelPatch->setText("Patch: " + QString::number(Program));
    if (!CakeIns.SelectBank(Bank)) {
        WindowSettings().ShowInfoMessage(this, LangText(400, "Bank is not found... Default Bank will be used..."),
                                         LangText(401, "Missing Bank") + " " + std::to_string(Bank));
        CakeIns.BankName = CakeIns.DefaultBankName;
        // A file without a default bank gives no bank number: the preset stays.
        const int defaultBank = CakeIns.GetBankNumber(CakeIns.BankName);
        if (defaultBank >= 0)
            Bank = defaultBank;
    }
    for (int row = 0; row < BankList->count(); ++row) {
        if (ItemBytes(BankList->item(row)) == CakeIns.BankName) {
            BankList->setCurrentRow(row);
            break;
        }
    }
    BankListClick();
}

std::string TFormSelInst::SelectedBankName() const
{
    const QListWidgetItem* item = BankList->currentItem();
    return item && item->isSelected() ? ItemBytes(item) : std::string();
}

void TFormSelInst::BankListClick()
{
    const std::string bank = SelectedBankName();
    if (bank.empty())
        return;
    CakeIns.BankName = bank;
    std::vector<std::string> patches;
    CakeIns.FillPatchList(patches);
    InstList->clear();
    for (const std::string& patch : patches)
        AddLine(*InstList, patch);
    for (int row = 0; row < InstList->count(); ++row) {
        if (TextToInt(ItemBytes(InstList->item(row))) == Program) {
            InstList->setCurrentRow(row);
            break;
        }
    }
}

void TFormSelInst::TakeChoice()
{
    const std::string bank = SelectedBankName();
    if (bank.empty())
        return;
    const int number = CakeIns.GetBankNumber(bank);
    if (number < 0)
        return;
    Bank = number;
    CakeIns.BankName = bank;
    const QListWidgetItem* instrument = InstList->currentItem();
    if (instrument && instrument->isSelected())
        Program = TextToInt(ItemBytes(instrument));
}

void TFormSelInst::InstListClick()
{
    TakeChoice();
    if (MayAuditionOnSelect(Program, *Audition, *pmPlayOnSelect))
        Audition->Start(Bank, Program);
}

void TFormSelInst::ButtonOKClick(bool doubleClick)
{
    TakeChoice();
    if (!doubleClick || (Bank >= 0 && Program >= 0))
        done(mrOk);
}

std::string TFormSelInst::SearchText() const
{
    const QListWidgetItem* instrument = InstList->currentItem();
    if (!instrument || !instrument->isSelected())
        return {};
    const std::string line = ItemBytes(instrument);
    const size_t dash = line.find('-');
    return TrimControls(dash == std::string::npos ? line : line.substr(dash + 1));
}

void TFormSelInst::SpeedButtonFindClick()
{
    auto* search = new TFormFindInstrument(this);
    FormFindInstrument = search;
    search->SetSearchText(SearchText());
    const bool chosen = Dialogs().ExecModal(*search) == mrOk && search->Program >= 0;
    if (chosen) {
        Bank = search->Bank;
        Program = search->Program;
    }
    delete search;
    FormFindInstrument = nullptr;
    done(chosen ? mrOk : mrCancel);
}

void TFormSelInst::SpeedButtonPlayClick()
{
    if (Program >= 0 && !Audition->Sounding())
        Audition->Start(Bank, Program);
}

bool TFormSelInst::FormKeyDown(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_F && key.modifiers() == Qt::ControlModifier) {
        SpeedButtonFindClick();
        return true;
    }
    return false;
}

bool TFormSelInst::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<const QKeyEvent&>(*event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TFormSelInst::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyDown(*event))
        QDialog::keyPressEvent(event);
}

void TFormSelInst::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFormSelInst::done(int result)
{
    Audition->Close();
    SaveFormPos(*this);
    QDialog::done(result);
}
