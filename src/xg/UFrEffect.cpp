/*
 * Shows one XG effect block: a list of its type names on top, and below a splitter two tabs, a
 * page of knobs (Knobs) and a table of the chosen type's parameters with details, a slider and a
 * value combo. Choosing a type resets that type's parameters to their defaults, fills the table
 * rows and builds the knobs. The slider, the combo and the menus write param->Value and then
 * refresh the row, the combo and the knob. Each row stores its TYPE_PARAM pointer in column 0, and
 * the TFormXg found through Window sends messages for the frame and runs reads whose answers come
 * back through ShowDeviceValue. TrackBar1Change and ComboBox1Click ignore changes while Updating
 * is set, which the code sets around its own changes of the slider and the combo.
 */
#include "xg/UFrEffect.h"
#include "xg/UFXg.h"
#include "xg/UFEffectEdit.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/MidiOut.h"
#include "services/Xg.h"
#include "ui/DialogService.h"
#include "ui/SteadyWidth.h"
#include "ui/UiFunc.h"
#include "ui/WindowSettings.h"
#include "ui/SmallDialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>

namespace {

// The mark of a row whose value differs from the default.
QIcon ChangedIcon()
{
    // Drawn once, on the first call; every later call returns the same icon.
    static QIcon icon = [] {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setBrush(QColor(0xFF, 0x80, 0x00));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(3, 3, 10, 10);
        return QIcon(pixmap);
    }();
    return icon;
}

// The control-panel page: tells its frame when its visible width changed,
// so the knobs go into as many columns as fit.
class TKnobScrollArea : public QScrollArea {
public:
    TKnobScrollArea(QWidget* parent, std::function<void()> resized) : QScrollArea(parent), resized_(std::move(resized))
    {
    }

protected:
    bool viewportEvent(QEvent* event) override
    {
        // The base class handles the event first, so the viewport already has its new size when
        // the callback runs.
        const bool handled = QScrollArea::viewportEvent(event);
        if (event->type() == QEvent::Resize)
            resized_();
        return handled;
    }

private:
    std::function<void()> resized_;
};

// The type list keeps at least this height when the split moves.
constexpr int kSmallestTypeList = 70;

TYPE_PARAM* ParamOf(const QTreeWidgetItem* item)
{
    // The pointer is stored as a void* in column 0's user data by AddRow; a null item gives null.
    return item ? static_cast<TYPE_PARAM*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

} // namespace

TFrameEffect::TFrameEffect(QWidget* parent) : QWidget(parent)
{
    BuildControls();
    BuildMenus();
    // The knobs need their parent page, and BuildControls creates that page, so this line must
    // come after it.
    Knobs.Parent = TabSheetControlPanel;
    ClearInfo();
    SetTexts();
    PageControl1->setCurrentWidget(ControlPanelScroll);
}

TFrameEffect::~TFrameEffect()
{
    // The effect's back pointer is cleared only when it still names this frame, not when another
    // frame has taken the effect over.
    if (Effect && Effect->Frame == this)
        Effect->Frame = nullptr;
    Knobs.Clear();
}

void TFrameEffect::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(Splitter);
    PanelTop = new QWidget(Splitter);
    auto* topLayout = new QVBoxLayout(PanelTop);
    topLayout->setContentsMargins(0, 0, 0, 0);
    ListBoxTypeNames = new QListWidget(PanelTop);
    ListBoxTypeNames->setFlow(QListView::TopToBottom);
    ListBoxTypeNames->setWrapping(true);
    ListBoxTypeNames->setContextMenuPolicy(Qt::CustomContextMenu);
    topLayout->addWidget(ListBoxTypeNames);
    // A click changes the selection first, which builds the type's knobs;
    // the click itself builds only a type not shown yet.
    connect(ListBoxTypeNames, &QListWidget::itemClicked, this, &TFrameEffect::TypeSelectionChanged);
    connect(ListBoxTypeNames, &QListWidget::itemSelectionChanged, this, &TFrameEffect::TypeSelectionChanged);

