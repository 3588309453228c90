/*
 * Edits the shared XG memory item list as a tree of rows beside an editor panel, and inserts,
 * removes, sends or reads back the selected items. Selecting a row runs ListView1Click, which
 * fills the editor under the Filling flag; each edit's textChanged then goes through
 * SetXgMemoryField and rewrites only the cells ColumnsOfField names. Row edits (create, delete,
 * cut, paste, drag) change Items directly, then rebuild the whole list with FillList and reselect
 * a row. Reads from the instrument step row by row through Reader, whose value and timeout
 * callbacks move on until LastReadRow.
 */
#include "xg/XgMemoryPage.h"
#include "xg/XgAsk.h"
#include "xg/XgMemoryFields.h"

#include "model/NoteFunc.h"
#include "services/FastIni.h"
#include "services/Lang.h"
#include "services/MidiOut.h"
#include "services/Xg.h"
#include "services/XgTables.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/Keyboard.h"
#include "ui/SteadyWidth.h"
#include "ui/WindowSettings.h"
#include "ui/XgOwner.h"
#include "ui/SmallDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// Marks drags that started in this list; the payload is only DragRow, and a drop works on the
// current selection instead.
const char* const TXgMemoryPage::kDragMimeType = "application/x-brevanto-xgmemory-rows";

namespace {

// Stored item texts are bytes; they reach the widgets only through DisplayText.
QString Shown(const std::string& bytes)
{
    return DisplayText(bytes);
}

// The list starts a drag of its selected rows once the mouse has moved six
// pixels with the left button down, and takes drops only from itself.
class TXgMemoryList : public QTreeWidget {
public:
    TXgMemoryList(TXgMemoryPage& page, QWidget* parent) : QTreeWidget(parent), page_(page)
    {
        // Drops on an item view arrive through its viewport, so both accept them.
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Base class first, so the click's selection is in place before the first selected row is
        // taken as DragRow.
        QTreeWidget::mousePressEvent(event);
        pressed_ = false;
        if (event->button() != Qt::LeftButton)
            return;
        // The drag carries the first selected row, not the pressed one.
        page_.DragRow = page_.FirstSelectedRow();
        if (page_.DragRow < 0)
            return;
        pressed_ = true;
        pressAt_ = event->position().toPoint();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        pressed_ = false;
        QTreeWidget::mouseReleaseEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // While a press is armed, short moves are swallowed so the base class does not stretch the
        // selection; a move of (4, 3) has Manhattan length 7 and starts the drag.
        if (!pressed_ || !(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - pressAt_).manhattanLength() < kDragDistance) {
            if (!pressed_)
                QTreeWidget::mouseMoveEvent(event);
            return;
        }
        // Disarmed first, so one press starts at most one drag.
        pressed_ = false;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setData(TXgMemoryPage::kDragMimeType, QByteArray::number(page_.DragRow));
        drag->setMimeData(data);
        // Blocks until the drop ends; whether rows move or copy is decided in DropOnRow by the
        // Ctrl key, not by the action returned here.
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override { AcceptOwn(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { AcceptOwn(event); }
    void dropEvent(QDropEvent* event) override
    {
        if (!IsOwn(event)) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        const QModelIndex target = indexAt(event->position().toPoint());
        // A drop below the last row is accepted but changes nothing.
        if (target.isValid())
            page_.DropOnRow(target.row());
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // Enables the menu entries for the current selection before every popup.
        page_.PopupMenuXgMemoryPopup();
        page_.PopupMenuXgMemory->popup(event->globalPos());
    }

private:
    static constexpr int kDragDistance = 6;
    bool IsOwn(const QDropEvent* event) const
    {
        return event->source() == this && event->mimeData()->hasFormat(TXgMemoryPage::kDragMimeType);
    }
    void AcceptOwn(QDropEvent* event)
    {
        if (IsOwn(event))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    TXgMemoryPage& page_;
    bool pressed_ = false;
    QPoint pressAt_;
};

struct ColumnLayout {
    const char* caption;
    int width;
    bool centred;
};

// Indexed by the page's column numbers, so its order must follow them; the captions are not
// translated, and the first column shows the row index.
constexpr ColumnLayout kColumns[TXgMemoryPage::colCount] = {
    {"", 56, false},       {"Type", 140, false},  {"Adr", 80, true},   {"Name", 140, false},
    {"Data", 91, false},   {"Unit", 71, true},    {"Min", 80, true},   {"Max", 80, true},
    {"Def", 80, true},     {"Add", 48, true},     {"Div", 48, true},   {"Mul", 48, true},
    {"Value", 80, true},   {"PSR", 80, true},
};

// The columns a field's edit shows in.
std::vector<int> ColumnsOfField(int tag)
{
    using P = TXgMemoryPage;
    switch (tag) {
    case xfType: return {P::colType};
    case xfH:
    case xfM:
    case xfL: return {P::colAdr};
    case xfName: return {P::colName};
    case xfUnit: return {P::colUnit};
    case xfMin: return {P::colMin, P::colPsr};
    case xfMax: return {P::colMax, P::colPsr};
    case xfDef: return {P::colDef, P::colPsr};
    case xfAdd: return {P::colAdd};
    case xfDiv: return {P::colDiv};
    case xfMul: return {P::colMul};
    case xfValue: return {P::colValue};
    default: return {};
    }
}

// The edits below the data kind: the member, its tag, its label (text
// number 0: not translated) and hint.
struct EditLayout {
    // A pointer to member, so the table both creates each edit and stores it into the page's
    // field.
    QLineEdit* TXgMemoryPage::*edit;
    int tag;
    int textNumber;
    const char* label;
    const char* hint;
};

// Their order is the order of the editor's rows.
const EditLayout kValueEdits[] = {
    {&TXgMemoryPage::EditParamUnit, xfUnit, 667, "Unit", "XG Memory Parameter unit"},
    {&TXgMemoryPage::EditParamMin, xfMin, 627, "Minimum", "XG Memory Parameter minimal value"},
    {&TXgMemoryPage::EditParamMax, xfMax, 628, "Maximum", "XG Memory Parameter maximal value"},
    {&TXgMemoryPage::EditParamDef, xfDef, 629, "Default", "XG Memory Parameter value after XG SYSTEM ON"},
    {&TXgMemoryPage::EditParamAdd, xfAdd, 668, "Add",
     "The added value for the visual representation of the parameter"},
    {&TXgMemoryPage::EditParamDiv, xfDiv, 669, "Div",
     "The division coefficient for the visual representation of the parameter"},
    {&TXgMemoryPage::EditParamMul, xfMul, 670, "Mul", "Multiplier for visual representation of the parameter"},
    {&TXgMemoryPage::EditParamValue, xfValue, 0, "Value", "The value of the memory parameter"},
    {&TXgMemoryPage::EditParamValuePsr, xfPsr, 0, "PSR", "The value of the memory parameter in PSR"},
};

// Texts held as bytes, shown with Shown and stored back with StoredTextBytes; the other fields are
// plain numbers or hex.
bool IsTextField(int tag)
{
    return tag == xfType || tag == xfName || tag == xfUnit;
}

}  // namespace

TXgMemoryPage::TXgMemoryPage(TXgMemoryPageHost& host, QWidget* parent)
    : QWidget(parent), Host(host), Items(XgData.MemoryItems)
{
    // Controls before menus: BuildMenus connects ComboBoxData from the editor and sets the
    // actions' states, and ClearEditor needs both. Items refers to the shared list in XgData, so
    // edits here change it in place.
    setObjectName("XgMemoryPage");
    BuildControls();
    BuildMenus();
    // The callbacks are set before any read can start in pmReadPsrClick.
    Reader.OnValue = [this](uint16_t value) { OnReadValue(value); };
    Reader.OnTimeout = [this] { OnReadTimeout(); };
    ClearEditor();
}

TXgMemoryPage::~TXgMemoryPage()
{
    // A read ends with the page, before its queue goes.
    if (Reader.Reading())
        StopRead();
}

// ------------------------------------------------------------ controls

void TXgMemoryPage::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    ListView1 = new TXgMemoryList(*this, splitter);
    ListView1->setObjectName("ListView1");
    ListView1->setColumnCount(colCount);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList captions;
    for (const ColumnLayout& column : kColumns)
        captions << column.caption;
    ListView1->setHeaderLabels(captions);
    for (int column = 0; column < colCount; ++column)
        ListView1->header()->resizeSection(column, kColumns[column].width);
    // Ignored while the list is cleared or refilled, so building or reselecting rows does not
    // reload the editor once per change.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!refilling_)
            ListView1Click();
    });
    splitter->addWidget(ListView1);
    BuildEditor();
    // The note and part rows show only for some items: they scroll rather
    // than make the window taller.
    splitter->addWidget(NewPanelScroll(PanelParamData));
    splitter->setStretchFactor(0, 1);
    layout->addWidget(splitter, 1);

