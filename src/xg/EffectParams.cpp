/*
 * Runs the parameter panel of the effect definition editor. It holds two tabbed lists, one for the
 * host's selected type and one for the effect's common parameters, a field area for the selected
 * parameter, and context menus. Each row stores a raw pointer to its TYPE_PARAM, so every change
 * to a parameter list is followed by a refill of that list. Updating is raised while the code
 * itself fills lists or fields, so the change handlers write nothing back. Device values read from
 * the instrument are kept in shared tables, one per list and indexed by row. Field edits write
 * straight into the selected parameter and its row, then raise the host's Modified flag.
 */
#include "xg/EffectParams.h"
#include "xg/XgByteInput.h"
#include "model/HexFunc.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/Xg.h"
#include "services/XgTables.h"
#include "services/XgText.h"
#include "ui/DisplayText.h"
#include "ui/WindowSettings.h"
#include "xg/XgAsk.h"
#include "ui/DialogService.h"
#include "xg/EffectDeletes.h"
#include "xg/EffectEditorHost.h"
#include "xg/UFSelXgTable.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A dynamic property on each field's QLineEdit that holds its tag. TagOf reads it back to choose
// the member an edit changes.
constexpr const char* kTagProperty = "Tag";

// Draws a 16x16 tag: a five-point polygon pointing right, outlined in a darker shade of the
// colour, with a small white hole near its left end.
QIcon DrawTag(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(160));
    painter.setBrush(color);
    const QPointF tag[] = {{2, 5}, {9, 5}, {14, 8}, {9, 11}, {2, 11}};
    painter.drawPolygon(tag, 5);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(5, 8), 1.2, 1.2);
    return QIcon(pixmap);
}

int TagOf(const QObject* edit)
{
    // A widget without the property gives 0, because an invalid QVariant converts to 0.
    return edit->property(kTagProperty).toInt();
}

int UpperBoundOf(const TYPE_PARAM& param)
{
    // MSBLSB data spans the 14-bit range 0..16383; every other kind spans 0..127.
    return param.DataKind == "MSBLSB" ? 16383 : 127;
}

TYPE_PARAM* ParamOfItem(const QTreeWidgetItem* item)
{
    // AddRow stores the row's parameter pointer as a quintptr in column 0. A null item gives null.
    return item ? reinterpret_cast<TYPE_PARAM*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// The row the list treats as selected: the current one while it is
// selected, else the first selected; -1 when none.
int SelectedRowOf(const QTreeWidget* list)
{
    QTreeWidgetItem* current = list->currentItem();
    if (current && current->isSelected())
        return list->indexOfTopLevelItem(current);
    // With extended selection, a Ctrl-click can leave the current item unselected, so the first
    // selected row is used instead.
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->isSelected())
            return row;
    return -1;
}

// The table list preset to the named table; true after OK with the chosen
// table's name in name.

}  // namespace

QIcon ParamTagIcon(int number)
{
    // Both icons are drawn once, on the first call, and then shared. Numbers of 1 and above get
    // the amber tag; 0 and negative numbers get the green one.
    static const QIcon numbered = DrawTag(QColor(0xE0, 0xA0, 0x20));
    static const QIcon other = DrawTag(QColor(0x40, 0xB0, 0x40));
    return number >= 1 ? numbered : other;
}

int InsertParamCopies(TYPE_PARAM_LIST& target, const TYPE_PARAM_LIST& source, int at)
{
    // Copied first, so a list pasted into itself cannot grow while it is read.
    TYPE_PARAM_LIST copies;
    copies.Assign(source);
    for (int n = 0; n < copies.Count(); ++n) {
        // A negative `at` appends each copy. Otherwise each copy goes in at `at` and `at` moves
        // down one, so the copies keep their order. The return value is the row after the last
        // copy, or the negative `at` unchanged. Example: at 2 with three copies puts them in rows
        // 2, 3 and 4, and returns 5.
        if (at < 0) {
            target.Add()->Assign(*copies.Get(n));
        } else {
            target.Insert(at)->Assign(*copies.Get(n));
            ++at;
        }
    }
    return at;
}

TEffectParamPanel::TEffectParamPanel(QWidget* parent, TEffectEditorHost& host, DEVICE_VALUE_TABLES& deviceValues)
    : QWidget(parent), host_(host), deviceValues_(deviceValues)
{
    setObjectName("PanelParams");
    ResetDeviceValues();
    BuildControls();
    // The menus must follow the controls, because their F5 actions are added to ListView1 and
    // ListViewCommon and their popups connect to the lists and ComboBoxData.
    BuildMenus();
    FillDataKinds();
}

TEffectParamPanel::~TEffectParamPanel() = default;

void TEffectParamPanel::ShowTypeParams(XGEFFECT_TYPE*)
{
    // The type click forgets every value read; only the type list is
    // refilled, the common one shows its values until it is refilled.
    ResetDeviceValues();
    // The rows come from the host's selected type, so the host must select it before this call.
    FillTypeParams();
    // The fields are cleared last, because no row is selected in the refilled list.
    ClearParamFields();
}

void TEffectParamPanel::ClearTypeParams()
{
    const bool wasUpdating = Updating;
    Updating = true;
    // Forgotten together with the cleared rows, so that a new item allocated at the same address
    // still counts as a change in ListView1Change.
    lastTypeRow_ = nullptr;
    ListView1->clear();
    Updating = wasUpdating;
}

QTreeView* TEffectParamPanel::TypeParamList()
{
    return ListView1;
}

QTreeView* TEffectParamPanel::CommonParamList()
{
    return ListViewCommon;
}