    PageControl1 = new QTabWidget(Splitter);
    // A taller window is more room for the knobs, not for the type list.
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    // Made without a parent; adding it as a tab gives it one. Its resize callback lays the knobs
    // out again.
    ControlPanelScroll = new TKnobScrollArea(nullptr, [this] { ArrangeKnobs(); });
    ControlPanelScroll->setFrameShape(QFrame::NoFrame);
    TabSheetControlPanel = new QWidget;
    ControlPanelScroll->setWidget(TabSheetControlPanel);
    TabSheetTable = new QWidget;
    PageControl1->addTab(ControlPanelScroll, QString());
    PageControl1->addTab(TabSheetTable, QString());
    // Switching to the table rebuilds its rows with the current values; only choosing a type
    // resets values.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == TabSheetTable)
            TabSheetTableShow();
    });

    auto* table = new QGridLayout(TabSheetTable);
    LabelTypeParameters = new QLabel(TabSheetTable);
    ListView1 = new QTreeWidget(TabSheetTable);
    ListView1->setColumnCount(colCount);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->header()->resizeSection(colNumber, 48);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1Click(); });
    LabelEditedParam = new QLabel(TabSheetTable);
    // Headings with the chosen type's and parameter's names.
    KeepTextFromWidening(*LabelTypeParameters);
    KeepTextFromWidening(*LabelEditedParam);
    TrackBar1 = new QSlider(Qt::Horizontal, TabSheetTable);
    connect(TrackBar1, &QSlider::valueChanged, this, &TFrameEffect::TrackBar1Change);
    ComboBox1 = new QComboBox(TabSheetTable);
    // Its items are the chosen parameter's values; the longest of them must
    // not widen the window when the box first shows.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(20);
    // activated fires only on a user's choice, not on setCurrentIndex, so FillValueCombo does not
    // write values back.
    connect(ComboBox1, &QComboBox::activated, this, &TFrameEffect::ComboBox1Click);

    auto* info = new QWidget(TabSheetTable);
    auto* infoLayout = new QGridLayout(info);
    // The caption is the translated text followed by a colon when a text number is given; with 0
    // the English text is used as it is.
    const auto addInfo = [&](int row, QLabel*& value, int number, const char* english) {
        infoLayout->addWidget(new QLabel(number ? LangQ(number, english) + ":" : QString(english), info), row, 0);
        value = new QLabel(info);
        infoLayout->addWidget(value, row, 1);
    };
    LabeTypelName = new QLabel(info);
    infoLayout->addWidget(LabeTypelName, 0, 0, 1, 2);
    addInfo(1, LabelTypeSelVal, 624, "Type");
    LabeParamlName = new QLabel(info);
    infoLayout->addWidget(LabeParamlName, 2, 0, 1, 2);
    addInfo(3, LabelParamAdr, 625, "XG Address");
    LabelNumeric = new QLabel(info);
    infoLayout->addWidget(LabelNumeric, 4, 0, 1, 2);
    addInfo(5, LabelParamMin, 627, "Minimum");
    addInfo(6, LabelParamMax, 628, "Maximum");
    addInfo(7, LabelParamDef, 629, "Default");
    addInfo(8, LabelParamData, 630, "Data");
    addInfo(9, LabelPsr, 0, "XG Ddevice:");
    // The stretch under the last row keeps the info rows at the top.
    infoLayout->setRowStretch(10, 1);

    table->addWidget(LabelTypeParameters, 0, 0);
    table->addWidget(ListView1, 1, 0);
    table->addWidget(LabelEditedParam, 2, 0);
    table->addWidget(TrackBar1, 3, 0);
    table->addWidget(ComboBox1, 4, 0);
    table->addWidget(info, 0, 1, 5, 1);
}