    auto* panelBot = new QWidget(this);
    panelBot->setObjectName("PanelBot");
    auto* bottom = new QHBoxLayout(panelBot);
    bottom->setContentsMargins(0, 0, 0, 0);
    TrackBar1 = new QSlider(Qt::Horizontal, panelBot);
    TrackBar1->setObjectName("TrackBar1");
    ComboBox1 = new QComboBox(panelBot);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumWidth(160);
    // Its items are the chosen row's values; the longest of them must not
    // widen the window when the box first shows.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(20);
    // Shown only while a row is chosen, and as high when hidden, so that
    // choosing a row never makes the window taller.
    for (QWidget* control : std::initializer_list<QWidget*>{TrackBar1, ComboBox1}) {
        QSizePolicy policy = control->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        control->setSizePolicy(policy);
    }
    bottom->addWidget(TrackBar1, 1);
    bottom->addWidget(ComboBox1);
    layout->addWidget(panelBot);
    // valueChanged fires also on setValue, so TrackBar1Change checks Filling; activated fires only
    // on a user choice.
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) { ComboBox1Click(index); });
}

QLineEdit* TXgMemoryPage::AddEdit(int tag, const QString& hint)
{
    auto* edit = new QLineEdit(PanelParamData);
    // EditOfTag finds the edit by this property.
    edit->setProperty("tag", tag);
    edit->setToolTip(hint);
    // textChanged fires on setText too; EditParamTypeChange returns while Filling is set, so
    // filling the editor writes nothing back.
    connect(edit, &QLineEdit::textChanged, this, [this, tag] { EditParamTypeChange(tag); });
    return edit;
}

