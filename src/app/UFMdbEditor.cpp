#include "app/UFMdbEditor.h"

#include "app/UFMessage.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

TFormMdbEditor* FormMdbEditor = nullptr;

namespace {

constexpr int kDefaultNumerator = 4;
constexpr int kDefaultDenominator = 4;
constexpr int kDefaultBpm = 100;
// From 4 BPM up a tempo fits the three bytes a record stores it in.
constexpr int kMinBpm = 4;
constexpr int kMaxBpm = 1000;

QString FromBytes(const std::string& text)
{
    return DisplayText(text);
}

// The edit's text in the encoding of the text it replaces.
void StoreText(std::string& stored, const QLineEdit& edit)
{
    stored = StoredTextBytes(edit.text(), stored);
}

}  // namespace

TFormMdbEditor::TFormMdbEditor(QWidget* owner) : TSmallDialog(owner, "FormMdbEditor")
{
    setWindowTitle(LangQ(602, "MDB Editor"));
    resize(640, 420);
    BuildFields();
    ApplyWindowScale(*this);
}

void TFormMdbEditor::BuildFields()
{
    ListView = new QTreeWidget(Client);
    ListView->setObjectName("ListView1");
    ListView->setRootIsDecorated(false);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setHeaderLabels({"\u2116", "TS", "BPM", LangQ(722, "Song title"), LangQ(343, "Genre"),
                               LangQ(723, "Keyword") + "1", LangQ(723, "Keyword") + "2"});
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    filtered_.Watch(ListView->viewport());
    PopupMenu = new QMenu(this);
    pmDelete = PopupMenu->addAction(LangQ(598, "Delete"));
    pmAdd = PopupMenu->addAction(LangQ(721, "Add"));
    connect(pmDelete, &QAction::triggered, this, &TFormMdbEditor::DeleteClick);
    connect(pmAdd, &QAction::triggered, this, &TFormMdbEditor::AddClick);
    connect(ListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu->popup(ListView->viewport()->mapToGlobal(at)); });
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!filling_)
            ListViewClick();
    });

    auto text = [this](const char* name, Field field) {
        auto* edit = new QLineEdit(Client);
        edit->setObjectName(name);
        connect(edit, &QLineEdit::textEdited, this, [this, field] {
            if (TakeEditedText(field))
                MarkChanged(field);
        });
        return edit;
    };
    EditTitle = text("EditTitle", Title);
    EditGenre = text("EditGenre", Genre);
    EditKeyword1 = text("EditKeyword1", Keyword1);
    EditKeyword2 = text("EditKeyword2", Keyword2);
    auto number = [this](const char* name, int low, int high, Field field) {
        auto* box = new QSpinBox(Client);
        box->setObjectName(name);
        box->setRange(low, high);
        connect(box, &QSpinBox::valueChanged, this, [this, field] { MarkChanged(field); });
        return box;
    };
    EditNumerator = number("EditNumerator", 1, 32, Numerator);
    EditDenominator = number("EditDenominator", 2, 32, Denominator);
    EditBpm = number("EditBpm", kMinBpm, kMaxBpm, Bpm);

    auto* texts = new QFormLayout;
    texts->addRow(LangQ(722, "Song title"), EditTitle);
    texts->addRow(LangQ(343, "Genre"), EditGenre);
    texts->addRow(LangQ(723, "Keyword") + "1", EditKeyword1);
    texts->addRow(LangQ(723, "Keyword") + "2", EditKeyword2);
    auto* timeSig = new QGroupBox("Time Signature", Client);
    auto* timeSigRow = new QHBoxLayout(timeSig);
    timeSigRow->addWidget(EditNumerator);
    timeSigRow->addWidget(EditDenominator);
    auto* tempo = new QGroupBox("Tempo BPM", Client);
    (new QHBoxLayout(tempo))->addWidget(EditBpm);
    auto* numbers = new QVBoxLayout;
    numbers->addWidget(timeSig);
    numbers->addWidget(tempo);
    auto* fields = new QHBoxLayout;
    fields->addLayout(texts, 1);
    fields->addLayout(numbers);
    auto* layout = new QVBoxLayout(Client);
    layout->addWidget(ListView, 1);
    layout->addLayout(fields);
    ShowRecord(nullptr);
}

void TFormMdbEditor::FormShow()
{
    if (SettingsIni)
        LoadListViewColumns(*SettingsIni, objectName().toStdString(), *ListView);
}

void TFormMdbEditor::done(int result)
{
    if (result == mrOk)
        StoreFields();
    if (SettingsIni)
        SaveListViewColumns(*SettingsIni, objectName().toStdString(), *ListView);
    TSmallDialog::done(result);
}

bool TFormMdbEditor::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the empty part of the list leaves no row selected.
    if (watched == ListView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!ListView->itemAt(at)) {
            if (ListView->selectedItems().isEmpty())
                ListViewClick();
            else
                ListView->clearSelection();
            return true;
        }
    }
    return TSmallDialog::eventFilter(watched, event);
}

void TFormMdbEditor::SetList(const FNRP_LIST& list)
{
    Records.Assign(list);
    bound_ = -1;
    FillList(0);
    ListViewClick();
}

void TFormMdbEditor::MarkChanged(Field field)
{
    if (!showing_)
        changed_[field] = true;
}

int TFormMdbEditor::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
    return selected.isEmpty() ? -1 : ListView->indexOfTopLevelItem(selected.front());
}

void TFormMdbEditor::SelectRow(int row)
{
    QTreeWidgetItem* item = ListView->topLevelItem(row);
    if (!item)
        return;
    ListView->setCurrentItem(item);
    item->setSelected(true);
}