void TFrameEffect::BuildMenus()
{
    PopupMenuParam = new QMenu(this);
    pmReturnDefault = PopupMenuParam->addAction(QString(), this, &TFrameEffect::pmReturnDefaultClick);
    pmSetAllParamsToDefault = PopupMenuParam->addAction(QString(), this, &TFrameEffect::pmSetAllParamsToDefaultClick);
    pmWriteToPSR = PopupMenuParam->addAction(QString(), this, &TFrameEffect::pmWriteToPSRClick);
    pmWriteParamstoPSR = PopupMenuParam->addAction(QString(), this, &TFrameEffect::pmWriteParamstoPSRClick);
    connect(PopupMenuParam, &QMenu::aboutToShow, this, [this] {
        // The table actions are enabled only while a row is selected.
        const bool row = RowIndex() >= 0;
        for (QAction* action : {pmReturnDefault, pmSetAllParamsToDefault, pmWriteToPSR, pmWriteParamstoPSR})
            action->setEnabled(row);
    });
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenuParam->popup(ListView1->viewport()->mapToGlobal(at)); });

    PopupMenuEffectNames = new QMenu(this);
    pmEffectEdit = PopupMenuEffectNames->addAction(QString(), this, &TFrameEffect::pmEffectEditClick);
    pmExportEffect = PopupMenuEffectNames->addAction(QString(), this, &TFrameEffect::pmExportEffectClick);
    pmSetInPsr = PopupMenuEffectNames->addAction(QString(), this, &TFrameEffect::pmSetInPsrClick);
    pmSetInPsr->setShortcut(QKeySequence("F4"));
    // F4 works anywhere inside this frame, even while the menu is closed, because the action is
    // also added to the frame.
    pmSetInPsr->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(pmSetInPsr);
    pmReadEffectFromPsr = PopupMenuEffectNames->addAction(QString(), this, &TFrameEffect::pmReadEffectFromPsrClick);
    pmXGSystemOn = PopupMenuEffectNames->addAction(QString(), this, &TFrameEffect::pmXGSystemOnClick);
    pmAllParameterReset = PopupMenuEffectNames->addAction(QString(), this, &TFrameEffect::pmAllParameterResetClick);
    connect(ListBoxTypeNames, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuEffectNames->popup(ListBoxTypeNames->viewport()->mapToGlobal(at));
    });
}

void TFrameEffect::SetTexts()
{
    LabelNumeric->setText(LangQ(626, "Numeric values"));
    pmEffectEdit->setText(LangQ(633, "Edit effect") + " ...");
    pmExportEffect->setText(LangQ(644, "Export effect") + " ...");
    pmSetInPsr->setText(LangQ(634, "Set as current in XG Device and read"));
    pmReadEffectFromPsr->setText(LangQ(635, "Read current from XG Device"));
    pmXGSystemOn->setText(LangQ(636, "Send XG System On"));
    pmAllParameterReset->setText(LangQ(637, "Send All Parameter Reset"));
    pmReturnDefault->setText(LangQ(638, "Return default"));
    pmSetAllParamsToDefault->setText(LangQ(639, "Return all default values"));
    pmWriteToPSR->setText(LangQ(640, "Write to XG Device"));
    pmWriteParamstoPSR->setText(LangQ(641, "Write all to XG Device"));
    PageControl1->setTabText(0, LangQ(714, "XG control panel"));
    PageControl1->setTabText(1, LangQ(715, "Patameters table"));
    LabelTypeParameters->setText(LangQ(688, "Effect Type Parameters"));
    ListView1->setHeaderLabels({QString(), "Name", "Min", "Max", "Default", "Value", "XG Device"});
}

TFormXg* TFrameEffect::Window() const
{
    // Null when the frame is not inside a TFormXg; the actions that need the window then do
    // nothing.
    return dynamic_cast<TFormXg*>(FindOwnerForm(const_cast<TFrameEffect*>(this)));
}

// ------------------------------------------------------------ type list

void TFrameEffect::SetEffect(XGEFFECT* effect)
{
    Updating = true;
    Effect = effect;
    ListBoxTypeNames->clear();
    if (Effect) {
        // The back pointer is set before the type names are read, and a null effect leaves the
        // list empty.
        Effect->Frame = this;
        std::vector<std::string> names;
        Effect->GetTypeNames(names);
        for (const std::string& name : names)
            ListBoxTypeNames->addItem(QString::fromStdString(name));
    }
    Updating = false;
}

void TFrameEffect::DetachEffect()
{
    Updating = true;
    if (Effect && Effect->Frame == this)
        Effect->Frame = nullptr;
    Effect = nullptr;
    // Knobs, rows and list are all cleared, so no widget still holds a parameter of the effect.
    Knobs.Clear();
    ListView1->clear();
    ListBoxTypeNames->clear();
    ClearInfo();
    Updating = false;
}