void TXgMemoryPage::BuildEditor()
{
    PanelParamData = new QWidget(this);
    PanelParamData->setObjectName("PanelParamData");
    auto* grid = new QGridLayout(PanelParamData);
    int row = 0;
    auto addRow = [&](const QString& text, QWidget* field) {
        auto* label = new QLabel(text, PanelParamData);
        // ShowChoice finds a choice's label through this buddy to hide the two together.
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    EditParamType = AddEdit(xfType, "XG memory type text");
    addRow(LangQ(683, "Type"), EditParamType);

    EditParaXgAdrH = AddEdit(xfH, "H\r\nHex value (00-7F)");
    EditParaXgAdrM = AddEdit(xfM, "M\r\nHex value (00-7F)\r\npn - Part number\r\nnn - Note number");
    EditParaXgAdrL = AddEdit(xfL, "L\r\nHex value (00-7F)");
    auto* address = new QWidget(PanelParamData);
    auto* addressRow = new QHBoxLayout(address);
    addressRow->setContentsMargins(0, 0, 0, 0);
    for (QLineEdit* edit : {EditParaXgAdrH, EditParaXgAdrM, EditParaXgAdrL}) {
        // Moved into one row widget so H, M and L sit side by side under one label.
        edit->setParent(address);
        edit->setMaxLength(8);
        addressRow->addWidget(edit);
    }
    addRow(LangQ(625, "XG address"), address);

    EditParamName = AddEdit(xfName, "XG memory parameter name");
    addRow(LangQ(657, "Name"), EditParamName);
    ComboBoxData = new QComboBox(PanelParamData);
    ComboBoxData->setObjectName("ComboBoxData");
    ComboBoxData->setToolTip(
        "Parameter data:\r\nLSB - single byte\r\nLSBMSB - two bytes\r\nTABLE... - data are selected from table");
    ComboBoxData->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ComboBoxData, &QComboBox::activated, this, [this](int index) { ComboBoxDataClick(index); });
    addRow(LangQ(630, "Data"), ComboBoxData);
    for (const EditLayout& layout : kValueEdits) {
        QLineEdit* edit = AddEdit(layout.tag, layout.hint);
        this->*layout.edit = edit;
        addRow(layout.textNumber ? LangQ(layout.textNumber, layout.label) : QString(layout.label), edit);
    }
    // Filled only by reads from the instrument, through XgMemoryFieldText.
    EditParamValuePsr->setReadOnly(true);

    auto* representation = new QGroupBox(LangQ(671, "Parameter representation"), PanelParamData);
    representation->setObjectName("GroupBoxRepresentation");
    auto* representationLayout = new QVBoxLayout(representation);
    LabelParameterRepresentation = new QLabel(representation);
    KeepTextFromWidening(*LabelParameterRepresentation);
    representationLayout->addWidget(LabelParameterRepresentation);
    grid->addWidget(representation, row++, 0, 1, 2);

    ComboBoxNote = new QComboBox(PanelParamData);
    ComboBoxNote->setObjectName("ComboBoxNote");
    ComboBoxNote->setToolTip("Note for DRUM SETUP events");
    // Entry 0 is kFirstNote; ChosenNote adds kFirstNote back to the index.
    for (int note = kFirstNote; note <= kLastNote; ++note)
        ComboBoxNote->addItem(QString::number(note) + " - " + QString::fromStdString(NoteName(unsigned(note))));
    ComboBoxNote->setCurrentIndex(0);
    addRow(LangQ(289, "Note"), ComboBoxNote);
    ComboBoxPart = new QComboBox(PanelParamData);
    ComboBoxPart->setObjectName("ComboBoxPart");
    ComboBoxPart->setToolTip("Part number for MULTI PART events");
    for (int part = 0; part < kParts; ++part)
        ComboBoxPart->addItem("Part " + QString::number(part));
    ComboBoxPart->setCurrentIndex(0);
    addRow("Part", ComboBoxPart);
    // An empty stretching row keeps the fields at the top.
    grid->setRowStretch(row, 1);
}

void TXgMemoryPage::BuildMenus()
{
    PopupMenuXgMemory = new QMenu(this);
    pmXgMemAdd = PopupMenuXgMemory->addAction(LangQ(679, "Create"), this, &TXgMemoryPage::pmXgMemAddClick);
    pmXgMemDelete = PopupMenuXgMemory->addAction(LangQ(598, "Delete"), this, &TXgMemoryPage::pmXgMemDeleteClick);
    PopupMenuXgMemory->addSeparator();
    pmCopy = PopupMenuXgMemory->addAction(LangQ(17, "Copy"), this, &TXgMemoryPage::pmCopyClick);
    pmCut = PopupMenuXgMemory->addAction(LangQ(16, "Cut"), this, &TXgMemoryPage::pmCutClick);
    pmPaste = PopupMenuXgMemory->addAction(LangQ(18, "Paste"), this, &TXgMemoryPage::pmPasteClick);
    PopupMenuXgMemory->addSeparator();
    pmReadPsr = PopupMenuXgMemory->addAction(LangQ(680, "Read from PSR"), this, &TXgMemoryPage::pmReadPsrClick);
    pmWriteTpPsr = PopupMenuXgMemory->addAction(LangQ(681, "Write to PSR"), this, &TXgMemoryPage::pmWriteTpPsrClick);
    PopupMenuXgMemory->addSeparator();
    pmCopyPSRtoDefault = PopupMenuXgMemory->addAction(LangQ(642, "Copy PSR to Default"), this,
                                                      &TXgMemoryPage::pmCopyPSRtoDefaultClick);
    // The widget-with-children context and the action added to the page let F5 work whenever focus
    // is inside the page, without the menu open.
    pmCopyPSRtoDefault->setShortcut(Qt::Key_F5);
    pmCopyPSRtoDefault->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(pmCopyPSRtoDefault);

    PopupMenuData = new QMenu(this);
    pmSelTable = PopupMenuData->addAction(LangQ(682, "Select table") + " ...", this, &TXgMemoryPage::pmSelTableClick);
    connect(ComboBoxData, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The table choice needs a shown row to apply to.
        pmSelTable->setEnabled(ShownItem() != nullptr);
        PopupMenuData->popup(ComboBoxData->mapToGlobal(at));
    });
    // Sets the initial states: with no row selected, Delete, Copy, Cut, the reads and F5 start
    // disabled.
    PopupMenuXgMemoryPopup();
}