void TFormMdbEditor::FillList(int row)
{
    filling_ = true;
    ListView->clear();
    for (int i = 0; i < Records.Count(); ++i) {
        const FNRP* record = Records.Get(i);
        auto* item = new QTreeWidgetItem(ListView);
        item->setText(0, QString::number(i + 1));
        item->setText(1, FromBytes(record->GetTimeSigText()));
        item->setText(2, FromBytes(record->GetBPMText()));
        item->setText(3, FromBytes(record->SongTitle));
        item->setText(4, FromBytes(record->Genre));
        item->setText(5, FromBytes(record->Keyword1));
        item->setText(6, FromBytes(record->Keyword2));
    }
    SelectRow(row);
    filling_ = false;
}

QLineEdit* TFormMdbEditor::TextEdit(Field field) const
{
    QLineEdit* const edits[] = {EditTitle, EditGenre, EditKeyword1, EditKeyword2};
    return field < Numerator ? edits[field] : nullptr;
}

std::string TFormMdbEditor::StoredBytes(Field field, const QString& text) const
{
    const FNRP* record = Records.Get(bound_);
    const std::string* const stored[] = {record ? &record->SongTitle : nullptr, record ? &record->Genre : nullptr,
                                         record ? &record->Keyword1 : nullptr, record ? &record->Keyword2 : nullptr};
    return StoredTextBytes(text, stored[field] ? std::string_view(*stored[field]) : std::string_view());
}

bool TFormMdbEditor::TakeEditedText(Field field)
{
    QLineEdit* edit = TextEdit(field);
    const size_t bytes = StoredBytes(field, edit->text()).size();
    if (bytes <= kFnrpMaxText) {
        accepted_[field] = edit->text();
        return true;
    }
    // The record's reader takes no longer text: a style saved with one
    // would not read back whole. The field keeps what it had.
    const int cursor = std::min(edit->cursorPosition(), int(accepted_[field].size()));
    edit->setText(accepted_[field]);
    edit->setCursorPosition(cursor);
    ShowErrorMessage(this,
                     TextFieldName(field) + " takes at most " + std::to_string(kFnrpMaxText) +
                         " bytes; the text entered has " + std::to_string(bytes) + ". It is not taken.",
                     LangText(602, "MDB Editor"));
    return false;
}

std::string TFormMdbEditor::TextFieldName(Field field)
{
    switch (field) {
    case Title: return LangText(722, "Song title");
    case Genre: return LangText(343, "Genre");
    case Keyword1: return LangText(723, "Keyword") + "1";
    default: return LangText(723, "Keyword") + "2";
    }
}

void TFormMdbEditor::ShowRecord(const FNRP* record)
{
    showing_ = true;
    EditTitle->setText(record ? FromBytes(record->SongTitle) : QString());
    EditGenre->setText(record ? FromBytes(record->Genre) : QString());
    EditKeyword1->setText(record ? FromBytes(record->Keyword1) : QString());
    EditKeyword2->setText(record ? FromBytes(record->Keyword2) : QString());
    for (Field field : {Title, Genre, Keyword1, Keyword2})
        accepted_[field] = TextEdit(field)->text();
    EditNumerator->setValue(record ? record->Numerator() : kDefaultNumerator);
    EditDenominator->setValue(record ? record->Denominator() : kDefaultDenominator);
    EditBpm->setValue(record ? int(record->GetBPM()) : kDefaultBpm);
    std::fill(std::begin(changed_), std::end(changed_), false);
    showing_ = false;
}

void TFormMdbEditor::StoreFields()
{
    FNRP* record = Records.Get(bound_);
    if (!record)
        return;
    const bool any = std::find(std::begin(changed_), std::end(changed_), true) != std::end(changed_);
    if (!any)
        return;
    if (changed_[Title])
        StoreText(record->SongTitle, *EditTitle);
    if (changed_[Genre])
        StoreText(record->Genre, *EditGenre);
    if (changed_[Keyword1])
        StoreText(record->Keyword1, *EditKeyword1);
    if (changed_[Keyword2])
        StoreText(record->Keyword2, *EditKeyword2);
    const uint8_t numerator = changed_[Numerator] ? uint8_t(EditNumerator->value()) : record->Numerator();
    const uint8_t denominator = changed_[Denominator] ? uint8_t(EditDenominator->value()) : record->Denominator();
    record->SetTimeSig(numerator, denominator);
    if (changed_[Bpm])
        record->SetBPM(uint32_t(EditBpm->value()));
    std::fill(std::begin(changed_), std::end(changed_), false);
    FillList(SelectedRow());
}

void TFormMdbEditor::ListViewClick()
{
    const int row = SelectedRow();
    // What was typed belongs to the record the fields were bound to.
    StoreFields();
    bound_ = Records.Get(row) ? row : -1;
    ShowRecord(Records.Get(bound_));
}

void TFormMdbEditor::AddClick()
{
    // The new record copies the selected one as stored, before the fields
    // are stored into it.
    const FNRP* selected = Records.Get(SelectedRow());
    FNRP copy;
    if (selected)
        copy.Assign(*selected);
    copy.SongTitle = "New song title";
    Records.Add()->Assign(copy);
    StoreFields();
    FillList(Records.Count() - 1);
    ListViewClick();
}

void TFormMdbEditor::DeleteClick()
{
    const int row = SelectedRow();
    if (!Records.Get(row))
        return;
    Records.Delete(row);
    bound_ = -1;
    FillList(std::min(row, Records.Count() - 1));
    ListViewClick();
}