void TFrameEffect::SetTypeItemHeight()
{
    ListBoxTypeNames->setFont(font());
    const int height = QFontMetrics(font()).height();
    for (int i = 0; i < ListBoxTypeNames->count(); ++i)
        ListBoxTypeNames->item(i)->setSizeHint(QSize(-1, height));
}

void TFrameEffect::ArrangeTypeColumns()
{
    SetTypeItemHeight();
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int i = 0; i < ListBoxTypeNames->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ListBoxTypeNames->item(i)->text()));
    if (ListBoxTypeNames->count() == 0) {
        TypeColumns = 1;
        return;
    }
    // For example, a widest name of 92 pixels gives columns 100 wide, so a viewport 400 wide holds
    // 4 of them. An empty list keeps one column.
    const int columnWidth = widest + 8;
    TypeColumns = std::max(1, ListBoxTypeNames->viewport()->width() / columnWidth);
    for (int i = 0; i < ListBoxTypeNames->count(); ++i)
        ListBoxTypeNames->item(i)->setSizeHint(QSize(columnWidth, metrics.height()));
}

void TFrameEffect::LoadLayout()
{
    if (!Effect || !SettingsIni)
        return;
    Updating = true;
    // The height is stored under the effect's name, and the panel's current height is the default.
    int height = SettingsIni->ReadInteger("Frame", Effect->Name, PanelTop->height());
    // Kept between 70 and 500; for example, a stored 20 becomes 70 and a stored 800 becomes 500.
    height = std::min(std::max(height, kSmallestTypeList), 500);
    Splitter->setSizes({height, std::max(0, Splitter->height() - height)});
    PanelTop->resize(PanelTop->width(), height);
    // A type list stored taller than this frame allows leaves the knob row
    // whole below it.
    GrowKnobPage(KnobRowShortfall());
    Updating = false;
}

int TFrameEffect::KnobRowShortfall() const
{
    // A horizontal scroll bar may take the bottom of the page.
    const int wanted = TFrameParam::kHeight + ControlPanelScroll->horizontalScrollBar()->sizeHint().height();
    // For example, when the knob row and the scroll bar need 120 and the viewport is 100 high, the
    // shortfall is 20; it is never below 0.
    return std::max(0, wanted - ControlPanelScroll->viewport()->height());
}

void TFrameEffect::GrowKnobPage(int height)
{
    const QList<int> sizes = Splitter->sizes();
    if (height <= 0 || sizes.size() != 2)
        return;
    // The type list gives up only what it has above its smallest height. With sizes {150, 300} and
    // a request of 100, 80 moves, giving {70, 380}.
    const int given = std::min(height, std::max(0, sizes[0] - kSmallestTypeList));
    if (given == 0)
        return;
    Splitter->setSizes({sizes[0] - given, sizes[1] + given});
    // The panel is resized as well as the splitter, so that a SaveLayout that follows reads the
    // new height.
    PanelTop->resize(PanelTop->width(), sizes[0] - given);
}

void TFrameEffect::SaveLayout()
{
    if (Effect && SettingsIni)
        SettingsIni->WriteInteger("Frame", Effect->Name, PanelTop->height());
}

int TFrameEffect::TypeIndex() const
{
    // A current item that is not selected counts as no type, and the result is -1.
    return ListBoxTypeNames->currentItem() && ListBoxTypeNames->currentItem()->isSelected()
               ? ListBoxTypeNames->currentRow()
               : -1;
}

std::string TFrameEffect::TypeName() const
{
    const int index = TypeIndex();
    return index < 0 ? std::string() : ListBoxTypeNames->item(index)->text().toStdString();
}

std::string TFrameEffect::AddressText() const
{
    return Effect ? Effect->AddressText() : std::string();
}

void TFrameEffect::SelectType(XGEFFECT_TYPE* type)
{
    // Everything is cleared first, so a null type or one that the effect does not list leaves no
    // type chosen.
    ListBoxTypeNames->clearSelection();
    ListBoxTypeNames->setCurrentRow(-1);
    ListView1->clear();
    ClearInfo();
    if (!Effect || !type)
        return;
    const int index = Effect->Types.IndexOf(type);
    if (index < 0)
        return;
    ListBoxTypeNames->setCurrentRow(index);
    ListBoxTypeNamesClick();
}