// ClearEditor and FillEditor loop tags 0 to 14; tag 3 has no edit, so nullptr comes back and they
// skip it.
QLineEdit* TXgMemoryPage::EditOfTag(int tag) const
{
    for (QLineEdit* edit : {EditParamType, EditParaXgAdrH, EditParamName, EditParamUnit, EditParamMin, EditParamMax,
                            EditParamDef, EditParamAdd, EditParamDiv, EditParamMul, EditParamValue,
                            EditParamValuePsr, EditParaXgAdrM, EditParaXgAdrL})
        if (edit->property("tag").toInt() == tag)
            return edit;
    return nullptr;
}

int TXgMemoryPage::ChosenNote() const
{
    // An empty choice (index -1) counts as its first entry.
    return std::max(ComboBoxNote->currentIndex(), 0) + kFirstNote;
}

int TXgMemoryPage::ChosenPart() const
{
    return std::max(ComboBoxPart->currentIndex(), 0);
}

void TXgMemoryPage::ShowError(const std::string& text)
{
    WindowSettings().ShowErrorMessage(window(), text, LangText(366, "Error"));
}

void TXgMemoryPage::Changed()
{
    Host.XgMemoryChanged();
}

// ------------------------------------------------------------ filling

void TXgMemoryPage::FillDataKinds()
{
    dataKinds_ = XgTables.DataKinds();
    // Filling is saved and restored so a caller already filling stays guarded; index -1 leaves no
    // kind shown, and dataKinds_ indexes match the box's entries.
    const bool filling = Filling;
    Filling = true;
    ComboBoxData->clear();
    for (const std::string& kind : dataKinds_)
        ComboBoxData->addItem(Shown(kind));
    ComboBoxData->setCurrentIndex(-1);
    Filling = filling;
}

void TXgMemoryPage::SetRowTexts(QTreeWidgetItem* row, const XGMEMORY_ITEM& item, int index)
{
    row->setText(colRow, QString::number(index));
    // Alignment is set per row because every fill builds new rows.
    for (int column = colType; column < colCount; ++column) {
        if (kColumns[column].centred)
            row->setTextAlignment(column, Qt::AlignCenter);
    }
    row->setText(colType, Shown(item.Group));
    row->setText(colAdr, QString::fromStdString(item.AddressText()));
    row->setText(colName, Shown(item.Name));
    row->setText(colData, Shown(item.DataKind));
    row->setText(colUnit, Shown(item.Unit));
    // Min, Max and Def go through ValueText, so a table item shows entry texts instead of numbers.
    row->setText(colMin, Shown(item.ValueText(uint16_t(item.Min))));
    row->setText(colMax, Shown(item.ValueText(uint16_t(item.Max))));
    row->setText(colDef, Shown(item.ValueText(uint16_t(item.Def))));
    row->setText(colAdd, QString::number(item.Add));
    row->setText(colDiv, QString::number(item.Div));
    row->setText(colMul, QString::number(item.Mul));
    row->setText(colValue, Shown(item.ValueText(item.Value)));
    row->setText(colPsr, Shown(item.ReadBackText()));
}

void TXgMemoryPage::FillList()
{
    refilling_ = true;
    ListView1->clear();
    QList<QTreeWidgetItem*> rows;
    for (int index = 0; index < Items.Count(); ++index) {
        XGMEMORY_ITEM* item = Items.Get(index);
        // A value of none becomes Def in the item itself before its row is built.
        if (item->Value == TYPE_PARAM::kNoValue)
            item->Value = uint16_t(item->Def);
        auto* row = new QTreeWidgetItem;
        SetRowTexts(row, *item, index);
        rows << row;
    }
    ListView1->addTopLevelItems(rows);
    refilling_ = false;
    Host.ShowXgMemoryStatus("XG memory: " + QString::number(Items.Count()));
}

void TXgMemoryPage::UpdateCells(int row, const std::vector<int>& columns)
{
    QTreeWidgetItem* cells = ListView1->topLevelItem(row);
    const XGMEMORY_ITEM* item = ItemAt(row);
    if (!cells || !item)
        return;
    // A full temporary row is built and only the asked columns copied, so cell texts come from the
    // one formatting path in SetRowTexts.
    QTreeWidgetItem all;
    SetRowTexts(&all, *item, row);
    for (int column : columns)
        cells->setText(column, all.text(column));
}

QString TXgMemoryPage::CellText(int row, int column) const
{
    const QTreeWidgetItem* cells = ListView1->topLevelItem(row);
    return cells ? cells->text(column) : QString();
}

