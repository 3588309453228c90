/*
 * Builds and runs the editor frame for one section group. A splitter holds an owner-drawn list of
 * the group's style parts and other section names on the left, and a stack of channel rows on the
 * right: Ctb2 rows when the group has them, otherwise Ctab rows. SetCseg picks the row kind and
 * fills both sides, and PlaceRows stacks the rows under their header and sizes the frame from the
 * first row. A parts edit goes to the owner through OnPartsChange after StoreCntt has copied the
 * rows' NTT overrides into the group, while channel deletion and cloning change rows and records
 * here and then call OnRowsArranged. TFrameCseg_List keeps the frames in order, stacks them
 * vertically and forwards each bulk call to every frame.
 */
#include "casm/UFrCseg.h"

#include "casm/CasmDialog.h"
#include "casm/UFCloneChan.h"
#include "casm/UFSelectChan.h"
#include "casm/UFStyleParts.h"
#include "casm/UFrCtab.h"
#include "casm/UFrCtb2.h"
#include "model/CasmStruct.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/AlphaColors.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/UiFunc.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>

// Read by the parts delegate on every paint, so a change shows the next time a list repaints.
STYLE_PARTS StyleMarkerParts;

namespace {

// The settings place of the parts-list width: read when a frame is built, written each time a
// splitter moves.
const char* const kCsegSection = "Cseg";
const char* const kPartsWidthKey = "SPWidth";
// On the parts list's lines of the names that are no style part: the name's bytes.
constexpr int kOtherNameRole = Qt::UserRole;

// Falls back to DefaultPartsWidth when there is no settings file or the stored value lies outside
// 50..350; a stored 400 gives 150, while a stored 50 is kept.
int StoredPartsWidth()
{
    int width = SettingsIni ? SettingsIni->ReadInteger(kCsegSection, kPartsWidthKey, TFrameCseg::DefaultPartsWidth)
                            : TFrameCseg::DefaultPartsWidth;
    if (width < 50 || width > 350)
        width = TFrameCseg::DefaultPartsWidth;
    return width;
}

// The part names: bold italic while the group's parts are changed, in the
// warning colour when the style has no marker of the part. The group's
// other section names (kOtherNameRole set) have no part to look up: they
// show in the plain colour.
class TPartsDelegate : public QStyledItemDelegate {
public:
    explicit TPartsDelegate(TFrameCseg& frame) : QStyledItemDelegate(&frame), frame_(frame) {}

    // Draws the whole cell itself: cell-colour background, 10-point text offset by 2,2, and a
    // dotted frame only on the selected cell that has focus. save/restore returns the painter's
    // font and pen for the next item.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, GetCellColor(selected));
        QFont font = option.font;
        font.setPointSize(10);
        // The changed state is the group's, not the line's: while the parts differ, every line of
        // this list is bold italic.
        const bool changed = frame_.PartsChanged();
        font.setBold(changed);
        font.setItalic(changed);
        painter->setFont(font);
        const QString name = index.data().toString();
        QColor color = GetCellFontColor(selected);
        const bool other = index.data(kOtherNameRole).isValid();
        // Only real part names are looked up: a part without a marker turns red under a skin,
        // otherwise it takes the inactive window-text colour.
        if (!other && !StyleMarkerParts.Has(STYLE_PARTS::IndexOfName(name.toStdString())))
            color = IsSkinActive() ? QColor(Qt::red) : option.palette.color(QPalette::Inactive, QPalette::WindowText);
        painter->setPen(color);
        painter->drawText(option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, name);
        if (selected && (option.state & QStyle::State_HasFocus)) {
            painter->setPen(QPen(color, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    TFrameCseg& frame_;
};

}  // namespace

int TFrameCseg::NextFrameNumber()
{
    static int counter = 0;
    return ++counter;
}

// Controls come first, because SetPartsWidth resizes the list and the splitter; the first size is
// the stored parts width plus splitter plus the designed row area.
TFrameCseg::TFrameCseg(QWidget* owner) : QFrame(owner)
{
    BuildControls();
    SetPartsWidth(StoredPartsWidth());
    resize(FrameWidth(), DesignedHeight);
}

// The rows are dropped before QFrame deletes the child widgets, while the group they point at is
// still valid.
TFrameCseg::~TFrameCseg()
{
    ReleaseRows();
}

void TFrameCseg::ReleaseRows()
{
    // The rows point at the group's records: they go before anything else.
    ctb2s_.reset();
    ctabs_.reset();
    group_ = nullptr;
}

// Panel1 only carries the splitter; the splitter holds the parts list and Panel2, the parent of
// every row and header. Only the right pane stretches, so resizing the frame leaves the parts
// width as it is.
void TFrameCseg::BuildControls()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(SplitterWidth);
    Splitter1->setChildrenCollapsible(false);
    ListBox1 = new QListWidget(Splitter1);
    ListBox1->setObjectName("ListBox1");
    QFont font = ListBox1->font();
    font.setPointSize(10);
    ListBox1->setFont(font);
    ListBox1->setItemDelegate(new TPartsDelegate(*this));
    ListBox1->setMinimumWidth(20);
    Panel2 = new QWidget(Splitter1);
    Panel2->setObjectName("Panel2");
    Splitter1->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);
    auto* frameLayout = new QHBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(Panel1);
    // Every splitter drag is stored and reported (see Splitter1Moved).
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { Splitter1Moved(); });

