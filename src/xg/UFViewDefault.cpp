/*
 * Shows a read-only table of an effect's types, with the default value of each numbered parameter,
 * and a side panel with the details of the parameter that was clicked. Mouse events on the list's
 * viewport arrive in eventFilter. A move runs HitTest and HitParam to put the parameter name in
 * the first status panel. A press also records ShownType and ShownParam and fills the side panel
 * through ShowDetails. The table is filled on the first show, after the saved position is loaded.
 * OpenDefaultsViewer closes any open viewer before it creates a new one.
 */
#include "xg/UFViewDefault.h"

#include "services/Xg.h"
#include "ui/UiFunc.h"
#include "xg/CloseWindowNow.h"
#include "ui/FormPersist.h"
#include "ui/WindowSettings.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormViewDefault* FormViewDefault = nullptr;

namespace {

// Total column count: the leading columns before kFirstParamColumn plus one column for each
// parameter number.
constexpr int kColumns = TFormViewDefault::kFirstParamColumn + TFormViewDefault::kParamColumns;
// Pixel widths of the three status panels: the parameter name, the type count, and the effect's
// file path in the last panel, which is the one built with the true flag.
constexpr int kViewDefaultPanelWidths[3] = {196, 196, 98};

// Appends a named label to the layout; when bold is set, the label gets a bold copy of its own
// font.
QLabel* NewLabel(QWidget* parent, QVBoxLayout* layout, const char* name, bool bold = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    layout->addWidget(label);
    return label;
}

}  // namespace