void TXgMemoryPage::LoadSettings(TFastIniFile& ini, const std::string& section, const std::string& columnSection)
{
    const int note = ini.ReadInteger(section, "Note", 0);
    const int part = ini.ReadInteger(section, "Part", 0);
    // A stored index outside the box falls back to 0, the first note or part.
    ComboBoxNote->setCurrentIndex(note >= 0 && note < ComboBoxNote->count() ? note : 0);
    ComboBoxPart->setCurrentIndex(part >= 0 && part < ComboBoxPart->count() ? part : 0);
    // Without a saved section the widths from kColumns stay.
    if (ini.SectionExists(columnSection))
        LoadListViewColumns(ini, columnSection, *ListView1);
}

void TXgMemoryPage::SaveSettings(TFastIniFile& ini, const std::string& section, const std::string& columnSection) const
{
    ini.WriteInteger(section, "Note", ComboBoxNote->currentIndex());
    ini.WriteInteger(section, "Part", ComboBoxPart->currentIndex());
    SaveListViewColumns(ini, columnSection, *ListView1);
}

// ------------------------------------------------------------ rows

XGMEMORY_ITEM* TXgMemoryPage::ItemAt(int row) const
{
    return Items.Get(row);
}

std::vector<int> TXgMemoryPage::SelectedRows() const
{
    // Rows come in ascending order; DeleteRows and DropOnRow rely on it.
    std::vector<int> rows;
    for (int row = 0; row < ListView1->topLevelItemCount(); ++row)
        if (ListView1->topLevelItem(row)->isSelected())
            rows.push_back(row);
    return rows;
}

int TXgMemoryPage::FirstSelectedRow() const
{
    for (int row = 0; row < ListView1->topLevelItemCount(); ++row)
        if (ListView1->topLevelItem(row)->isSelected())
            return row;
    return -1;
}

XGMEMORY_ITEM* TXgMemoryPage::ShownItem() const
{
    // With nothing selected the row is -1; callers treat a null item as no row shown.
    return ItemAt(FirstSelectedRow());
}

void TXgMemoryPage::SelectRow(int row)
{
    QTreeWidgetItem* cells = ListView1->topLevelItem(row);
    // Clearing under refilling_ avoids a ListView1Click on an empty selection; selecting the row
    // below then emits itemSelectionChanged, which fills the editor.
    refilling_ = true;
    ListView1->clearSelection();
    refilling_ = false;
    if (!cells) {
        // No such row: the editor is cleared and the host told directly, as no selection signal
        // follows.
        ListView1Click();
        return;
    }
    ListView1->setCurrentItem(cells);
    cells->setSelected(true);
    ListView1->scrollToItem(cells);
}

void TXgMemoryPage::ShowXgMemoryItem(int index)
{
    SelectRow(index);
}

// ------------------------------------------------------------ editor

void TXgMemoryPage::ClearEditor()
{
    // Filling stays set so clearing the edits writes nothing into the item.
    Filling = true;
    for (int tag = xfType; tag <= xfL; ++tag)
        if (QLineEdit* edit = EditOfTag(tag))
            edit->clear();
    ComboBoxData->setCurrentIndex(-1);
    LabelParameterRepresentation->clear();
    TrackBar1->hide();
    ComboBox1->hide();
    ShowChoice(ComboBoxNote, false);
    ShowChoice(ComboBoxPart, false);
    Filling = false;
}

void TXgMemoryPage::ShowChoice(QComboBox* choice, bool shown)
{
    choice->setVisible(shown);
    for (QLabel* label : PanelParamData->findChildren<QLabel*>())
        if (label->buddy() == choice)
            label->setVisible(shown);
}

void TXgMemoryPage::ListView1Click()
{
    // Clearing first hides the value controls and the note and part choices; each step below shows
    // again only what the chosen item needs.
    ClearEditor();
    PopupMenuXgMemoryPopup();
    const XGMEMORY_ITEM* item = ShownItem();
    Host.XgMemoryRowShown(item != nullptr);
    if (!item)
        return;
    // Filled under Filling so the edits' textChanged signals leave the item as it is; the value
    // controls guard themselves.
    Filling = true;
    FillEditor(*item);
    Filling = false;
    SetupValueControls(*item);
    ShowPlaceholderChoices();
}

void TXgMemoryPage::FillEditor(const XGMEMORY_ITEM& item)
{
    for (int tag = xfType; tag <= xfL; ++tag)
        if (QLineEdit* edit = EditOfTag(tag))
            edit->setText(IsTextField(tag) ? Shown(XgMemoryFieldText(item, tag))
                                           : QString::fromStdString(XgMemoryFieldText(item, tag)));
    // A kind not in the list leaves the box empty (index -1).
    const auto kind = std::find(dataKinds_.begin(), dataKinds_.end(), item.DataKind);
    ComboBoxData->setCurrentIndex(kind == dataKinds_.end() ? -1 : int(kind - dataKinds_.begin()));
    ShowRepresentation(&item);
}

void TXgMemoryPage::ShowRepresentation(const XGMEMORY_ITEM* item)
{
    // Shows the text of Def, not of the current Value.
    LabelParameterRepresentation->setText(item ? Shown(item->ValueText(uint16_t(item->Def))) : QString());
}

void TXgMemoryPage::ShowPlaceholderChoices()
{
    // A choice shows if any selected row has its placeholder M; the loop stops at the first row
    // without an item.
    for (int row : SelectedRows()) {
        const XGMEMORY_ITEM* item = ItemAt(row);
        if (!item)
            return;
        if (item->M == TYPE_PARAM::kNotePlaceholder)
            ShowChoice(ComboBoxNote, true);
        if (item->M == TYPE_PARAM::kPartPlaceholder)
            ShowChoice(ComboBoxPart, true);
    }
}