QTreeWidget* TEffectParamPanel::NewList(const char* name)
{
    // Both lists get the same columns, widths and behaviour. Cells are never edited in place; all
    // editing goes through the field area.
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    list->setColumnCount(colCount);
    list->setHeaderLabels({"", "Adr", "Name", "Data", "Unit", "Min", "Max", "Def", "Add", "Div", "Mul", "XG Device"});
    const int widths[colCount] = {48, 80, 160, 110, 70, 48, 48, 48, 48, 48, 48, 66};
    for (int c = 0; c < colCount; ++c) {
        list->setColumnWidth(c, widths[c]);
        if (c != colName && c != colData)
            list->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setAllColumnsShowFocus(true);
    filtered_.Watch(list);
    return list;
}

QLineEdit* TEffectParamPanel::AddField(QGridLayout* grid, int row, int column, int tag, const std::string& label,
                                      const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    // AddField puts the label in `row` and the edit in `row + 1`. Every text change runs
    // EditParamChange with this edit, and the edit's tag chooses the member it changes.
    edit->setProperty(kTagProperty, tag);
    // Numbers and address bytes are short: their fields stay narrow, so the
    // parameter lists keep the width.
    if (tag != tagName && tag != tagUnit)
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance("-000000") + 12);
    grid->addWidget(new QLabel(QString::fromStdString(label)), row, column);
    grid->addWidget(edit, row + 1, column);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditParamChange(edit); });
    return edit;
}

void TEffectParamPanel::BuildControls()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");
    ListView1 = NewList("ListView1");
    ListViewCommon = NewList("ListViewCommon");
    // Each tab sheet is the list itself, with no wrapper widget.
    TabSheetTypeParams = ListView1;
    TabSheetCommonParams = ListViewCommon;
    PageControl1->addTab(ListView1, QString::fromStdString(LangText(665, "Type parameters")));
    PageControl1->addTab(ListViewCommon, QString::fromStdString(LangText(687, "Common effect parameters")));
    PageControl1->setCurrentIndex(0);
    layout->addWidget(PageControl1, 1);

    PanelParamData = new QWidget;
    PanelParamData->setObjectName("PanelParamData");
    auto* grid = new QGridLayout(PanelParamData);
    EditParamName = AddField(grid, 0, 0, tagName, LangText(657, "Name"), "EditParamName");
    grid->addWidget(EditParamName, 1, 0, 1, 3);
    EditParamNumber = AddField(grid, 2, 0, tagNumber, LangText(666, "Number"), "EditParamNumber");
    grid->addWidget(new QLabel(QString::fromStdString(LangText(625, "XG address"))), 2, 1, 1, 2);
    EditParaXgAdrH = AddField(grid, 2, 1, tagH, "", "EditParaXgAdrH");
    EditParaXgAdrM = AddField(grid, 2, 2, tagM, "", "EditParaXgAdrM");
    EditParaXgAdrL = AddField(grid, 2, 3, tagL, "", "EditParaXgAdrL");
    for (QLineEdit* edit : {EditParaXgAdrH, EditParaXgAdrM, EditParaXgAdrL}) {
        // Each address byte has at most two characters, matching the Hex2 text that
        // ShowAddressFields writes.
        edit->setMaxLength(2);
        AcceptOnlyXgBytes(*edit);
    }
    grid->addWidget(new QLabel(QString::fromStdString(LangText(630, "Data"))), 4, 0);
    ComboBoxData = new QComboBox;
    ComboBoxData->setObjectName("ComboBoxData");
    ComboBoxData->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(ComboBoxData, 5, 0, 1, 3);
    connect(ComboBoxData, &QComboBox::activated, this, [this] { ComboBoxDataClick(); });
    EditParamUnit = AddField(grid, 6, 0, tagUnit, LangText(667, "Unit"), "EditParamUnit");
    EditParamMin = AddField(grid, 8, 0, tagMin, LangText(627, "Minimum"), "EditParamMin");
    EditParamMax = AddField(grid, 8, 1, tagMax, LangText(628, "Maximum"), "EditParamMax");
    EditParamDef = AddField(grid, 8, 2, tagDef, LangText(629, "Default"), "EditParamDef");
    EditParamAdd = AddField(grid, 10, 0, tagAdd, LangText(668, "Add"), "EditParamAdd");
    EditParamDiv = AddField(grid, 10, 1, tagDiv, LangText(669, "Div"), "EditParamDiv");
    EditParamMul = AddField(grid, 10, 2, tagMul, LangText(670, "Mul"), "EditParamMul");
    for (QLineEdit* edit : {EditParamNumber, EditParamMin, EditParamMax, EditParamDef, EditParamAdd, EditParamDiv,
                            EditParamMul})
        AcceptOnlyDecimalNumbers(*edit);
    GroupBoxRepresentation = new QGroupBox(QString::fromStdString(LangText(671, "Parameter representation")));
    GroupBoxRepresentation->setObjectName("GroupBoxRepresentation");
    auto* groupLayout = new QVBoxLayout(GroupBoxRepresentation);
    LabelParameterRepresentation = new QLabel;
    LabelParameterRepresentation->setObjectName("LabelParameterRepresentation");
    groupLayout->addWidget(LabelParameterRepresentation);
    grid->addWidget(GroupBoxRepresentation, 12, 0, 1, 4);
    // The stretch below the representation group keeps the fields packed at the top.
    grid->setRowStretch(13, 1);
    // The fields scroll when the types panel above takes most of the height.
    auto* scroll = new QScrollArea;
    scroll->setObjectName("ScrollParamData");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(PanelParamData);
    // The minimum width leaves room for the fields plus a vertical scroll bar, because horizontal
    // scrolling is turned off.
    scroll->setMinimumWidth(PanelParamData->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    layout->addWidget(scroll);

    // A click and a move of the current row both lead to the same show. The change handlers skip a
    // repeat for the same row (see ListView1Change).
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1Click(); });
    connect(ListViewCommon, &QTreeWidget::itemClicked, this, [this] { ListViewCommonClick(); });
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { ListView1Change(); });
    // The menus' items, and with them F5, follow the selection.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { PopupFor(plType); });
    connect(ListViewCommon, &QTreeWidget::itemSelectionChanged, this, [this] { PopupFor(plCommon); });
    connect(ListViewCommon, &QTreeWidget::currentItemChanged, this, [this] { ListViewCommonChange(); });
}