    PopupMenuEdit = new QMenu(this);
    pmEdit = PopupMenuEdit->addAction(Lang(480, "Edit") + " ...", this, [this] { pmEditClick(); });
    pmCreate = PopupMenuEdit->addAction(Lang(481, "Create") + " ...", this, [this] { pmCreateClick(); });
    pmUndo = PopupMenuEdit->addAction(Lang(131, "Undo changes"), this, [this] { pmUndoClick(); });
    PopupMenuEdit->addSeparator();
    pmDelChan = PopupMenuEdit->addAction(Lang(730, "Delete channel") + " ...", this, [this] { pmDelChanClick(); });
    pmAddChan = PopupMenuEdit->addAction(Lang(731, "Add channel") + " ...", this, [this] { pmAddChanClick(); });
    // The Undo entry is shown or hidden each time the menu opens, from the parts state at that
    // moment.
    connect(PopupMenuEdit, &QMenu::aboutToShow, this, [this] { PopupMenuEditPopup(); });
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request point is in viewport coordinates, so it is mapped from the viewport to place the
    // menu under the click.
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuEdit->popup(ListBox1->viewport()->mapToGlobal(pos)); });
}

// The sum of the three horizontal pieces: with the defaults 150 + 4 + 1210 = 1364, until PlaceRows
// replaces the row area with the first row's width plus 4.
int TFrameCseg::FrameWidth() const
{
    return partsWidth_ + SplitterWidth + rowAreaWidth_;
}

void TFrameCseg::SetCseg(CSEG* group)
{
    // A group without records still shows and edits its parts.
    group_ = group;
    if (!group_)
        return;
    // Ctb2 records win over Ctab records; each Bind method also fills the parts list, so only the
    // record-less case calls FillParts itself.
    if (group_->HasCtb2())
        BindCtb2();
    else if (!group_->CtabList.IsEmpty())
        BindCtab();
    else
        FillParts();
}

// Rebuilds the list from scratch: style part names first, then the other section names. Each line
// is as tall as the font's "Yy" box plus 8 and as wide as the parts pane.
void TFrameCseg::FillParts()
{
    ListBox1->clear();
    if (!group_)
        return;
    const int itemHeight = QFontMetrics(ListBox1->font()).boundingRect("Yy").height() + 8;
    std::vector<std::string> names;
    group_->Parts.ToStrings(names);
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), ListBox1);
        item->setSizeHint(QSize(partsWidth_, itemHeight));
    }
    for (const std::string& name : group_->OtherNames) {
        auto* item = new QListWidgetItem(DisplayText(name), ListBox1);
        // The stored bytes mark the line as an other name for the delegate and keep the exact
        // name, since the displayed text comes from DisplayText.
        item->setData(kOtherNameRole, QByteArray(name.data(), qsizetype(name.size())));
        item->setSizeHint(QSize(partsWidth_, itemHeight));
    }
}