void TXgMemoryPage::SetupValueControls(const XGMEMORY_ITEM& item)
{
    SetupTrackBar(item);
    SetupValueChoice(item);
}

void TXgMemoryPage::SetupTrackBar(const XGMEMORY_ITEM& item)
{
    // setValue emits valueChanged; Filling keeps TrackBar1Change from writing the value back.
    const bool filling = Filling;
    Filling = true;
    TrackBar1->setRange(item.Min, item.Max);
    TrackBar1->setValue(item.Value);
    TrackBar1->show();
    Filling = filling;
}

void TXgMemoryPage::SetupValueChoice(const XGMEMORY_ITEM& item)
{
    const bool filling = Filling;
    Filling = true;
    ComboBox1->clear();
    // A list only for at most 129 values: 0..127 gives 128 entries, 0..16383 hides the box. The
    // entry index is Value minus Min.
    if (item.Max - item.Min <= 128) {
        for (int32_t value = item.Min; value <= item.Max; ++value)
            ComboBox1->addItem(Shown(item.ValueText(uint16_t(value))));
        ComboBox1->setCurrentIndex(int(item.Value) - item.Min);
        ComboBox1->show();
    } else {
        ComboBox1->hide();
    }
    Filling = filling;
}

void TXgMemoryPage::ShowValue(int row, const XGMEMORY_ITEM& item)
{
    const bool filling = Filling;
    Filling = true;
    // Filling keeps the edit's textChanged from setting the value a second time through
    // SetXgMemoryField.
    EditParamValue->setText(QString::number(item.Value));
    Filling = filling;
    UpdateCells(row, {colValue});
}

void TXgMemoryPage::EditParamTypeChange(int tag)
{
    const int row = FirstSelectedRow();
    XGMEMORY_ITEM* item = ItemAt(row);
    if (Filling || !item)
        return;
    const QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    // Text fields are turned back into stored bytes with the field's old bytes as reference; the
    // others pass as typed.
    std::string text;
    if (IsTextField(tag)) {
        const std::string& old = tag == xfType ? item->Group : tag == xfName ? item->Name : item->Unit;
        text = StoredTextBytes(edit->text(), old);
    } else {
        text = edit->text().toStdString();
    }
    // Cells and the change notice only on a real change; the representation is redrawn either way.
    if (SetXgMemoryField(*item, tag, text)) {
        UpdateCells(row, ColumnsOfField(tag));
        Changed();
    }
    ShowRepresentation(item);
}

void TXgMemoryPage::ComboBoxDataClick(int index)
{
    const int row = FirstSelectedRow();
    XGMEMORY_ITEM* item = ItemAt(row);
    if (Filling || !item || index < 0 || index >= int(dataKinds_.size()))
        return;
    if (!SetXgMemoryDataKind(*item, dataKinds_[size_t(index)]))
        return;
    // A table kind also replaced unit, range, def and value, so those cells and PSR are redrawn
    // too.
    UpdateCells(row, {colData});
    if (item->IsTable())
        UpdateCells(row, {colUnit, colMin, colMax, colDef, colValue, colPsr});
    Changed();
    ShowRepresentation(item);
}

void TXgMemoryPage::pmSelTableClick()
{
    std::string chosen;
    const int index = ComboBoxData->currentIndex();
    // With no kind chosen the dialog gets an empty name.
    const std::string current = index >= 0 && index < int(dataKinds_.size()) ? dataKinds_[size_t(index)] : "";
    if (!Host.SelectXgTable(current, chosen))
        return;
    // The dialog may have created, deleted or restored tables: the choice
    // is filled again and the table found by its name.
    FillDataKinds();
    // The first two kinds are not searched, so a chosen name equal to either of them changes
    // nothing.
    const auto kind = std::find(dataKinds_.begin() + 2, dataKinds_.end(), chosen);
    if (!chosen.empty() && kind != dataKinds_.end())
        ComboBoxDataClick(int(kind - dataKinds_.begin()));
    // Reloads the editor so unit, range and value controls follow the new kind.
    ListView1Click();
}

void TXgMemoryPage::TrackBar1Change()
{
    const int row = FirstSelectedRow();
    XGMEMORY_ITEM* item = ItemAt(row);
    if (Filling || !item)
        return;
    // The slider's range is Min..Max, so the value stays inside it.
    item->Value = uint16_t(TrackBar1->value());
    ShowValue(row, *item);
    // The value choice is rebuilt so its current entry follows the slider.
    SetupValueChoice(*item);
}

void TXgMemoryPage::ComboBox1Click(int index)
{
    const int row = FirstSelectedRow();
    XGMEMORY_ITEM* item = ItemAt(row);
    if (Filling || !item || index < 0)
        return;
    // Entries start at Min: with Min 1, entry 4 stores 5.
    item->Value = uint16_t(index + item->Min);
    ShowValue(row, *item);
    // The slider follows under Filling, so TrackBar1Change does not run back.
    SetupTrackBar(*item);
}

// ------------------------------------------------------------ list edits

void TXgMemoryPage::PopupMenuXgMemoryPopup()
{
    const XGMEMORY_ITEM* item = ShownItem();
    pmXgMemDelete->setEnabled(item != nullptr);
    pmCopy->setEnabled(item != nullptr);
    pmCut->setEnabled(item != nullptr);
    pmPaste->setEnabled(Clipboard.Count() > 0);
    pmReadPsr->setEnabled(item != nullptr);
    pmWriteTpPsr->setEnabled(item != nullptr);
    // F5 needs a value read from the instrument.
    pmCopyPSRtoDefault->setEnabled(item && item->DeviceValue != TYPE_PARAM::kNoValue);
}