XGEFFECT_TYPE* TFrameEffect::ShownType() const
{
    return Effect ? Effect->GetType(TypeIndex()) : nullptr;
}

void TFrameEffect::ReloadEffect(XGEFFECT_TYPE* shown)
{
    // A read of this frame walks its table rows, which are about to be rebuilt, so it stops first.
    if (TFormXg* window = Window(); window && window->ReadFrame == this)
        window->StopRead();
    Knobs.Clear();
    SetEffect(Effect);
    SelectType(shown);
}

// ------------------------------------------------------------ table

QTreeWidgetItem* TFrameEffect::AddRow(TYPE_PARAM* param, bool ofType)
{
    auto* item = new QTreeWidgetItem(ListView1);
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(param)));
    // Only the type's own parameters show a number; common parameters leave that column empty.
    item->setText(colNumber, ofType ? QString::fromStdString(param->NumberText()) : QString());
    item->setText(colName, QString::fromStdString(param->Name));
    item->setText(colMin, QString::fromStdString(param->ValueText(uint16_t(param->Min))));
    item->setText(colMax, QString::fromStdString(param->ValueText(uint16_t(param->Max))));
    item->setText(colDefault, QString::fromStdString(param->ValueText(uint16_t(param->Def))));
    RefreshRowValue(ListView1->indexOfTopLevelItem(item));
    return item;
}

void TFrameEffect::RefreshRowValue(int row)
{
    QTreeWidgetItem* item = ListView1->topLevelItem(row);
    const TYPE_PARAM* param = ParamOf(item);
    // An invalid row, such as the -1 of no selection, has no item and no parameter, so nothing
    // happens.
    if (!param)
        return;
    item->setText(colValue, QString::fromStdString(param->ValueText(param->Value)));
    // The mark shows while the value differs from the default.
    item->setIcon(colNumber, uint32_t(param->Value) != uint32_t(param->Def) ? ChangedIcon() : QIcon());
}

void TFrameEffect::FillRows(bool resetValues)
{
    const int index = TypeIndex();
    TYPE_PARAM_LIST* params = Effect->GetTypeParams(index);
    if (!params)
        return;
    const auto add = [&](TYPE_PARAM* param, bool ofType) {
        // With resetValues the values go back to their defaults and knobs are made. Without it
        // only the rows are rebuilt, from the values kept so far.
        if (resetValues)
            param->Value = static_cast<uint16_t>(param->Def);
        // Device values are forgotten either way, so the device column starts empty until the next
        // read.
        param->DeviceValue = TYPE_PARAM::kNoValue;
        AddRow(param, ofType);
        if (resetValues)
            Knobs.AddParam(param, false);
    };
    for (int i = 0; i < params->Count(); ++i)
        add(params->Get(i), true);
    // Common parameters only go with a type that has parameters of its own.
    if (params->Count() > 0)
        for (int i = 0; i < Effect->CommonParams.Count(); ++i)
            add(Effect->CommonParams.Get(i), false);
    LabelTypeSelVal->setText(QString::fromStdString(Effect->GetType(index)->ValueText()));
}

void TFrameEffect::ListBoxTypeNamesClick()
{
    // Reset first, so when no type is chosen, TypeSelectionChanged later sees -1 as already shown.
    shownTypeIndex_ = -1;
    LabelTypeParameters->setText(LangQ(688, "Effect Type Parameters"));
    ListView1->clear();
    ClearInfo();
    TFormXg* window = Window();
    if (!Effect || !window)
        return;
    const int index = TypeIndex();
    XGEFFECT_TYPE* type = Effect->GetType(index);
    shownTypeIndex_ = type ? index : -1;
    if (!type) {
        Knobs.Clear();  // no knobs of a type that is no longer chosen
        ArrangeKnobs();
        window->SetStatusText(2, QString());
        return;
    }
    window->SetStatusText(2, LangQ(689, "Type index") + ": " + QString::number(index));
    QString heading = LangQ(690, "Parameters") + ": " + ListBoxTypeNames->item(index)->text();
    if (!type->Hint.empty())
        heading += " (" + QString::fromStdString(type->Hint) + ")";
    LabelTypeParameters->setText(heading);
    Knobs.Clear();
    // Choosing a type, even the one already shown, puts every parameter of that type, including
    // the common ones, back to its default.
    FillRows(true);
    ArrangeKnobs();
}