// Puts the header at the top and the rows below it in list order, and returns the bottom edge of
// the last row. The header starts at the designed row width and is narrowed to the first row's
// width minus 2 once a row exists. With no rows, rowAreaWidth_ keeps its last value.
template <class List>
int TFrameCseg::PlaceRows(List& list)
{
    auto* header = list.GetHeader();
    header->move(0, 0);
    header->resize(DesignedRowArea, header->height());
    int y = header->height();
    for (int i = 0; i < list.Count(); ++i) {
        auto* row = list.Get(i);
        row->move(0, y);
        y += row->height();
    }
    if (auto* first = list.Get(0)) {
        rowAreaWidth_ = first->width() + 4;
        header->resize(first->width() - 2, header->height());
    }
    resize(FrameWidth(), height());
    return y;
}

void TFrameCseg::BindCtb2()
{
    // The list and its header are made once per frame and reused on later binds.
    if (!ctb2s_) {
        ctb2s_ = std::make_unique<TFrameCtb2_List>();
        ctb2s_->CreateHeader(Panel2, this)->show();
    }
    FillParts();
    for (int i = 0; i < group_->Ctb2List.Count(); ++i)
        ctb2s_->Add(Panel2, group_->Ctb2List.Get(i));
    // The range caption is set only when at least one Ctb2 row exists.
    if (ctb2s_->Count() > 0)
        ctb2s_->GetHeader()->SetSectionText(TFrameCtb2Header::RangeSection,
                                            Lang(509, "Middle Notes Data (Click to change)"));
    const int y = PlaceRows(*ctb2s_);
    // Binding only grows the frame, to the rows' bottom plus 4; it never shrinks it here.
    if (height() < y + 4)
        resize(width(), y + 4);
    SizeHeader();
}

void TFrameCseg::BindCtab()
{
    if (!ctabs_) {
        ctabs_ = std::make_unique<TFrameCtab_List>();
        ctabs_->CreateHeader(Panel2, this)->show();
    }
    FillParts();
    for (int i = 0; i < group_->CtabList.Count(); ++i) {
        Ctab* record = group_->CtabList.Get(i);
        TFrameCtab* row = ctabs_->Add(Panel2, record);
        // A row loads an NTT override only when the group's Cntt list holds an entry for the
        // record's source channel.
        if (const Cntt* entry = group_->CnttList.FindChannel(record->GetSrcChannel()))
            row->LoadCntt(*entry);
    }
    const int y = PlaceRows(*ctabs_);
    if (height() < y + 4)
        resize(width(), y + 4);
    SizeHeader();
}

// Header sections follow the control positions of the first row, checked in the same
// Ctb2-before-Ctab order as SetCseg; with no rows the header keeps its sizes.
void TFrameCseg::SizeHeader()
{
    if (ctb2s_ && ctb2s_->Get(0))
        ctb2s_->GetHeader()->SizeSections(*ctb2s_->Get(0));
    else if (ctabs_ && ctabs_->Get(0))
        ctabs_->GetHeader()->SizeSections(*ctabs_->Get(0));
}

// Unlike the Bind methods, this sets the height outright to the rows' bottom plus 4, so it also
// shrinks the frame after a channel is deleted. Without a row list it changes nothing.
void TFrameCseg::ArrangeRows()
{
    int y = 0;
    if (ctb2s_)
        y = PlaceRows(*ctb2s_);
    else if (ctabs_)
        y = PlaceRows(*ctabs_);
    else
        return;
    resize(width(), y + 4);
}

void TFrameCseg::AcceptChanges()
{
    if (ctb2s_)
        ctb2s_->AcceptChanges();
    if (ctabs_)
        ctabs_->AcceptChanges();
}

// The right pane keeps its current size, never less than the row area, and gets the row area
// before the splitter has two panes. The frame width scales the row area by logical DPI over 96:
// at 144 dpi a 1210 area adds 1815.
void TFrameCseg::SetPartsWidth(int width)
{
    const QList<int> sizes = Splitter1->sizes();
    partsWidth_ = width;
    ListBox1->resize(width, ListBox1->height());
    Splitter1->setSizes({width, sizes.size() > 1 ? std::max(sizes[1], rowAreaWidth_) : rowAreaWidth_});
    resize(int(width + SplitterWidth + rowAreaWidth_ * logicalDpiX() / 96.0), height());
}