void TXgMemoryPage::SelectAfterChange(int row)
{
    FillList();
    // Keeps the position, capped to the last row; an emptied list gives -1, and SelectRow then
    // clears the editor.
    SelectRow(std::min(row, ListView1->topLevelItemCount() - 1));
    Changed();
}

int TXgMemoryPage::DeleteRows(const std::vector<int>& rows)
{
    int deleted = 0;
    // Back to front so deleting one row does not shift the rows still to go: {2, 5} deletes 5,
    // then 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (!ItemAt(*row))
            continue;
        Items.Delete(*row);
        ++deleted;
    }
    return deleted;
}

void TXgMemoryPage::CopyRows(const std::vector<int>& rows, XGMEMORY_ITEM_LIST& into) const
{
    for (int row : rows) {
        const XGMEMORY_ITEM* item = ItemAt(row);
        // Copying stops at the first row without an item.
        if (!item)
            return;
        into.Add()->Assign(*item);
    }
}

void TXgMemoryPage::pmXgMemAddClick()
{
    const int first = FirstSelectedRow();
    const XGMEMORY_ITEM* selected = ItemAt(first);
    // A new item goes before the first selected row, or at the end when none is selected.
    const int at = selected ? first : Items.Count();
    XGMEMORY_ITEM* created = Items.Insert(at);
    // The selected item moved down one, so the new item takes a copy of it: with row 3 selected,
    // the item now at 4 is copied into 3.
    if (selected)
        created->Assign(*ItemAt(first + 1));
    Changed();
    FillList();
    // Selected by its own position so the editor shows the new item.
    SelectRow(Items.IndexOf(created));
}

void TXgMemoryPage::pmXgMemDeleteClick()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    if (!AskDelete(window()))
        return;
    if (DeleteRows(rows) == 0)
        return;
    // The row where the first deleted item stood is selected, capped to the last row.
    SelectAfterChange(rows.front());
}

void TXgMemoryPage::pmCopyClick()
{
    Clipboard.Clear();
    CopyRows(SelectedRows(), Clipboard);
    PopupMenuXgMemoryPopup();
}

void TXgMemoryPage::pmCutClick()
{
    pmCopyClick();
    if (Clipboard.Count() == 0)
        return;
    const std::vector<int> rows = SelectedRows();
    if (DeleteRows(rows) == 0)
        return;
    SelectAfterChange(rows.front());
}

void TXgMemoryPage::pmPasteClick()
{
    if (Clipboard.Count() == 0)
        return;
    const int first = FirstSelectedRow();
    // Pasted rows go before the first selected row, or at the end when none is selected.
    int at = first < 0 ? Items.Count() : first;
    for (int index = 0; index < Clipboard.Count(); ++index)
        Items.Insert(at + index)->Assign(*Clipboard.Get(index));
    FillList();
    // Selects the first pasted row; with no selection the last row, which is the last pasted one:
    // ten items and three pasted select row 12.
    SelectRow(first < 0 ? Items.Count() - 1 : at);
    Changed();
}

void TXgMemoryPage::DropOnRow(int target)
{
    // Dropping onto the drag's own first selected row does nothing.
    if (target < 0 || target >= Items.Count() || target == DragRow)
        return;
    const std::vector<int> rows = SelectedRows();
    XGMEMORY_ITEM_LIST moving;
    CopyRows(rows, moving);
    if (moving.Count() == 0)
        return;
    // Ctrl copies: the source rows stay and the target keeps its index.
    if (!IsCtrlDown()) {
        // The target moves up by the moved rows that stood above it, so the
        // rows land before the target row also when the selection has gaps.
        const auto above = std::count_if(rows.begin(), rows.end(), [target](int row) { return row < target; });
        DeleteRows(rows);
        // Example: rows {1, 2, 6} dropped on 5: two stand above, so after deleting the target is 3
        // and the rows land at 3, 4 and 5, before the item that was at 5.
        target -= int(above);
    }
    for (int index = 0; index < moving.Count(); ++index)
        Items.Insert(target + index)->Assign(*moving.Get(index));
    FillList();
    // The first inserted row is selected.
    SelectRow(target < 0 ? Items.Count() - 1 : target);
    Changed();
}

// ------------------------------------------------------------ owner

void TXgMemoryPage::InsertIntoMidi()
{
    TXgOwner* owner = Host.XgOwner();
    // Without an owner there is nowhere to insert.
    if (!owner)
        return;
    bool first = true;
    for (int row : SelectedRows()) {
        const XGMEMORY_ITEM* item = ItemAt(row);
        if (!item)
            return;
        uint8_t message[TYPE_PARAM::kMaxParamChange];
        const int length = BuildXgMemoryChange(*item, Host.DeviceNumber(), ChosenNote(), ChosenPart(), message);
        // A zero length is an item with an address byte above 7F; it is skipped.
        if (length == 0)
            continue;
        // The first message goes at the current row, each later one after a step to the next row,
        // so they keep the selection's order.
        if (!first)
            owner->SelectNextRow();
        first = false;
        // The first byte of the message is left out of what is inserted.
        owner->InsertSysExAtCurrentRow(message + 1, uint32_t(length - 1));
    }
}