void TFrameEffect::ArrangeKnobs()
{
    // Resizing the page can show or hide scroll bars, which resizes the viewport and calls this
    // again; the flag stops that nested call.
    if (arrangingKnobs_ || !TabSheetControlPanel)
        return;
    arrangingKnobs_ = true;
    const int width = ControlPanelScroll->viewport()->width();
    Knobs.Arrange(width);
    const QRect used = TabSheetControlPanel->childrenRect();
    // The page is at least as wide as the viewport and at least 1 pixel high, and it grows to hold
    // every knob.
    TabSheetControlPanel->resize(std::max(width, used.right() + 1), std::max(1, used.bottom() + 1));
    arrangingKnobs_ = false;
}

void TFrameEffect::TypeSelectionChanged()
{
    // Both a click and a selection change land here, but the type is rebuilt only once per change
    // of index.
    if (TypeIndex() != shownTypeIndex_)
        ListBoxTypeNamesClick();
}

void TFrameEffect::TabSheetTableShow()
{
    ListView1->clear();
    ClearInfo();
    // The rows keep the values that were edited; only the device column is reset.
    if (Effect && TypeIndex() >= 0)
        FillRows(false);
}

int TFrameEffect::RowCount() const
{
    return ListView1->topLevelItemCount();
}

int TFrameEffect::RowIndex() const
{
    QTreeWidgetItem* item = ListView1->currentItem();
    // The current item counts only while it is selected; otherwise the result is -1.
    return item && item->isSelected() ? ListView1->indexOfTopLevelItem(item) : -1;
}

TYPE_PARAM* TFrameEffect::RowParam(int index) const
{
    return ParamOf(ListView1->topLevelItem(index));
}

TYPE_PARAM* TFrameEffect::SelectedParam() const
{
    return RowParam(RowIndex());
}

void TFrameEffect::ClearInfo()
{
    for (QLabel* label : {LabeTypelName, LabeParamlName, LabelParamAdr, LabelParamMin, LabelParamMax,
                          LabelParamDef, LabelParamData, LabelEditedParam, LabelPsr, LabelTypeSelVal})
        label->clear();
    TrackBar1->hide();
    ComboBox1->hide();
}

void TFrameEffect::ListView1Click()
{
    ClearInfo();
    const int typeIndex = TypeIndex();
    const XGEFFECT_TYPE* type = Effect ? Effect->GetType(typeIndex) : nullptr;
    if (type)
        LabeTypelName->setText(QString::fromStdString(type->Name));
    TYPE_PARAM* param = SelectedParam();
    if (!param)
        return;
    const QString typeName = type ? QString::fromStdString(type->Name) : QString();
    LabelEditedParam->setText(typeName + "." + QString::fromStdString(param->Name));
    LabeParamlName->setText(QString::fromStdString(param->Name));
    LabelParamAdr->setText(QString::fromStdString(param->AddressText()));
    LabelParamMin->setText(QString::number(param->Min));
    LabelParamMax->setText(QString::number(param->Max));
    LabelParamDef->setText(QString::number(param->Def));
    LabelParamData->setText(QString::fromStdString(param->DataKind));
    if (type)
        LabelTypeSelVal->setText(QString::fromStdString(type->ValueText()));
    // The device value shows only after a read has given one.
    if (param->DeviceValue != TYPE_PARAM::kNoValue)
        LabelPsr->setText(QString::number(param->DeviceValue));
    SetTrackBar(param);
    FillValueCombo(param);
}

void TFrameEffect::SetTrackBar(const TYPE_PARAM* param)
{
    Updating = true;
    // The wide range comes first so that setValue is not clamped by the previous parameter's
    // range; from a range of 0 to 10, a value of 64 would otherwise become 10. The final range
    // then clamps a value outside Min to Max.
    TrackBar1->setRange(-65535, 65535);
    TrackBar1->setValue(param->Value);
    TrackBar1->setRange(param->Min, param->Max);
    TrackBar1->show();
    Updating = false;
}