void TFrameCseg::Assign(int channel, int kind, const TRowAssignment& value)
{
    if (ctb2s_)
        ctb2s_->Assign(channel, kind, value);
    if (ctabs_)
        ctabs_->Assign(channel, kind, value);
}

// False while no group is bound.
bool TFrameCseg::PartsChanged() const
{
    return group_ && group_->NamesChanged();
}

bool TFrameCseg::IsModified() const
{
    return PartsChanged() || (ctb2s_ && ctb2s_->IsModified()) || (ctabs_ && ctabs_->IsModified());
}

// Rewrites the group's Cntt list from the Ctab rows: it is cleared, then it gets one two-byte
// entry (source channel, override NTT) for each row with a record and an override, in row order.
// Turning an override off therefore removes its entry. Frames with only Ctb2 rows are left alone.
void TFrameCseg::StoreCntt()
{
    if (!ctabs_ || !group_)
        return;
    group_->CnttList.Clear();
    for (int i = 0; i < ctabs_->Count(); ++i) {
        const TFrameCtab* row = ctabs_->Get(i);
        if (row->Record && row->CnttNtt != TFrameCtab::NoOverride) {
            const uint8_t entry[2] = {row->Record->GetSrcChannel(), row->CnttNtt};
            group_->CnttList.Add(entry);
        }
    }
}

void TFrameCseg::SetCntt(bool on)
{
    if (!ctabs_)
        return;
    for (int i = 0; i < ctabs_->Count(); ++i)
        ctabs_->Get(i)->SetCntt(on);
}

void TFrameCseg::RepaintMutes()
{
    if (ctb2s_)
        ctb2s_->RepaintMutes();
    if (ctabs_)
        ctabs_->RepaintMutes();
}

// Asks the record list in the same order as SetCseg. With no group or no records nothing counts as
// free, so pmAddChanClick then has no target channels and shows no dialog.
bool TFrameCseg::IsChannelFree(int channel) const
{
    if (!group_)
        return false;
    if (group_->HasCtb2())
        return group_->Ctb2List.IsChannelFree(channel);
    if (!group_->CtabList.IsEmpty())
        return group_->CtabList.IsChannelFree(channel);
    return false;
}

void TFrameCseg::PopupMenuEditPopup()
{
    pmUndo->setVisible(PartsChanged());
}

// Runs the parts dialog modally, with FormStyleParts pointing at it only while it is open. The
// callback fires only when one is set and the parts or the other names differ; the overrides are
// stored and the other names assigned before it runs.
void TFrameCseg::AskParts(int kind)
{
    if (!group_)
        return;
    TFormStyleParts form(FindOwnerForm(this));
    FormStyleParts = &form;
    form.SetParts(group_->Parts);
    // The names that are no style part stay with this group: they are
    // offered for removal, never copied into a new group.
    const bool edit = kind == EditParts;
    if (edit)
        form.SetOtherNames(group_->OtherNames);
    if (Dialogs().ExecModal(form) == mrOk) {
        const STYLE_PARTS parts = form.GetParts();
        // When a group is created, the names stay those of this group, so only a change of parts
        // can trigger the callback.
        const std::vector<std::string> others = edit ? form.GetOtherNames() : group_->OtherNames;
        if ((parts != group_->Parts || others != group_->OtherNames) && OnPartsChange) {
            StoreCntt();
            group_->OtherNames = others;
            OnPartsChange(this, kind, parts);
        }
    }
    FormStyleParts = nullptr;
}

// Hands the group's current Parts back with UndoParts; what the undo then does is left to the
// owner's callback.
void TFrameCseg::pmUndoClick()
{
    if (!PartsChanged() || !OnPartsChange)
        return;
    StoreCntt();
    OnPartsChange(this, UndoParts, group_->Parts);
}