void TEffectParamPanel::BuildMenus()
{
    auto text = [](int number, const char* english) { return QString::fromStdString(LangText(number, english)); };
    PopupMenuParams = new QMenu(this);
    pmParamNew = PopupMenuParams->addAction(text(661, "Create"), this, [this] { pmParamNewClick(); });
    pmParamDelete = PopupMenuParams->addAction(text(663, "Delete"), this, [this] { pmParamDeleteClick(); });
    pmCopy = PopupMenuParams->addAction(text(672, "Copy selected"), this, [this] { pmCopyClick(); });
    pmPaste = PopupMenuParams->addAction(text(18, "Paste"), this, [this] { pmPasteClick(); });
    pmSelAll = PopupMenuParams->addAction(text(199, "Select all"), this, [this] { pmSelAllClick(); });
    PopupMenuParams->addSeparator();
    // The action's tick is the setting; it toggles by itself.
    pmAutoAddres = PopupMenuParams->addAction(text(673, "Auto XG address"));
    pmAutoAddres->setCheckable(true);
    pmCopyXGadr = PopupMenuParams->addAction(text(674, "Copy all XG addresses"), this, [this] { pmCopyXGadrClick(); });
    // Ctrl-G appears only in the item's text. The key itself is handled in ListView1Key.
    pmPasteXGadr = PopupMenuParams->addAction(text(675, "Paste all XG addresses   Ctrl-G"), this,
                                              [this] { pmPasteXGadrClick(); });
    PopupMenuParams->addSeparator();
    pmCopyPSRtoDefault = PopupMenuParams->addAction(text(642, "Copy PSR to Default"), this,
                                                    [this] { pmCopyPSRtoDefaultClick(); });

    PopupMenuCommon = new QMenu(this);
    pmParamNewCommon = PopupMenuCommon->addAction(text(661, "Create"), this, [this] { pmParamNewCommonClick(); });
    pmDelCommon = PopupMenuCommon->addAction(text(663, "Delete"), this, [this] { pmDelCommonClick(); });
    pmCopyCommon = PopupMenuCommon->addAction(text(672, "Copy selected"), this, [this] { pmCopyCommonClick(); });
    pmPasteCommon = PopupMenuCommon->addAction(text(18, "Paste"), this, [this] { pmPasteCommonClick(); });
    pmSelAllCommon = PopupMenuCommon->addAction(text(199, "Select all"), this, [this] { pmSelAllCommonClick(); });
    PopupMenuCommon->addSeparator();
    pmCopyPSRtoDefaultCommon = PopupMenuCommon->addAction(text(642, "Copy PSR to Default"), this,
                                                          [this] { pmCopyPSRtoDefaultCommonClick(); });

    // F5 sits on both lists: each list owns its item with a shortcut that
    // only acts while that list has the focus, so the key is never ambiguous.
    pmCopyPSRtoDefault->setShortcut(QKeySequence(Qt::Key_F5));
    pmCopyPSRtoDefault->setShortcutContext(Qt::WidgetShortcut);
    ListView1->addAction(pmCopyPSRtoDefault);
    pmCopyPSRtoDefaultCommon->setShortcut(QKeySequence(Qt::Key_F5));
    pmCopyPSRtoDefaultCommon->setShortcutContext(Qt::WidgetShortcut);
    ListViewCommon->addAction(pmCopyPSRtoDefaultCommon);

    PopupMenuData = new QMenu(this);
    pmSelTable = PopupMenuData->addAction(text(682, "Select table") + " ...", this, [this] { pmSelTableClick(); });

    // The items are enabled for the current selection just before the menu opens.
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuParamsPopup();
        PopupMenuParams->popup(ListView1->viewport()->mapToGlobal(at));
    });
    connect(ListViewCommon, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuCommonPopup();
        PopupMenuCommon->popup(ListViewCommon->viewport()->mapToGlobal(at));
    });
    connect(ComboBoxData, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuData->popup(ComboBoxData->mapToGlobal(at)); });
}