void TFrameEffect::FillValueCombo(const TYPE_PARAM* param)
{
    Updating = true;
    ComboBox1->clear();
    // A list is offered only when the span is at most 128, that is up to 129 entries; wider
    // parameters hide the combo.
    if (param->Max - param->Min <= 128) {
        for (int value = param->Min; value <= param->Max; ++value)
            ComboBox1->addItem(QString::fromStdString(param->ValueText(uint16_t(value))));
        // The entry index is the offset from Min; for example, Min 0 and Value 64 select entry 64.
        ComboBox1->setCurrentIndex(param->Value - param->Min);
        ComboBox1->show();
    } else {
        ComboBox1->hide();
    }
    Updating = false;
}

void TFrameEffect::AfterValueChange(TYPE_PARAM* param)
{
    RefreshRowValue(RowIndex());
    FillValueCombo(param);
    Knobs.RefreshParam(param);
}

void TFrameEffect::TrackBar1Change(int position)
{
    TYPE_PARAM* param = SelectedParam();
    if (Updating || !Effect || !param)
        return;
    param->Value = static_cast<uint16_t>(position);
    AfterValueChange(param);
}

void TFrameEffect::ComboBox1Click(int index)
{
    TYPE_PARAM* param = SelectedParam();
    if (Updating || !Effect || !param || index < 0)
        return;
    // The entry index maps back to a value; for example, Min -24 and entry 30 give 6.
    param->Value = static_cast<uint16_t>(param->Min + index);
    // The slider is moved while Updating is set, so it does not write the value a second time.
    SetTrackBar(param);
    AfterValueChange(param);
}

void TFrameEffect::pmReturnDefaultClick()
{
    TYPE_PARAM* param = SelectedParam();
    if (!param)
        return;
    param->Value = static_cast<uint16_t>(param->Def);
    SetTrackBar(param);
    AfterValueChange(param);
}

void TFrameEffect::pmSetAllParamsToDefaultClick()
{
    const int row = RowIndex();
    // Rebuilding the type resets every value to its default; the row chosen before is then
    // selected again by its index.
    ListBoxTypeNamesClick();
    if (QTreeWidgetItem* item = ListView1->topLevelItem(row))
        ListView1->setCurrentItem(item);
}

void TFrameEffect::SetParamValue(TYPE_PARAM* param, uint16_t value)
{
    if (!param)
        return;
    // A parameter with a knob changes only its value and its knob. The table row and the slider
    // are not updated here.
    if (Knobs.IndexOf(param) >= 0) {
        param->Value = value;
        Knobs.RefreshParam(param);
        return;
    }
    TYPE_PARAM_LIST* params = Effect ? Effect->GetTypeParams(TypeIndex()) : nullptr;
    const int index = params ? params->IndexOf(param) : -1;
    // Only parameters of the shown type are found here; a common parameter without a knob is
    // ignored.
    if (index < 0)
        return;
    // The type is rebuilt, which resets its other values to their defaults. Selecting the row then
    // sets up the slider, and moving it writes the value, clamped to Min and Max, through
    // TrackBar1Change.
    ListBoxTypeNamesClick();
    ListView1->setCurrentItem(ListView1->topLevelItem(index));
    TrackBar1->setValue(value);
}

void TFrameEffect::ShowDeviceValue(uint8_t h, uint8_t m, uint8_t l, int row, uint16_t value)
{
    if (!Effect || row < 0 || row >= RowCount())
        return;
    const uint32_t packed = PackXgAddress(h, m, l);
    TYPE_PARAM* found = nullptr;
    // The parameter is found by its address, and the first match wins. The text goes into the
    // device column of the given row.
    for (int i = 0; i < RowCount() && !found; ++i)
        if (TYPE_PARAM* param = RowParam(i); param && param->IsAddress(packed))
            found = param;
    if (!found)
        return;
    std::string text = "-";
    // For example, with Min 0, Max 127 and Def 64, an answer of 200 gets " (>Max) (200)" and an
    // answer of 64 gets no mark at all.
    if (value != TYPE_PARAM::kNoValue) {
        text = found->ValueText(value);
        if (value < found->Min)
            text += " (<Min)";
        else if (value > found->Max)
            text += " (>Max)";
        if (value != found->Def)
            text += " (" + std::to_string(value) + ")";
    }
    found->DeviceValue = value;
    ListView1->topLevelItem(row)->setText(colDevice, QString::fromStdString(text));
}