// Offers only channels 0..15 that the group uses, and shows no dialog when there are none. The
// form lives in an inner block, so it and FormSelChannel are gone before the rows change.
void TFrameCseg::pmDelChanClick()
{
    if (!group_)
        return;
    int channel = -1;
    {
        TFormSelChannel form(this);
        FormSelChannel = &form;
        for (int i = 0; i < 16; ++i)
            if (!group_->IsChannelFree(i))
                AddChannelLine(*form.ListBoxChan, i);
        if (form.ListBoxChan->count() > 0 && Dialogs().ExecModal(form) == mrOk)
            channel = form.GetChannel();
        FormSelChannel = nullptr;
    }
    if (channel < 0)
        return;
    // The row goes before its record: it points at it.
    const bool removed = ctb2s_ ? ctb2s_->DeleteChannel(channel) : ctabs_ && ctabs_->DeleteChannel(channel);
    if (!removed)
        return;
    group_->DeleteChannel(channel);
    // The frame's height may have shrunk, so the owner is told in order to restack the frames.
    ArrangeRows();
    if (OnRowsArranged)
        OnRowsArranged();
}

// Free channels fill the target list and used channels the source list; the dialog runs only when
// both lists have entries.
void TFrameCseg::pmAddChanClick()
{
    if (!group_)
        return;
    int newChannel = -1;
    int sourceChannel = -1;
    {
        TFormCloneChan form(this);
        FormCloneChan = &form;
        for (int i = 0; i < 16; ++i)
            AddChannelLine(IsChannelFree(i) ? *form.ListBoxTo : *form.ListBoxFrom, i);
        if (form.ListBoxTo->count() > 0 && form.ListBoxFrom->count() > 0 && Dialogs().ExecModal(form) == mrOk) {
            newChannel = form.GetNewChannel();
            sourceChannel = form.GetSourceChannel();
        }
        FormCloneChan = nullptr;
    }
    if (newChannel < 0 || sourceChannel < 0)
        return;
    if (ctb2s_)
        CloneCtb2(newChannel, sourceChannel);
    else if (ctabs_)
        CloneCtab(newChannel, sourceChannel);
    else
        return;
    ArrangeRows();
    if (OnRowsArranged)
        OnRowsArranged();
}

namespace {

// A new row as wide as the rows beside it.
void MatchWidth(QWidget& row, int width)
{
    // A width of 0 means there was no row to match.
    if (width != 0 && row.width() != width)
        row.resize(width, row.height());
}

}  // namespace

void TFrameCseg::CloneCtb2(int newChannel, int sourceChannel)
{
    // The width is taken before inserting, because the new row may be placed at index 0.
    const int w0 = ctb2s_->Get(0) ? ctb2s_->Get(0)->width() : 0;
    int index = -1;
    Ctb2* record = group_->Ctb2List.CloneChannel(newChannel, sourceChannel, index);
    if (!record)
        return;
    // The row goes to the same index at which CloneChannel placed the record, so rows and records
    // keep the same order.
    TFrameCtb2* row = ctb2s_->Insert(Panel2, record, index);
    MatchWidth(*row, w0);
    // A new Ctb2 row starts on the middle range.
    row->SetRange(TFrameCtb2::MiddleRange);
}

void TFrameCseg::CloneCtab(int newChannel, int sourceChannel)
{
    // The overrides live in the rows while they are edited: the group's
    // list is brought up to date before the entry is copied.
    StoreCntt();
    int cnttIndex = -1;
    Cntt* entry = group_->CnttList.CloneChannel(newChannel, sourceChannel, cnttIndex);
    const int w0 = ctabs_->Get(0) ? ctabs_->Get(0)->width() : 0;
    int index = -1;
    Ctab* record = group_->CtabList.CloneChannel(newChannel, sourceChannel, index);
    // Without a cloned record, the Cntt entry copied just before is removed again, so no override
    // stays behind for a channel without a record.
    if (!record) {
        if (entry)
            group_->CnttList.DeleteChannel(newChannel);
        return;
    }
    TFrameCtab* row = ctabs_->Insert(Panel2, record, index);
    MatchWidth(*row, w0);
    if (entry)
        row->LoadCntt(*entry);
}