void TEffectParamPanel::FillDataKinds()
{
    const QString current = ComboBoxData->currentText();
    const bool wasUpdating = Updating;
    Updating = true;
    ComboBoxData->clear();
    for (const std::string& kind : XgTables.DataKinds())
        ComboBoxData->addItem(QString::fromStdString(kind));
    // The earlier choice is kept by its exact text across the refill. If that kind is gone,
    // findText gives -1 and nothing is selected.
    ComboBoxData->setCurrentIndex(ComboBoxData->findText(current, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    Updating = wasUpdating;
}

void TEffectParamPanel::SetEffect(XGEFFECT* effect)
{
    Effect = effect;
    // Device values are cleared before the refill, because they belong to the rows of the previous
    // effect.
    ResetDeviceValues();
    ClearParamFields();
    FillTypeParams();
    FillCommonParams();
}

// ------------------------------------------------------------ lists

TYPE_PARAM_LIST* TEffectParamPanel::TypeParams() const
{
    // Null without an effect. Otherwise it is whatever GetTypeParams gives for the host's
    // selection, which may be -1.
    return Effect ? Effect->GetTypeParams(host_.SelectedType()) : nullptr;
}

TYPE_PARAM_LIST* TEffectParamPanel::ParamsOf(ParamList list) const
{
    if (list == plCommon)
        return Effect ? &Effect->CommonParams : nullptr;
    return TypeParams();
}

std::string TEffectParamPanel::DeviceText(const TYPE_PARAM& param, uint16_t value)
{
    return param.ReadBackText(value, true);
}

void TEffectParamPanel::WriteRow(QTreeWidgetItem* item, const TYPE_PARAM& param)
{
    // Writes every column except XG Device. Only AddRow and the device value methods set that
    // column, so a field edit keeps the value read.
    item->setText(colNumber, QString::fromStdString(param.NumberText()));
    item->setIcon(colNumber, ParamTagIcon(param.Number));
    item->setText(colAdr, QString::fromStdString(param.AddressText()));
    item->setText(colName, DisplayText(param.Name));
    item->setText(colData, DisplayText(param.DataKind));
    item->setText(colUnit, DisplayText(param.Unit));
    item->setText(colMin, QString::number(param.Min));
    item->setText(colMax, QString::number(param.Max));
    item->setText(colDef, QString::number(param.Def));
    item->setText(colAdd, QString::number(param.Add));
    item->setText(colDiv, QString::number(param.Div));
    item->setText(colMul, QString::number(param.Mul));
}

void TEffectParamPanel::AddRow(QTreeWidget* list, TYPE_PARAM* param, uint16_t deviceValue)
{
    auto* item = new QTreeWidgetItem;
    // The row keeps a raw pointer to the parameter. The pointer stays valid only until that
    // parameter list changes, which is why every create, delete or paste refills the list.
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(param)));
    for (int c = 0; c < colCount; ++c)
        if (c != colName && c != colData)
            item->setTextAlignment(c, Qt::AlignCenter);
    WriteRow(item, *param);
    item->setText(colDevice, QString::fromStdString(DeviceText(*param, deviceValue)));
    list->addTopLevelItem(item);
}

void TEffectParamPanel::FillRows(ParamList list)
{
    QTreeWidget* view = ListOf(list);
    const bool wasUpdating = Updating;
    Updating = true;
    (list == plCommon ? lastCommonRow_ : lastTypeRow_) = nullptr;
    // The remembered current row was dropped before clear() deletes the items. With no parameter
    // list, the view stays empty. Each row's device cell is taken from the table slot at the same
    // index.
    view->clear();
    if (TYPE_PARAM_LIST* params = ParamsOf(list))
        for (int row = 0; row < params->Count(); ++row)
            AddRow(view, params->Get(row), DeviceValue(list, row));
    Updating = wasUpdating;
}

void TEffectParamPanel::FillTypeParams()
{
    FillRows(plType);
}

void TEffectParamPanel::FillCommonParams()
{
    // The common values are forgotten on every refill, because rows may have moved. The type table
    // is left as it is here.
    deviceValues_[plCommon].fill(TYPE_PARAM::kNoValue);
    FillRows(plCommon);
}

void TEffectParamPanel::ResetDeviceValues()
{
    for (auto& table : deviceValues_)
        table.fill(TYPE_PARAM::kNoValue);
}

void TEffectParamPanel::ClearParamFields()
{
    const bool wasUpdating = Updating;
    // While Updating is set, each textChanged caused by the clears returns early in
    // EditParamChange, so no parameter is written.
    Updating = true;
    for (QLineEdit* edit : {EditParamName, EditParamNumber, EditParaXgAdrH, EditParaXgAdrM, EditParaXgAdrL,
                            EditParamUnit, EditParamMin, EditParamMax, EditParamDef, EditParamAdd, EditParamDiv,
                            EditParamMul})
        edit->clear();
    ComboBoxData->setCurrentIndex(-1);
    LabelParameterRepresentation->clear();
    Updating = wasUpdating;
}

int TEffectParamPanel::SelectedTypeParam() const
{
    return SelectedRowOf(ListView1);
}

int TEffectParamPanel::SelectedCommonParam() const
{
    return SelectedRowOf(ListViewCommon);
}

bool TEffectParamPanel::IsCommonPage() const
{
    // Tab 1 is the common list, in the order BuildControls adds the tabs.
    return PageControl1->currentIndex() == 1;
}

void TEffectParamPanel::SetCommonPage(bool common)
{
    PageControl1->setCurrentIndex(common ? 1 : 0);
}

TYPE_PARAM* TEffectParamPanel::RowParam(ParamList list, int row) const
{
    // The bounds come from the rows shown, not from the list's Count, because the two can differ
    // until the next refill.
    if (row < 0 || row >= ListOf(list)->topLevelItemCount())
        return nullptr;
    return ParamOfItem(ListOf(list)->topLevelItem(row));
}

int TEffectParamPanel::RowCount(ParamList list) const
{
    return ListOf(list)->topLevelItemCount();
}

void TEffectParamPanel::SelectRow(ParamList list, int row)
{
    QTreeWidget* view = ListOf(list);
    view->clearSelection();
    // A negative row leaves no current item and no selection.
    QTreeWidgetItem* item = row >= 0 ? view->topLevelItem(row) : nullptr;
    view->setCurrentItem(item);
    if (item)
        item->setSelected(true);
}