TFormViewDefault::TFormViewDefault(QWidget* owner, XGEFFECT* effect) : QMainWindow(owner, Qt::Window), Effect(effect)
{
    setObjectName("FormViewDefault");
    // The window is deleted after it closes, so both the destructor and closeEvent drop the global
    // pointer when it still names this window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("View default parameters");
    BuildControls();
    resize(900, 480);
    ApplyWindowScale(*this);
    PageControl1->setCurrentWidget(TabSheet1);
    if (!Effect) {
        // Nothing to show: the window goes as soon as it can.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    StatusPanels[2]->setText(QString::fromStdString(Effect->FilePath));
}

TFormViewDefault::~TFormViewDefault()
{
    // Only the current viewer clears the global. An older window deleted after a new one has
    // opened leaves the pointer alone.
    if (FormViewDefault == this)
        FormViewDefault = nullptr;
}

void TFormViewDefault::BuildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    PageControl1 = new QTabWidget(central);
    TabSheet1 = new QWidget;
    auto* sheet = new QVBoxLayout(TabSheet1);
    ListView1 = new QTreeWidget(TabSheet1);
    ListView1->setObjectName("ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setColumnCount(kColumns);
    // Column 0 holds the type's index and has no caption. It is followed by the name and type
    // columns and then one column per parameter.
    QStringList captions{QString(), "Name", "Type"};
    for (int k = 1; k <= kParamColumns; ++k)
        captions << QString("Par %1").arg(k);
    ListView1->setHeaderLabels(captions);
    ListView1->header()->setStretchLastSection(false);
    // With mouse tracking on, moves without a pressed button also reach eventFilter, so the status
    // panel can follow the pointer.
    ListView1->viewport()->setMouseTracking(true);
    filtered_.Watch(ListView1->viewport());
    sheet->addWidget(ListView1, 1);
    PageControl1->addTab(TabSheet1, " Parameters 1...16 ");
    // Switching pages clears the side panel along with the shown type and parameter.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { ClearDetails(); });
    layout->addWidget(PageControl1, 1);
    BuildInfoPanel();
    layout->addWidget(PanelInfo);
    setCentralWidget(central);
    for (int i = 0; i < 3; ++i)
        StatusPanels[i] = AddStatusPanel(*statusBar(), i, kViewDefaultPanelWidths[i], i == 2);
}

void TFormViewDefault::BuildInfoPanel()
{
    PanelInfo = new QWidget(this);
    PanelInfo->setObjectName("PanelInfo");
    PanelInfo->setMinimumWidth(200);
    auto* info = new QVBoxLayout(PanelInfo);
    LabelType = NewLabel(PanelInfo, info, "LabelType", true);
    LabelParamNumber = NewLabel(PanelInfo, info, "LabelParamNumber", true);
    LabelParamName = NewLabel(PanelInfo, info, "LabelParamName");
    LabelParamAdr = NewLabel(PanelInfo, info, "LabelParamAdr");
    LabelParamData = NewLabel(PanelInfo, info, "LabelParamData");
    LabelParamValue = NewLabel(PanelInfo, info, "LabelParamValue");
    LabelParamValueText = NewLabel(PanelInfo, info, "LabelParamValueText");
    LabelMin = NewLabel(PanelInfo, info, "LabelMin");
    LabelMax = NewLabel(PanelInfo, info, "LabelMax");
    LabelParamAdd = NewLabel(PanelInfo, info, "LabelParamAdd");
    LabelParamMul = NewLabel(PanelInfo, info, "LabelParamMul");
    LabelParamDiv = NewLabel(PanelInfo, info, "LabelParamDiv");
    info->addStretch(1);
}

void TFormViewDefault::FillTable()
{
    ListView1->clear();
    StatusPanels[0]->clear();
    if (!Effect)
        return;
    StatusPanels[1]->setText("Effect types: " + QString::number(Effect->Types.Count()));
    for (int index = 0; index < Effect->Types.Count(); ++index) {
        const XGEFFECT_TYPE* type = Effect->Types.Get(index);
        auto* row = new QTreeWidgetItem(ListView1);
        row->setText(0, QString::number(index));
        row->setText(1, QString::fromStdString(type->Name));
        row->setText(2, QString::fromStdString(type->ValueText()));
        // The parameter numbered k goes into column kFirstParamColumn - 1 + k, so number 1 lands
        // on kFirstParamColumn. A type without that number leaves the cell empty.
        for (int k = 1; k <= kParamColumns; ++k)
            if (const TYPE_PARAM* param = type->Params.FindByNumber(k))
                row->setText(kFirstParamColumn - 1 + k, QString::number(param->Def));
        for (int column = 2; column < kColumns; ++column)
            row->setTextAlignment(column, Qt::AlignCenter);
        // The type index is stored in the row, so HitParam finds the type from the row's data and
        // not from the visible text.
        row->setData(0, Qt::UserRole, index);
    }
    ListView1->setColumnWidth(0, 63);
    ListView1->setColumnWidth(1, 157);
    for (int column = 2; column < kColumns; ++column)
        ListView1->resizeColumnToContents(column);
}

void TFormViewDefault::ClearDetails()
{
    ShownType = nullptr;
    ShownParam = nullptr;
    // Resets every label to its bare caption and empties the value-text label.
    const std::pair<QLabel*, const char*> empty[] = {
        {LabelType, "Type:"}, {LabelParamNumber, "Parameter"}, {LabelParamName, "Name:"},
        {LabelParamAdr, "Adr:"}, {LabelParamData, "Data:"},    {LabelParamValue, "Def:"},
        {LabelParamValueText, ""}, {LabelMin, "Min:"},         {LabelMax, "Max:"},
        {LabelParamAdd, "Add:"}, {LabelParamMul, "Mul:"},      {LabelParamDiv, "Div:"},
    };
    for (const auto& [label, text] : empty)
        label->setText(text);
}

void TFormViewDefault::ShowDetails(const XGEFFECT_TYPE& type, const TYPE_PARAM& param)
{
    LabelType->setText("Type: " + QString::fromStdString(type.Name));
    LabelParamNumber->setText("Parameter " + QString::number(param.Number));
    LabelParamName->setText("Name: " + QString::fromStdString(param.Name));
    LabelParamAdr->setText("Adr: " + QString::fromStdString(param.AddressText()));
    LabelParamData->setText("Data: " + QString::fromStdString(param.DataKind));
    LabelParamValue->setText("Def: " + QString::number(param.Def));
    LabelParamValueText->setText(QString::fromStdString(param.ValueText(uint16_t(param.Def))));
    LabelMin->setText("Min: " + QString::number(param.Min));
    LabelMax->setText("Max: " + QString::number(param.Max));
    LabelParamAdd->setText("Add: " + QString::number(param.Add));
    LabelParamMul->setText("Mul: " + QString::number(param.Mul));
    LabelParamDiv->setText("Div: " + QString::number(param.Div));
}

void TFormViewDefault::HitTest(int x, int y)
{
    HitRow = -1;
    HitColumn = -1;
    // Querying at x 0 finds the row whatever column lies under the pointer; the column is taken
    // from x on its own line below.
    const QTreeWidgetItem* item = ListView1->itemAt(0, y);
    if (!item)
        return;
    // indexOfTopLevelItem takes a non-const pointer; the item is only looked up and not changed.
    HitRow = ListView1->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
    HitColumn = ListView1->columnAt(x);  // -1 right of the last column
}

bool TFormViewDefault::HitParam(XGEFFECT_TYPE*& type, TYPE_PARAM*& param) const
{
    type = nullptr;
    param = nullptr;
    // Fails for points outside any row and for the index, name and type columns.
    if (!Effect || HitRow < 0 || HitColumn < kFirstParamColumn)
        return false;
    const QTreeWidgetItem* item = ListView1->topLevelItem(HitRow);
    type = item ? Effect->Types.Get(item->data(0, Qt::UserRole).toInt()) : nullptr;
    // Maps the column back to a parameter number; for example, HitColumn equal to
    // kFirstParamColumn + 2 looks up parameter 3.
    param = type ? type->Params.FindByNumber(HitColumn - kFirstParamColumn + 1) : nullptr;
    return param != nullptr;
}

void TFormViewDefault::ListView1MouseMove(int x, int y)
{
    HitTest(x, y);
    XGEFFECT_TYPE* type = nullptr;
    TYPE_PARAM* param = nullptr;
    StatusPanels[0]->setText(HitParam(type, param) ? QString::fromStdString(param->Name) : QString());
}

void TFormViewDefault::ListView1MouseDown(int x, int y)
{
    // The panel is cleared first, so a click that hits no parameter leaves it empty and ShownParam
    // null.
    ClearDetails();
    HitTest(x, y);
    if (HitRow < 0)
        return;
    // A click on the index, name or type columns also clears the parameter name in the status bar.
    if (HitColumn < kFirstParamColumn) {
        StatusPanels[0]->clear();
        return;
    }
    XGEFFECT_TYPE* type = nullptr;
    TYPE_PARAM* param = nullptr;
    if (!HitParam(type, param))
        return;
    StatusPanels[0]->setText(QString::fromStdString(param->Name));
    ShownType = type;
    ShownParam = param;
    ShowDetails(*type, *param);
}

QString TFormViewDefault::StatusText(int panel) const
{
    return panel >= 0 && panel < 3 ? StatusPanels[panel]->text() : QString();
}

bool TFormViewDefault::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListView1->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            ListView1MouseMove(at.x(), at.y());
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            ListView1MouseDown(at.x(), at.y());
        }
    }
    // The event is passed on and not consumed, so the list still selects rows and scrolls as
    // usual.
    return QMainWindow::eventFilter(watched, event);
}

void TFormViewDefault::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show loads the position and fills the list; later shows keep the table as it
    // is.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    LoadFormPos(*this);
    // The status bar is sized to one line of text in the window's font plus 4 pixels.
    FitStatusBarHeight(*statusBar(), QFontMetrics(font()).boundingRect("Yy").height() + 4);
    ClearDetails();
    FillTable();
}

void TFormViewDefault::closeEvent(QCloseEvent* event)
{
    // The position is saved on every close, including the queued close of a window that has no
    // effect.
    SaveFormPos(*this);
    if (FormViewDefault == this)
        FormViewDefault = nullptr;
    QMainWindow::closeEvent(event);
}

void TFormViewDefault::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void CloseDefaultsViewer()
{
    CloseWindowNow(FormViewDefault);
}

TFormViewDefault* OpenDefaultsViewer(QWidget* owner, XGEFFECT* effect)
{
    // Only one viewer exists at a time: the open one is closed before the new window takes the
    // global pointer.
    CloseDefaultsViewer();
    FormViewDefault = new TFormViewDefault(owner, effect);
    FormViewDefault->show();
    return FormViewDefault;
}