// Reads the left pane's size, keeping the current width when there is no pane. Writing it to the
// settings makes it the starting width of frames built later.
void TFrameCseg::Splitter1Moved()
{
    const int width = Splitter1->sizes().value(0, partsWidth_);
    partsWidth_ = width;
    if (SettingsIni)
        SettingsIni->WriteInteger(kCsegSection, kPartsWidthKey, width);
    if (OnPartsWidthChanged)
        OnPartsWidthChanged(width);
}

// ---------------------------------------------------------------- list

void TFrameCseg_List::Clear()
{
    // Deletes from the front until the list is empty; each frame goes through the deferred
    // deletion in Delete.
    while (!frames_.empty())
        Delete(0);
}

// Null for any index out of range.
TFrameCseg* TFrameCseg_List::Get(int index) const
{
    return index >= 0 && index < Count() ? frames_[size_t(index)] : nullptr;
}

void TFrameCseg_List::Delete(int index)
{
    // An out-of-range index is ignored, so Remove of a frame that is not listed (IndexOf gives -1)
    // does nothing.
    if (index < 0 || index >= Count())
        return;
    TFrameCseg* frame = frames_[size_t(index)];
    frames_.erase(frames_.begin() + index);
    // The frame may be running its own menu command: its rows go now, the
    // frame itself when the event loop comes back.
    frame->ReleaseRows();
    // Hidden at once, so the frame disappears before its deferred deletion runs.
    frame->hide();
    frame->deleteLater();
}

int TFrameCseg_List::IndexOf(const TFrameCseg* frame) const
{
    for (int i = 0; i < Count(); ++i)
        if (frames_[size_t(i)] == frame)
            return i;
    return -1;
}

void TFrameCseg_List::Remove(TFrameCseg* frame)
{
    Delete(IndexOf(frame));
}

TFrameCseg* TFrameCseg_List::Add(QWidget* parent, CSEG* group)
{
    auto* frame = new TFrameCseg(parent);
    // The number comes from a counter for the whole run, so names stay unique after frames are
    // deleted.
    frame->setObjectName(QString("FrCseg%1").arg(TFrameCseg::NextFrameNumber()));
    frames_.push_back(frame);
    frame->SetCseg(group);
    frame->setParent(parent);
    frame->show();
    return frame;
}

// Stacks the frames top to bottom in list order and keeps each x, so each frame's height must
// already be set by binding or ArrangeRows.
void TFrameCseg_List::Arrange()
{
    int top = 0;
    for (TFrameCseg* frame : frames_) {
        frame->move(frame->x(), top);
        top += frame->height();
    }
}

void TFrameCseg_List::SetRangeCallback(const std::function<void(TFrameCseg*, int, Qt::KeyboardModifiers)>& callback)
{
    // Only frames that hold Ctb2 rows take part; Ctab frames have no range.
    for (TFrameCseg* frame : frames_)
        if (frame->Ctb2Rows())
            frame->Ctb2Rows()->SetRangeCallback(callback);
}

void TFrameCseg_List::SetRange(int range)
{
    for (TFrameCseg* frame : frames_)
        if (frame->Ctb2Rows())
            frame->Ctb2Rows()->SetRange(range);
}

void TFrameCseg_List::AcceptChanges()
{
    for (TFrameCseg* frame : frames_)
        frame->AcceptChanges();
}

void TFrameCseg_List::SetPartsWidth(int width)
{
    for (TFrameCseg* frame : frames_)
        frame->SetPartsWidth(width);
}

void TFrameCseg_List::StoreCntt()
{
    for (TFrameCseg* frame : frames_)
        frame->StoreCntt();
}

void TFrameCseg_List::SetCntt(bool on)
{
    for (TFrameCseg* frame : frames_)
        frame->SetCntt(on);
}

void TFrameCseg_List::RepaintMutes()
{
    for (TFrameCseg* frame : frames_)
        frame->RepaintMutes();
}

void TFrameCseg_List::Assign(int channel, int kind, const TRowAssignment& value)
{
    for (TFrameCseg* frame : frames_)
        frame->Assign(channel, kind, value);
}

// Stops at the first modified frame.
bool TFrameCseg_List::IsModified() const
{
    for (const TFrameCseg* frame : frames_)
        if (frame->IsModified())
            return true;
    return false;
}