uint16_t TEffectParamPanel::DeviceValue(ParamList list, int row) const
{
    // Rows at or past kTableSize have no slot and read as kNoValue.
    if (row < 0 || row >= kTableSize)
        return TYPE_PARAM::kNoValue;
    // The ParamList value indexes the device value tables directly.
    return deviceValues_[size_t(list)][size_t(row)];
}

void TEffectParamPanel::SetDeviceValue(ParamList list, int row, uint16_t value)
{
    if (row >= 0 && row < kTableSize)
        deviceValues_[size_t(list)][size_t(row)] = value;
}

void TEffectParamPanel::StoreDeviceValue(ParamList list, int row, uint16_t value)
{
    // A row past the table keeps no value, so it shows none either.
    if (row < 0 || row >= kTableSize)
        return;
    SetDeviceValue(list, row, value);
    QTreeWidgetItem* item = ListOf(list)->topLevelItem(row);
    const TYPE_PARAM* param = RowParam(list, row);
    if (!item || !param)
        return;
    // A cleared value shows "-", while RefreshDeviceCell leaves a cell with no value as it is.
    const std::string text = value == TYPE_PARAM::kNoValue ? "-" : DeviceText(*param, value);
    item->setText(colDevice, QString::fromStdString(text));
    PopupFor(list);  // F5 follows the value read
}

void TEffectParamPanel::RefreshDeviceCell(ParamList list, int row)
{
    // Renders the value read again after min, max or default changed, so ReadBackText sees the
    // changed parameter. A slot with no value keeps whatever the cell already shows.
    const uint16_t value = DeviceValue(list, row);
    QTreeWidgetItem* item = ListOf(list)->topLevelItem(row);
    const TYPE_PARAM* param = RowParam(list, row);
    if (value != TYPE_PARAM::kNoValue && item && param)
        item->setText(colDevice, QString::fromStdString(DeviceText(*param, value)));
}

// ------------------------------------------------------------ selection and fields