// ------------------------------------------------------------ instrument

void TFrameEffect::WriteParam(const TYPE_PARAM* param)
{
    TFormXg* window = Window();
    if (!param || !window)
        return;
    uint8_t message[TYPE_PARAM::kMaxParamChange];
    // Writes to the instrument always use device 0; only 9- or 10-byte messages are sent.
    const int length = param->BuildParamChange(0, message);
    if (length == 9 || length == 10)
        window->SendToDevice(message, length);
}

void TFrameEffect::pmWriteToPSRClick()
{
    WriteParam(SelectedParam());
}

void TFrameEffect::pmWriteParamstoPSRClick()
{
    for (int row = 0; row < RowCount(); ++row) {
        const TYPE_PARAM* param = RowParam(row);
        // Stops at the first row without a parameter.
        if (!param)
            return;
        WriteParam(param);
    }
}

void TFrameEffect::pmSetInPsrClick()
{
    TFormXg* window = Window();
    if (!Effect || !window || TypeIndex() < 0)
        return;
    uint8_t message[10];
    // The read starts even when the type change could not be built or sent.
    if (Effect->BuildTypeChange(TypeIndex(), 0, message) == 10)
        window->SendToDevice(message, 10);
    window->ReadEffect(this);
}

void TFrameEffect::pmReadEffectFromPsrClick()
{
    if (TFormXg* window = Window())
        window->ReadEffect(this);
}

void TFrameEffect::pmXGSystemOnClick()
{
    // Sent with device 0, the same as every other message to the instrument.
    SendXgParam(0, 0x00, 0x00, 0x7E, 0x00);
}

void TFrameEffect::pmAllParameterResetClick()
{
    SendXgParam(0, 0x00, 0x00, 0x7F, 0x00);
}

void TFrameEffect::pmEffectEditClick()
{
    if (!Effect)
        return;
    // The editor's saves go to the data folder, whichever folder the file
    // was read from. An open editor stays on its own effect.
    Effect->FilePath = DataFolder + QFileInfo(QString::fromStdString(Effect->FilePath)).fileName().toStdString();
    TFormXg* window = Window();
    ShowEffectEditor(window ? window->Owner : nullptr, Effect);
}

void TFrameEffect::pmExportEffectClick()
{
    TFormXg* window = Window();
    if (!Effect || !window)
        return;
    TFileDialogRequest request;
    request.Folder = QString::fromStdString(DataFolder);
    request.FileName = QFileInfo(QString::fromStdString(Effect->FilePath)).fileName();
    request.Filters = {"ini files (*.ini)"};
    if (!Dialogs().SaveFile(window, request))
        return;
    // After the dialog, the request holds the path the user chose.
    const std::string path = request.FileName.toStdString();
    // Over a definition file that did not read whole (the effect's own, or
    // another the model read) the user decides first, as the editor's save
    // asks.
    const std::string fault = XgData.UnreadFileFault(path);
    if (!fault.empty() && !WindowSettings().YesNoDialog(window, SaveOverUnreadFileQuestion(path, fault),
                                                        LangText(91, "Attention...")))
        return;
    // A file that did not read whole is written only after the user agrees, and the save is told
    // which case it is.
    if (!SaveEffectFile(path, !fault.empty()))
        window->ShowError(LangText(116, "Unable to save...") + "\n" + path);
}

bool TFrameEffect::SaveEffectFile(const std::string& path, bool notReadWhole)
{
    // SaveEffectFile of the model keeps the ".bak" and writes through a
    // temporary file; the effect's own path stays as it is.
    if (!Effect || !::SaveEffectFile(*Effect, path, notReadWhole))
        return false;
    // The model is told that the file at this path has been replaced.
    XgData.FileWrittenOver(path);
    return true;
}