void TXgMemoryPage::RemoveFromMidi()
{
    TXgOwner* owner = Host.XgOwner();
    if (!owner)
        return;
    for (int row : SelectedRows()) {
        const XGMEMORY_ITEM* item = ItemAt(row);
        if (!item)
            return;
        // Deletes events by device and the address resolved with the note and part chosen now, so
        // one placeholder row can match different events.
        owner->DeleteXgParamEvents(Host.DeviceNumber(), ResolvedXgMemoryAddress(*item, ChosenNote(), ChosenPart()));
    }
}

// ------------------------------------------------------------ instrument

void TXgMemoryPage::pmWriteTpPsrClick()
{
    for (int row : SelectedRows()) {
        const XGMEMORY_ITEM* item = ItemAt(row);
        if (!item)
            return;
        uint8_t message[TYPE_PARAM::kMaxParamChange];
        const int length = BuildXgMemoryChange(*item, Host.DeviceNumber(), ChosenNote(), ChosenPart(), message);
        if (length == 0)
            continue;
        // The output is opened only when a message is ready; if it still fails, an error is shown
        // and the remaining rows are not sent.
        if (!MidiOut.IsOpen())
            MidiOut.SetActive(true);
        if (!MidiOut.IsOpen()) {
            ShowError(TXgReader::StartErrorText(xsOutputFailed));
            return;
        }
        // Sent whole, first byte included, unlike InsertIntoMidi.
        MidiOut.SendLong(message, size_t(length));
    }
}

void TXgMemoryPage::pmReadPsrClick()
{
    // A running read is stopped and its state reset before a new one.
    if (Reader.Reading())
        StopRead();
    Reader.ReadState.Reset();
    FirstReadRow = 0;
    LastReadRow = -1;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty() || !ItemAt(rows.front()))
        return;
    // The span runs from the first to the last selected row, unselected rows between included: a
    // selection {2, 7} reads rows 2 to 7.
    FirstReadRow = rows.front();
    LastReadRow = rows.back();
    const XGMEMORY_ITEM* item = ItemAt(FirstReadRow);
    // Only the low four bits of the device number go to the reader.
    Reader.Device = Host.DeviceNumber() & 0x0F;
    // Starts with the first row; each value or timeout then calls ReadNextRow.
    const XgReadStart started = Reader.Start(item->H, ResolvePlaceholderM(item->M, ChosenNote(), ChosenPart()),
                                             item->L, phValues, FirstReadRow);
    if (started != xsStarted)
        ShowError(TXgReader::StartErrorText(started));
}

void TXgMemoryPage::RequestRow(int row)
{
    const XGMEMORY_ITEM* item = ItemAt(row);
    // Set before the request, so the reply callbacks know which row it is for.
    Reader.ReadState.ItemIndex = row;
    // The note or part chosen now stands for the placeholder.
    Reader.Request(item->H, ResolvePlaceholderM(item->M, ChosenNote(), ChosenPart()), item->L);
}

void TXgMemoryPage::ReadNextRow()
{
    const int next = Reader.ReadState.ItemIndex + 1;
    // Stops after LastReadRow or when the next row no longer exists.
    if (next <= LastReadRow && ItemAt(next))
        RequestRow(next);
    else
        StopRead();
}

void TXgMemoryPage::OnReadValue(uint16_t value)
{
    const int row = Reader.ReadState.ItemIndex;
    XGMEMORY_ITEM* item = ItemAt(row);
    // A callback outside the value phase or for a vanished row ends the read.
    if (Reader.ReadState.Phase != phValues || !item) {
        StopRead();
        return;
    }
    // The value is kept as read, and only the PSR cell is rewritten.
    item->DeviceValue = value;
    UpdateCells(row, {colPsr});
    ShowReadValue(*item);
    ReadNextRow();
}

void TXgMemoryPage::OnReadTimeout()
{
    const int row = Reader.ReadState.ItemIndex;
    XGMEMORY_ITEM* item = ItemAt(row);
    if (Reader.ReadState.Phase != phValues || !item) {
        StopRead();
        return;
    }
    // A row that gives no answer is marked with no value and "-", and the read goes on with the
    // next row instead of stopping.
    item->DeviceValue = TYPE_PARAM::kNoValue;
    if (QTreeWidgetItem* cells = ListView1->topLevelItem(row))
        cells->setText(colPsr, "-");
    ShowReadValue(*item);
    ReadNextRow();
}

void TXgMemoryPage::ShowReadValue(const XGMEMORY_ITEM& item)
{
    // The item in the editor shows its new value, and F5 follows it.
    if (&item != ShownItem())
        return;
    const bool filling = Filling;
    Filling = true;
    EditParamValuePsr->setText(QString::fromStdString(XgMemoryFieldText(item, xfPsr)));
    Filling = filling;
    PopupMenuXgMemoryPopup();
}

void TXgMemoryPage::StopRead()
{
    Reader.Stop();
}

void TXgMemoryPage::pmCopyPSRtoDefaultClick()
{
    const XGMEMORY_ITEM* item = ShownItem();
    if (!item || item->DeviceValue == TYPE_PARAM::kNoValue)
        return;
    // Goes through the Def edit, so the value is clamped and the cells redrawn by
    // EditParamTypeChange like a typed one.
    const QString text = QString::number(item->DeviceValue);
    if (EditParamDef->text() == text)
        EditParamTypeChange(xfDef);  // the same text signals no change
    else
        EditParamDef->setText(text);
}