void TEffectParamPanel::ShowParam(ParamList list)
{
    // The fields are cleared before any early return, so nothing of the previous parameter stays
    // on screen.
    ClearParamFields();
    const int row = list == plCommon ? SelectedCommonParam() : SelectedTypeParam();
    // With no type selected, the rows of the type list belong to no current type, so no fields are
    // filled.
    if (list == plType && host_.SelectedType() < 0)
        return;
    TYPE_PARAM* param = RowParam(list, row);
    if (!param)
        return;
    // Updating is set while the fields are written, so no setText writes back through
    // EditParamChange.
    Updating = true;
    EditParamName->setText(DisplayText(param->Name));
    EditParamNumber->setText(QString::number(param->Number));
    ShowAddressFields(*param);
    ComboBoxData->setCurrentIndex(
        ComboBoxData->findText(QString::fromStdString(param->DataKind), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    EditParamUnit->setText(DisplayText(param->Unit));
    EditParamMin->setText(QString::number(param->Min));
    EditParamMax->setText(QString::number(param->Max));
    EditParamDef->setText(QString::number(param->Def));
    EditParamAdd->setText(QString::number(param->Add));
    EditParamDiv->setText(QString::number(param->Div));
    EditParamMul->setText(QString::number(param->Mul));
    LabelParameterRepresentation->setText(DisplayText(DefaultValueText(*param)));
    Updating = false;
}

void TEffectParamPanel::ShowAddressFields(const TYPE_PARAM& param)
{
    EditParaXgAdrH->setText(QString::fromStdString(xgtext::Hex2(param.H)));
    EditParaXgAdrM->setText(QString::fromStdString(xgtext::Hex2(param.M)));
    EditParaXgAdrL->setText(QString::fromStdString(xgtext::Hex2(param.L)));
}

void TEffectParamPanel::ListView1Click()
{
    ShowParam(plType);
}

void TEffectParamPanel::ListViewCommonClick()
{
    ShowParam(plCommon);
}

void TEffectParamPanel::ListView1Change()
{
    // Only a real move of the current row is shown. A repeat for the same item, or a change made
    // while Updating is set, is ignored.
    if (Updating || ListView1->currentItem() == lastTypeRow_)
        return;
    lastTypeRow_ = ListView1->currentItem();
    ListView1Click();
}

void TEffectParamPanel::ListViewCommonChange()
{
    if (Updating || ListViewCommon->currentItem() == lastCommonRow_)
        return;
    lastCommonRow_ = ListViewCommon->currentItem();
    ListViewCommonClick();
}

TYPE_PARAM* TEffectParamPanel::ActiveParam(int* row) const
{
    const ParamList list = ActiveList();
    if (list == plType && host_.SelectedType() < 0)
        return nullptr;
    // row receives the selected row whenever the list is usable, even when RowParam then gives
    // null.
    const int selected = list == plCommon ? SelectedCommonParam() : SelectedTypeParam();
    if (row)
        *row = selected;
    return RowParam(list, selected);
}

void TEffectParamPanel::EditParamChange(QLineEdit* edit)
{
    if (Updating || !edit)
        return;
    int row = -1;
    TYPE_PARAM* param = ActiveParam(&row);
    if (!param)
        return;
    QTreeWidgetItem* item = ActiveList() == plCommon ? ListViewCommon->topLevelItem(row) : ListView1->topLevelItem(row);
    ApplyField(*param, TagOf(edit), edit->text().toStdString(), item, row);
    // Set from the stored parameter even when the field was refused, so the label always matches
    // what is kept.
    LabelParameterRepresentation->setText(QString::fromStdString(DefaultValueText(*param)));
}

bool TEffectParamPanel::ApplyAddressByte(TYPE_PARAM& param, int tag, const std::string& text, QTreeWidgetItem* item)
{
    // A byte above 7F could never be sent: refused, the parameter keeps its own.
    const std::optional<uint8_t> value = XgByteOfText(text);
    // The tag chooses H or M; any other tag falls through to L, so only the three address tags may
    // reach here.
    uint8_t& byte = tag == tagH ? param.H : tag == tagM ? param.M : param.L;
    // An unchanged byte also returns false, so ApplyField neither rewrites the row nor raises
    // Modified.
    if (!value || byte == *value)
        return false;
    byte = *value;
    item->setText(colAdr, QString::fromStdString(param.AddressText()));
    return true;
}

void TEffectParamPanel::ApplyField(TYPE_PARAM& param, int tag, const std::string& text, QTreeWidgetItem* item,
                                  int row)
{
    // A number field's text that is no number as typed ("12x", a sign
    // alone) would be stored as another number: it stores nothing.
    const bool numberField = tag != tagName && tag != tagUnit && tag != tagH && tag != tagM && tag != tagL;
    if (numberField && !NumberTextReadsAsTyped(text, false))
        return;
    const int v = TextToInt(text);
    const ParamList list = ActiveList();
    switch (tag) {
    case tagName:
        param.Name = StoredTextBytes(QString::fromStdString(text), param.Name);
        break;
    case tagUnit:
        param.Unit = StoredTextBytes(QString::fromStdString(text), param.Unit);
        break;
    case tagMin:
        // Min is clamped to 0..bound and Max to 1..bound, where bound is 127, or 16383 for MSBLSB.
        // Example: 200 typed as the Max of a one-byte parameter stores 127, while the field still
        // shows 200.
        param.Min = std::clamp(v, 0, UpperBoundOf(param));
        RefreshDeviceCell(list, row);
        break;
    case tagMax:
        param.Max = std::clamp(v, 1, UpperBoundOf(param));
        RefreshDeviceCell(list, row);
        break;
    case tagDef:
        // Min first, then max: with min above max the default is max.
        param.Def = std::min(std::max(v, param.Min), param.Max);
        RefreshDeviceCell(list, row);
        break;
    case tagAdd:
        // Add is clamped to -127..127; Div and Mul to 1..100, so Div is never zero.
        param.Add = std::clamp(v, -127, 127);
        break;
    case tagDiv:
        param.Div = std::clamp(v, 1, 100);
        break;
    case tagMul:
        param.Mul = std::clamp(v, 1, 100);
        break;
    case tagNumber:
        // The number is clamped to -31..31. With Auto XG address on, a type parameter's address
        // follows from the new number. The byte fields are refreshed with Updating set, so their
        // text changes do not feed back through ApplyAddressByte.
        param.Number = std::clamp(v, -31, 31);
        if (list == plType && AutoAddress(host_.SelectedType(), row)) {
            item->setText(colAdr, QString::fromStdString(param.AddressText()));
            Updating = true;
            ShowAddressFields(param);
            Updating = false;
        }
        break;
    case tagH:
    case tagM:
    case tagL:
        // A refused or unchanged byte leaves both the row and Modified untouched.
        if (!ApplyAddressByte(param, tag, text, item))
            return;
        break;
    default:
        return;
    }
    // Every accepted field rewrites the whole row and raises the host's Modified flag.
    WriteRow(item, param);
    host_.SetModified();
}

void TEffectParamPanel::SetDataKind(TYPE_PARAM& param, const std::string& kind, QTreeWidgetItem* item)
{
    param.DataKind = kind;
    // A table kind also takes its unit, min and max from XgTables. A negative first or last index
    // falls back to 0 or 127.
    if (param.IsTable()) {
        param.Unit = XgTables.GetUnit(kind);
        const int first = XgTables.FirstIndex(kind);
        const int last = XgTables.LastIndex(kind);
        param.Min = first < 0 ? 0 : first;
        param.Max = last < 0 ? 127 : last;
    }
    if (item)
        WriteRow(item, param);
    host_.SetModified();
    LabelParameterRepresentation->setText(QString::fromStdString(DefaultValueText(param)));
}

void TEffectParamPanel::ComboBoxDataClick()
{
    if (Updating)
        return;
    int row = -1;
    TYPE_PARAM* param = ActiveParam(&row);
    if (!param)
        return;
    const std::string kind = ComboBoxData->currentText().toStdString();
    // Choosing the kind the parameter already has changes nothing and does not raise Modified.
    if (kind == param->DataKind)
        return;
    SetDataKind(*param, kind, ListOf(ActiveList())->topLevelItem(row));
}

void TEffectParamPanel::pmSelTableClick()
{
    std::string name;
    // Cancel, or OK with no name, changes nothing.
    if (!ChooseXgTable(window(), ComboBoxData->currentText().toStdString(), name) || name.empty())
        return;
    // The table dialog may have created, deleted or restored tables: the
    // choice is filled again and the chosen table found by its name.
    FillDataKinds();
    const int index = ComboBoxData->findText(QString::fromStdString(name), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        return;
    ComboBoxData->setFocus();
    // The index is set while Updating is set, and then ComboBoxDataClick is called directly, so
    // the chosen kind is applied once through the usual path.
    Updating = true;
    ComboBoxData->setCurrentIndex(index);
    Updating = false;
    ComboBoxDataClick();
}

// ------------------------------------------------------------ commands

void TEffectParamPanel::RefillAndSelect(ParamList list, int row)
{
    // For the type list, the host's TypeClick does the refill, which also forgets both device
    // tables. The common list is refilled here.
    if (list == plType)
        host_.TypeClick();
    else
        FillCommonParams();
    // The row is selected after the refill, because the refill deleted the old items.
    SelectRow(list, row);
    ShowParam(list);
}

void TEffectParamPanel::CreateParam(ParamList list)
{
    TYPE_PARAM_LIST* params = ParamsOf(list);
    if (!params)
        return;
    const int a = list == plCommon ? SelectedCommonParam() : SelectedTypeParam();
    params->Insert(a)->InitNew();
    // The new parameter takes the selected row and pushes that row down one. With no row selected
    // (a is -1), the last row is selected afterwards.
    RefillAndSelect(list, a >= 0 ? a : params->Count() - 1);
    host_.SetModified();
}

void TEffectParamPanel::pmParamNewClick()
{
    // Acts only while its own tab is shown, so a menu item cannot create a parameter in the hidden
    // list.
    if (!IsCommonPage())
        CreateParam(plType);
}

void TEffectParamPanel::pmParamNewCommonClick()
{
    if (IsCommonPage())
        CreateParam(plCommon);
}

void TEffectParamPanel::DeleteParams(ParamList list)
{
    QTreeWidget* view = ListOf(list);
    const int a = SelectedRowOf(view);
    TYPE_PARAM_LIST* params = ParamsOf(list);
    // With no selected row, no parameter list, or a refused question, nothing changes.
    if (a < 0 || !params || !AskDelete(window()))
        return;
    std::vector<int> rows;
    // Only rows inside both the view and the list are collected, so rows beyond a list that has
    // shrunk are never passed on.
    for (int row = 0; row < view->topLevelItemCount() && row < params->Count(); ++row)
        if (view->topLevelItem(row)->isSelected())
            rows.push_back(row);
    if (rows.empty())
        return;
    // DeleteEffectParams refills the effect's frame. This panel's list is refilled right after,
    // because its rows still point at deleted parameters.
    DeleteEffectParams(*Effect, *params, rows);
    if (list == plType)
        host_.TypeClick();
    else
        FillCommonParams();
    // The row now at a, the old current row's place, is selected. When the delete reached the end
    // and nothing is left there, no row is selected.
    if (a < RowCount(list)) {
        SelectRow(list, a);
        ShowParam(list);
    }
    host_.SetModified();
}

void TEffectParamPanel::pmParamDeleteClick()
{
    DeleteParams(plType);
}

void TEffectParamPanel::pmDelCommonClick()
{
    DeleteParams(plCommon);
}

void TEffectParamPanel::CopyParams(ParamList list)
{
    QTreeWidget* view = ListOf(list);
    // The clipboard is emptied even when nothing is selected, which then turns Paste off in
    // PopupFor.
    ParamClipboard.Clear();
    for (int row = 0; row < view->topLevelItemCount(); ++row)
        if (view->topLevelItem(row)->isSelected())
            if (const TYPE_PARAM* param = RowParam(list, row))
                ParamClipboard.Add()->Assign(*param);
}

void TEffectParamPanel::pmCopyClick()
{
    CopyParams(plType);
}

void TEffectParamPanel::pmCopyCommonClick()
{
    CopyParams(plCommon);
}

void TEffectParamPanel::PasteParams(ParamList list)
{
    TYPE_PARAM_LIST* params = ParamsOf(list);
    if (!params || ParamClipboard.Count() == 0)
        return;
    // Copies go in above the selected row, or at the end when none is selected. Example: selected
    // row 2 and three copies give copies in rows 2..4, and row 5 (the old row 2) is selected;
    // appended copies select the last row.
    const int i = InsertParamCopies(*params, ParamClipboard, SelectedRowOf(ListOf(list)));
    RefillAndSelect(list, i >= 0 ? i : params->Count() - 1);
    host_.SetModified();
}

void TEffectParamPanel::pmPasteClick()
{
    if (!IsCommonPage())
        PasteParams(plType);
}

void TEffectParamPanel::pmPasteCommonClick()
{
    if (IsCommonPage())
        PasteParams(plCommon);
}

void TEffectParamPanel::pmSelAllClick()
{
    ListView1->selectAll();
}

void TEffectParamPanel::pmSelAllCommonClick()
{
    ListViewCommon->selectAll();
}

void TEffectParamPanel::PopupFor(ParamList list)
{
    QTreeWidget* view = ListOf(list);
    const int row = SelectedRowOf(view);
    const TYPE_PARAM* param = RowParam(list, row);
    const uint16_t value = DeviceValue(list, row);
    // F5 is enabled only when a read value exists and differs from Def. Example: Def 64 with a
    // read value of 64 leaves it off.
    const bool deviceDiffers = param && value != TYPE_PARAM::kNoValue && int(value) != param->Def;
    const bool hasSelection = !view->selectedItems().isEmpty();
    (list == plType ? pmParamDelete : pmDelCommon)->setEnabled(row >= 0);
    (list == plType ? pmCopy : pmCopyCommon)->setEnabled(hasSelection);
    (list == plType ? pmPaste : pmPasteCommon)->setEnabled(ParamClipboard.Count() > 0);
    (list == plType ? pmCopyPSRtoDefault : pmCopyPSRtoDefaultCommon)->setEnabled(deviceDiffers);
    if (list == plType) {
        // The address items exist only in the type menu. Paste needs a filled first clipboard
        // entry, because the paste loop stops at the first empty entry.
        pmCopyXGadr->setEnabled(view->topLevelItemCount() > 0);
        pmPasteXGadr->setEnabled(!AddressClipboard[0].IsEmpty());
    }
}

void TEffectParamPanel::PopupMenuParamsPopup()
{
    PopupFor(plType);
}

void TEffectParamPanel::PopupMenuCommonPopup()
{
    PopupFor(plCommon);
}

void TEffectParamPanel::pmCopyXGadrClick()
{
    // The clipboard is emptied first, so the entries past a shorter list stay empty and end the
    // paste loop.
    AddressClipboard.fill(XG_ADDRESS_ENTRY());
    const TYPE_PARAM_LIST* params = TypeParams();
    if (!params)
        return;
    // The clipboard holds the first 128 parameters of a longer type.
    const int count = std::min(params->Count(), kTableSize);
    for (int k = 0; k < count; ++k) {
        const TYPE_PARAM& param = *params->Get(k);
        AddressClipboard[size_t(k)] = {param.Number, param.H, param.M, param.L};
    }
}

void TEffectParamPanel::pmPasteXGadrClick()
{
    TYPE_PARAM_LIST* params = TypeParams();
    if (!params)
        return;
    bool given = false;
    for (int n = 0; n < params->Count(); ++n) {
        TYPE_PARAM& param = *params->Get(n);
        // For each parameter, the clipboard is scanned up to its first empty entry. Every entry
        // with the same number overwrites the address, so of two entries with one number the later
        // one wins.
        for (const XG_ADDRESS_ENTRY& entry : AddressClipboard) {
            if (entry.IsEmpty())
                break;
            if (entry.Number != param.Number)
                continue;
            param.H = entry.H;
            param.M = entry.M;
            param.L = entry.L;
            given = true;
        }
    }
    // When no number matched, there is no refill and no Modified.
    if (!given)
        return;
    // The selection is kept by row number across the refill.
    const int row = SelectedTypeParam();
    FillTypeParams();
    SelectRow(plType, row);
    ShowParam(plType);
    host_.SetModified();
}

bool TEffectParamPanel::AutoAddress(int typeIndex, int row)
{
    // Returns true when the setting is on and the number is in range, even when the address stays
    // unchanged. A false result keeps ApplyField from rewriting the address shown.
    if (!pmAutoAddres->isChecked() || !Effect || typeIndex < 0 || row < 0)
        return false;
    TYPE_PARAM* param = Effect->GetTypeParam(typeIndex, row);
    if (!param)
        return false;
    XGEFFECT::ADDRESS_TABLE tableA;
    XGEFFECT::ADDRESS_TABLE tableB;
    // Both tables are built anew on every call.
    Effect->BuildSharedAddressTables(tableA, tableB);
    const int n = param->Number;
    if (n > 31 || n < -31)
        return false;
    // A non-negative number reads tableA; a negative one reads tableB at its absolute value.
    // Example: -3 reads tableB[3].
    const uint8_t* entry = n >= 0 ? tableA[n] : tableB[-n];
    // An entry with all three bytes zero gives no address, so the parameter keeps its own, but
    // true is still returned.
    if (entry[0] == 0 && entry[1] == 0 && entry[2] == 0)
        return true;
    if (param->H != entry[0] || param->M != entry[1] || param->L != entry[2]) {
        param->H = entry[0];
        param->M = entry[1];
        param->L = entry[2];
        host_.SetModified();
    }
    return true;
}

void TEffectParamPanel::CopyDeviceToDefault(ParamList list)
{
    // Acts only for the list on the shown tab, because the default field edits the active list's
    // parameter.
    if (ActiveList() != list)
        return;
    const int row = SelectedRowOf(ListOf(list));
    const uint16_t value = DeviceValue(list, row);
    if (row < 0 || value == TYPE_PARAM::kNoValue || !RowParam(list, row))
        return;
    // Writing the field goes through EditParamChange and the tagDef clamp, so the value is stored,
    // clamped and marked modified as if it had been typed.
    EditParamDef->setText(QString::number(value));
}

void TEffectParamPanel::pmCopyPSRtoDefaultClick()
{
    CopyDeviceToDefault(plType);
}

void TEffectParamPanel::pmCopyPSRtoDefaultCommonClick()
{
    CopyDeviceToDefault(plCommon);
}

bool TEffectParamPanel::ListView1Key(int key, Qt::KeyboardModifiers modifiers)
{
    PopupFor(plType);  // the keys follow the menu's items as they stand now
    // The Ctrl keys that stand for menu items follow the items' enabled state. Ctrl+A always
    // selects all. Any other Ctrl key passes on to the list.
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_A:
            pmSelAllClick();
            return true;
        case Qt::Key_C:
            if (pmCopy->isEnabled())
                pmCopyClick();
            return true;
        case Qt::Key_G:
            if (pmPasteXGadr->isEnabled())
                pmPasteXGadrClick();
            return true;
        case Qt::Key_V:
            if (pmPaste->isEnabled())
                pmPasteClick();
            return true;
        default:
            return false;
        }
    }
    // Delete and Insert are swallowed even when they do nothing, for example Delete with no
    // selection.
    if (key == Qt::Key_Delete) {
        pmParamDeleteClick();
        return true;
    }
    if (key == Qt::Key_Insert) {
        pmParamNewClick();
        return true;
    }
    return false;
}

bool TEffectParamPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on ListView1 are handled here. A true result swallows the key before the
    // list sees it.
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (ListView1Key(key->key(), key->modifiers()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
