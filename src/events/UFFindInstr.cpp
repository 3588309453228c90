#include "events/UFFindInstr.h"

#include "events/Audition.h"
#include "events/ListRowDelegate.h"
#include "events/PickerControls.h"
#include "services/Lang.h"
#include "ui/AlphaColors.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormFindInstrument* FormFindInstrument = nullptr;

namespace {

constexpr int kEntryRole = Qt::UserRole;
// The text of a list item starts this far right of and below its corner.
constexpr int kTextOffset = 2;
const QColor kMatchColor(255, 0, 0);

}  // namespace

// Draws an item with the first occurrence of the search key in red.
class TFindMatchDelegate : public TListRowDelegate {
public:
    using TListRowDelegate::TListRowDelegate;
    QString Key;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QColor fontColor = GetCellFontColor(selected);
        painter->save();
        painter->fillRect(option.rect, GetCellColor(selected));
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        QPoint pen(option.rect.left() + kTextOffset, option.rect.top() + kTextOffset + metrics.ascent());
        int match = Key.isEmpty() ? -1 : text.toLower().indexOf(Key);
        auto drawPart = [&](const QString& part, const QColor& colour) {
            painter->setPen(colour);
            painter->drawText(pen, part);
            pen.rx() += metrics.horizontalAdvance(part);
        };
        if (match < 0) {
            drawPart(text, fontColor);
        } else {
            drawPart(text.left(match), fontColor);
            drawPart(text.mid(match, Key.size()), kMatchColor);
            drawPart(text.mid(match + Key.size()), fontColor);
        }
        painter->restore();
    }
};

TFormFindInstrument::TFormFindInstrument(QWidget* owner)
    : QDialog(owner), Audition(new TAudition(this))
{
    setObjectName("FormFindInstrument");
    EditStr = new QLineEdit(this);
    EditStr->setObjectName("EditStr");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setMinimumSize(360, 300);
    matchDelegate_ = new TFindMatchDelegate(ListBox1);
    ListBox1->setItemDelegate(matchDelegate_);
    SpeedButtonPlay = new QToolButton(this);
    SpeedButtonPlay->setObjectName("SpeedButtonPlay");
    SpeedButtonPlay->setText(QStringLiteral("\u25B6"));
    SpeedButtonPlay->setEnabled(false);
    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(this);
    ButtonCancel->setObjectName("ButtonCancel");
    pmPlayOnSelect = AddPlayOnSelect(*this, *ListBox1);

    auto* top = new QHBoxLayout;
    top->addWidget(EditStr, 1);
    top->addWidget(SpeedButtonPlay);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(CentredButtonRow(*ButtonOK, *ButtonCancel));

    connect(EditStr, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    ConnectPickList(*ListBox1, [this] { ListBox1Click(); }, [this] { ButtonOKClick(true); });
    connect(ButtonOK, &QPushButton::clicked, this, [this] { ButtonOKClick(false); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(SpeedButtonPlay, &QToolButton::clicked, this, &TFormFindInstrument::SpeedButtonPlayClick);

    ApplyWindowScale(*this);
    setWindowTitle(QString::fromStdString(LangText(725, "Find an instrument")));
    ButtonOK->setText(QString::fromStdString(LangText(80, "&OK")));
    ButtonCancel->setText(QString::fromStdString(LangText(81, "&Cancel")));
    PreparePlayControls(*this, *SpeedButtonPlay, *pmPlayOnSelect);
}

void TFormFindInstrument::SetSearchText(const std::string& text)
{
    Presetting = true;
    EditStr->setText(DisplayText(text));
    EditStr->selectAll();
    Presetting = false;
}

void TFormFindInstrument::FormShow()
{
    LoadFormPos(*this);
    matchDelegate_->RowHeight = QFontMetrics(ListBox1->font()).horizontalAdvance("Yy") + 16;
    CakeIns.ListAllPatches(PatchTexts, PatchBanks);
    ApplyFilter();
}

QString TFormFindInstrument::Key() const
{
    return EditStr->text().trimmed().toLower();
}

void TFormFindInstrument::ApplyFilter()
{
    if (Presetting)
        return;
    ListBox1->clear();
    const QString key = Key();
    matchDelegate_->Key = key;
    const size_t entries = std::min(PatchTexts.size(), PatchBanks.size());
    for (size_t j = 0; j < entries; ++j) {
        const QString patch = DisplayText(PatchTexts[j].Text);
        if (!key.isEmpty() && !patch.toLower().contains(key))
            continue;
        auto* item = new QListWidgetItem(patch + "  (" + DisplayText(PatchBanks[j].Text) + ")", ListBox1);
        item->setData(kEntryRole, int(j));
    }
}

int TFormFindInstrument::SelectedEntry() const
{
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected())
        return -1;
    int entry = item->data(kEntryRole).toInt();
    return entry >= 0 && size_t(entry) < PatchTexts.size() && size_t(entry) < PatchBanks.size() ? entry : -1;
}

bool TFormFindInstrument::TakeEntry(int entry)
{
    if (entry < 0)
        return false;
    Bank = static_cast<uint16_t>(PatchBanks[size_t(entry)].Number);
    Program = PatchTexts[size_t(entry)].Number & 0xFF;
    return true;
}

void TFormFindInstrument::ListBox1Click()
{
    if (WindowSettings().MidiOutDevice() < 0)
        return;
    const int entry = SelectedEntry();
    SpeedButtonPlay->setEnabled(entry >= 0);
    if (TakeEntry(entry) && MayAuditionOnSelect(Program, *Audition, *pmPlayOnSelect))
        Audition->Start(Bank, Program);
}

void TFormFindInstrument::ButtonOKClick(bool doubleClick)
{
    const bool taken = TakeEntry(SelectedEntry());
    if (taken || !doubleClick)
        done(mrOk);
}

void TFormFindInstrument::SpeedButtonPlayClick()
{
    if (Program >= 0 && !Audition->Sounding())
        Audition->Start(Bank, Program);
}

void TFormFindInstrument::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFormFindInstrument::done(int result)
{
    Audition->Close();
    SaveFormPos(*this);
    PatchTexts.clear();
    PatchBanks.clear();
    QDialog::done(result);
}
