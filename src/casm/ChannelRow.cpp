#include "casm/ChannelRow.h"

#include "casm/CasmDialog.h"
#include "casm/UFChordMute.h"
#include "casm/UFChords.h"
#include "casm/UFNoteMute.h"
#include "casm/UFrChordMute.h"
#include "casm/UFrNoteMute.h"
#include "model/CasmStruct.h"
#include "model/NoteFunc.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/UFSelNote.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QToolButton>

#include <map>
#include <tuple>

namespace {

QStringList NumberItems(int count)
{
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << QString::number(i);
    return items;
}

}  // namespace

QStringList ChordTypeItems()
{
    QStringList items;
    for (const char* name : ChordTypeNames)
        items << name;
    items << "stop";
    return items;
}

QStringList KeyNameItems()
{
    QStringList items;
    for (const char* name : NoteNames)
        items << name;
    return items;
}

const QStringList& NtrItems()
{
    static const QStringList items{"Transp", "Fixed", "Guitar"};
    return items;
}

const QStringList& RtrItems()
{
    static const QStringList items{"Stop", "Pitch Shift", "PS to root", "Retrigger", "RT to root", "Note generator"};
    return items;
}

QStringList TextLines(const char* text)
{
    return QString(text).split('\n', Qt::SkipEmptyParts);
}

QString NoteText(uint8_t note)
{
    return QString::fromStdString(NoteName(note));
}

void FillComboBox(QComboBox& box, const QStringList& items)
{
    box.clear();
    box.addItems(items);
}

void SelectComboIndex(QComboBox& box, int value)
{
    box.setCurrentIndex(value >= 0 && value < box.count() ? value : -1);
}

QIcon UndoIcon()
{
    // Drawn once: every channel row of a frames editor shows it.
    static const QString key = QStringLiteral("brevanto/channel-row-undo");
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return QIcon(cached);
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 110, 200), 2.5));
    QPainterPath arc;
    arc.moveTo(7, 10);
    arc.cubicTo(11, 4, 21, 6, 19, 14);
    arc.cubicTo(18, 18, 14, 20, 10, 19);
    painter.drawPath(arc);
    painter.setBrush(QColor(0, 110, 200));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(11, 7), QPointF(6, 14)}));
    painter.end();
    QPixmapCache::insert(key, picture);
    return QIcon(picture);
}

TChannelRow::TChannelRow(QWidget* owner) : QFrame(owner)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QFont rowFont("Tahoma");
    rowFont.setPixelSize(13);
    setFont(rowFont);
    BuildCommonControls();
    ConnectCommonHandlers();
}

void TChannelRow::BuildCommonControls()
{
    ImageChanged = new QToolButton(this);
    ImageChanged->setObjectName("ImageChanged");
    ImageChanged->setAutoRaise(true);
    ImageChanged->setIcon(UndoIcon());
    ImageChanged->setIconSize(QSize(24, 24));
    ImageChanged->setToolTip(Lang(501, "Click to undo changes"));
    ImageChanged->hide();
    auto newCombo = [this](const char* name, const QStringList& items) { return NewCombo(this, name, items); };
    ComboBoxSrcChan = newCombo("ComboBoxSrcChan", NumberItems(16));
    ComboBoxDstChan = newCombo("ComboBoxDstChan", NumberItems(16));
    EditName = new QLineEdit(this);
    EditName->setObjectName("EditName");
    LimitToStyleRecordText(*EditName, 8);
    FrameNoteMute = new TFrameNoteMute(this);
    FrameChordMute = new TFrameChordMute(this);
    ComboBoxChordRoot = newCombo("ComboBoxChordRoot", KeyNameItems());
    ComboBoxChordType = newCombo("ComboBoxChordType", ChordTypeItems());
    CheckBoxAutoStart = new QCheckBox(this);
    CheckBoxAutoStart->setObjectName("CheckBoxAutoStart");
    CheckBoxReadOnly = new QCheckBox(this);
    CheckBoxReadOnly->setObjectName("CheckBoxReadOnly");

    ComboBoxSrcChan->setToolTip(Lang(514, "Midi Source Channel"));
    ComboBoxDstChan->setToolTip(
        Lang(515, "The accompaniment midi channel to which the source channel should be mapped"));
    EditName->setToolTip(Lang(533, "Channel Name"));
    ComboBoxChordRoot->setToolTip(
        Lang(534, "Determines the original key of the source channel together with the Source Chord Type"));
    ComboBoxChordType->setToolTip(Lang(535, "Determines the original chord of the source channel"));
    CheckBoxAutoStart->setToolTip(Lang(536, "Auto Start"));
    CheckBoxReadOnly->setToolTip(Lang(537, "Defines if the data in the source channel is read only"));

    PopupMenuEdit = new QMenu(this);
    PopupMenuEdit->setObjectName("PopupMenuEdit");
    pmEdit = PopupMenuEdit->addAction(Lang(480, "Edit") + " ...", this, [this] { pmEditClick(); });
    pmEdit->setObjectName("pmEdit");
    for (QWidget* child : {static_cast<QWidget*>(FrameNoteMute), static_cast<QWidget*>(FrameChordMute),
                           static_cast<QWidget*>(ComboBoxChordType)})
        AddPopup(child);

    // The designed positions; the rows continue from the read-only box.
    ImageChanged->setGeometry(2, (DesignedHeight - 24) / 2, 24, 24);
    Place(ComboBoxSrcChan, 28, 58);
    Place(ComboBoxDstChan, After(ComboBoxSrcChan, 5), 58);
    Place(EditName, After(ComboBoxDstChan, 5), 75);
    Place(FrameNoteMute, After(EditName, 5), FrameNoteMute->width());
    Place(FrameChordMute, After(FrameNoteMute, 4), FrameChordMute->width());
    Place(ComboBoxChordRoot, After(FrameChordMute, 4), 46);
    Place(ComboBoxChordType, After(ComboBoxChordRoot, 4), 86);
    Place(CheckBoxAutoStart, After(ComboBoxChordType, 8) + 14, 20);
    Place(CheckBoxReadOnly, After(CheckBoxAutoStart, 8) + 14, 20);
}

void TChannelRow::ConnectCommonHandlers()
{
    connect(ImageChanged, &QToolButton::clicked, this, [this] { ImageChangedClick(); });
    ConnectIndexWriter(ComboBoxSrcChan, [this](uint8_t value) { Base()->SetSrcChannel(value); });
    ConnectIndexWriter(ComboBoxDstChan, [this](uint8_t value) { Base()->SetDstChannel(value); });
    connect(EditName, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (Updating || !Base())
            return;
        std::string name = StyleRecordBytes(text, 8);
        name.resize(8, ' ');
        if (name == Base()->NameBytes())
            return;
        Base()->SetName(name);
        Changed();
    });
    ConnectIndexWriter(ComboBoxChordRoot, [this](uint8_t value) { Base()->SetChordRoot(value); });
    ConnectIndexWriter(ComboBoxChordType, [this](uint8_t value) { Base()->SetChordType(value); });
    connect(CheckBoxAutoStart, &QCheckBox::clicked, this, [this] { CheckBoxAutoStartClick(); });
    connect(CheckBoxReadOnly, &QCheckBox::clicked, this, [this] { CheckBoxReadOnlyClick(); });
}

QComboBox* TChannelRow::NewCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMaxVisibleItems(16);
    FillComboBox(*box, items);
    return box;
}

QLineEdit* TChannelRow::NewNoteEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setCursor(Qt::PointingHandCursor);
    AddPopup(edit);
    return edit;
}

QFrame* TChannelRow::NewWarningLine(const char* name)
{
    // Filled from the palette: a style sheet of its own would give every
    // row a style object to build.
    auto* line = new QFrame(this);
    line->setObjectName(name);
    QPalette red = line->palette();
    red.setColor(QPalette::Window, Qt::red);
    line->setPalette(red);
    line->setAutoFillBackground(true);
    return line;
}

void TChannelRow::ConnectIndexWriter(QComboBox* box, std::function<void(uint8_t)> write)
{
    connect(box, &QComboBox::currentIndexChanged, this, [this, write = std::move(write)](int index) {
        if (Updating || index < 0 || !Base())
            return;
        write(uint8_t(index));
        Changed();
    });
}

int TChannelRow::After(const QWidget* control, int gap)
{
    return control->geometry().right() + 1 + gap;
}

namespace {

// The height a control asks for. A combo box's size hint measures the text
// of every item for its width, and a frames editor builds hundreds of
// them; only the height counts here, which is the same for every combo box
// of one style and font, so it is measured once for each.
int HintedHeight(const QWidget& control)
{
    const auto* box = qobject_cast<const QComboBox*>(&control);
    if (!box)
        return control.sizeHint().height();
    using Look = std::tuple<const QStyle*, QString, bool>;
    static std::map<Look, int> heights;
    const Look look{box->style(), box->font().key(), box->isEditable()};
    auto known = heights.find(look);
    if (known == heights.end())
        known = heights.emplace(look, box->sizeHint().height()).first;
    return known->second;
}

}  // namespace

void TChannelRow::Place(QWidget* control, int x, int width)
{
    const bool fixedHeight = control->minimumHeight() == control->maximumHeight();
    const int h = fixedHeight ? control->height() : std::min(HintedHeight(*control), DesignedHeight - 4);
    control->setGeometry(x, (DesignedHeight - h) / 2, width, h);
}

void TChannelRow::AddPopup(QWidget* child)
{
    child->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(child, &QWidget::customContextMenuRequested, this,
            [this, child](const QPoint& pos) { PopupMenuOn(child, child->mapToGlobal(pos)); });
}

void TChannelRow::PopupMenuOn(QWidget* child, const QPoint& globalPos)
{
    PopupComponent = child->objectName();
    PopupMenuEdit->popup(globalPos);
}

void TChannelRow::OnClick(QWidget* widget, std::function<void()> handler)
{
    filtered_.Watch(widget);
    clickHandlers_.emplace_back(widget, std::move(handler));
}

bool TChannelRow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (auto& [widget, handler] : clickHandlers_) {
            if (widget == watched) {
                handler();
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

std::vector<int> TChannelRow::CommonSectionLefts() const
{
    std::vector<int> lefts{0};
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             ComboBoxSrcChan, ComboBoxDstChan, EditName, FrameNoteMute, FrameChordMute, ComboBoxChordRoot,
             ComboBoxChordType, CheckBoxAutoStart, CheckBoxReadOnly})
        lefts.push_back(control->x());
    return lefts;
}

uint8_t TChannelRow::GetSrcChannel() const
{
    return Base() ? Base()->GetSrcChannel() : 0;
}

void TChannelRow::BindBase()
{
    if (!undoCopy_)
        undoCopy_ = std::make_unique<Ctab_BASE>(Base()->Bytes(), Base()->Length());
    Refresh();
    Base()->SetModified(false);
}

void TChannelRow::RestoreUndoCopy()
{
    if (Base() && undoCopy_)
        Base()->SetData(undoCopy_->Bytes(), undoCopy_->Length());
}

void TChannelRow::AcceptChanges()
{
    if (!Base())
        return;
    if (undoCopy_)
        undoCopy_->SetData(Base()->Bytes(), Base()->Length());
    else
        undoCopy_ = std::make_unique<Ctab_BASE>(Base()->Bytes(), Base()->Length());
    Base()->SetModified(false);
    undoCopy_->SetModified(false);
    ShowChanged();
}

void TChannelRow::RefreshCommon()
{
    const Ctab_BASE& record = *Base();
    EditName->setText(StyleRecordText(record.NameBytes()));
    SelectComboIndex(*ComboBoxSrcChan, record.GetSrcChannel());
    SelectComboIndex(*ComboBoxDstChan, record.GetDstChannel());
    SelectComboIndex(*ComboBoxChordRoot, record.GetChordRoot());
    SelectComboIndex(*ComboBoxChordType, record.GetChordType());
    CheckBoxAutoStart->setChecked(record.GetAutoStart());
    FrameNoteMute->NoteMute = record.GetNoteMute();
    FrameNoteMute->OnChange = [this](uint16_t mask) { NoteMuteChanged(mask); };
    FrameNoteMute->update();
    FrameChordMute->ChordMute = record.GetChordMute();
    FrameChordMute->OnChange = [this](CHORDMUTE value) { ChordMuteChanged(value); };
    FrameChordMute->update();
    // A set edit flag (any value but 0) makes the channel read-only.
    CheckBoxReadOnly->setChecked(record.GetReadOnly() != 0);
}

void TChannelRow::RepaintMutes()
{
    FrameNoteMute->update();
    FrameChordMute->update();
}

void TChannelRow::CheckBoxReadOnlyClick()
{
    if (Updating || !Base())
        return;
    const bool ticked = CheckBoxReadOnly->isChecked();
    if (ticked == (Base()->GetReadOnly() != 0))
        return;
    Base()->SetReadOnly(ticked ? 1 : 0);
    Changed();
}

void TChannelRow::CheckBoxAutoStartClick()
{
    if (Updating || !Base())
        return;
    const bool ticked = CheckBoxAutoStart->isChecked();
    if (ticked == Base()->GetAutoStart())
        return;
    Base()->SetAutoStart(ticked);
    Changed();
}

void TChannelRow::NoteMuteChanged(uint16_t mask)
{
    if (Updating || !Base() || mask == Base()->GetNoteMute())
        return;
    Base()->SetNoteMute(mask);
    Changed();
}

void TChannelRow::ChordMuteChanged(const CHORDMUTE& value)
{
    if (Updating || !Base())
        return;
    if (Base()->SetChordMute(value))
        Changed();
}

bool TChannelRow::PickNote(int& note)
{
    return ::PickNote(this, note);
}

bool TChannelRow::AskNoteName(const std::string& prompt, QLineEdit& edit, uint8_t& note)
{
    std::string text = edit.text().trimmed().toStdString();
    if (!WindowSettings().InputText(window(), "Note", prompt, text))
        return false;
    const int chosen = NoteFromName(QString::fromStdString(text).trimmed().toStdString());
    if (chosen == note)
        return false;
    note = uint8_t(chosen);
    return true;
}

void TChannelRow::pmEditClick()
{
    if (!Base())
        return;
    if (PopupComponent == "FrameNoteMute")
        EditNoteMute();
    else if (PopupComponent == "FrameChordMute")
        EditChordMute();
    else if (PopupComponent == "ComboBoxChordType")
        EditChordType();
    else if (!EditComponent(PopupComponent)) {
        QWidget* child = findChild<QWidget*>(PopupComponent);
        const QString className = child ? child->metaObject()->className() : QString();
        WindowSettings().ShowInfoMessage(this, (className + ":" + PopupComponent).toStdString(), "Edit");
    }
}

bool AskNoteMute(QWidget* owner, uint16_t& mask)
{
    TFormNoteMute form(owner);
    FormNoteMute = &form;
    // The whole of byte 11 goes in: the dialog keeps its upper bits, so an
    // unchanged OK writes nothing.
    const uint8_t preset[2] = {uint8_t(mask >> 8), uint8_t(mask & 0xFF)};
    form.SetNoteMute(preset);
    const bool ok = Dialogs().ExecModal(form) == mrOk;
    if (ok)
        mask = uint16_t(form.NoteMute[0] << 8 | form.NoteMute[1]);
    FormNoteMute = nullptr;
    return ok;
}

bool AskChordMute(QWidget* owner, CHORDMUTE& value)
{
    TFormChordMute form(owner);
    FormChordMute = &form;
    value.Bytes[0] &= 0x03;
    form.SetValue(value.Bytes);
    const bool ok = Dialogs().ExecModal(form) == mrOk;
    if (ok)
        std::copy(form.Value, form.Value + 5, value.Bytes);
    FormChordMute = nullptr;
    return ok;
}

void TChannelRow::EditNoteMute()
{
    uint16_t mask = FrameNoteMute->NoteMute;
    if (AskNoteMute(this, mask) && mask != Base()->GetNoteMute()) {
        Base()->SetNoteMute(mask);
        Changed();
        FrameNoteMute->NoteMute = mask;
        FrameNoteMute->update();
    }
}

void TChannelRow::EditChordMute()
{
    CHORDMUTE value = Base()->GetChordMute();
    if (AskChordMute(this, value) && Base()->SetChordMute(value)) {
        Changed();
        FrameChordMute->ChordMute = Base()->GetChordMute();
        FrameChordMute->update();
    }
}

void TChannelRow::EditChordType()
{
    TFormChords form(this);
    FormChords = &form;
    form.SingleChoice = true;
    const int type = Base()->GetChordType();
    const int preset = type < kChordTypeCount ? type : 0;
    form.TickOnly(preset);
    if (Dialogs().ExecModal(form) == mrOk) {
        const int ticked = form.FirstTicked();
        const int chosen = ticked < 0 ? preset : ticked;
        if (chosen != type) {
            Base()->SetChordType(uint8_t(chosen));
            Changed();
            Updating = true;
            SelectComboIndex(*ComboBoxChordType, chosen);
            Updating = false;
        }
    }
    FormChords = nullptr;
}

void TChannelRow::Assign(int channel, int kind, const TRowAssignment& value)
{
    if (Updating || !Base())
        return;
    if (channel == 16 || channel == Base()->GetSrcChannel()) {
        Ctab_BASE& record = *Base();
        switch (kind) {
        case TRowAssignment::Name:
            EditName->setText(StyleRecordText(value.Text));
            break;
        case TRowAssignment::ChordMute:
            record.SetChordMute(value.Chords);
            FrameChordMute->ChordMute = record.GetChordMute();
            FrameChordMute->update();
            break;
        case TRowAssignment::NoteMute:
            record.SetNoteMute(value.Mask);
            FrameNoteMute->NoteMute = record.GetNoteMute();
            FrameNoteMute->update();
            break;
        case TRowAssignment::DstChannel:
        case TRowAssignment::ChordRoot:
        case TRowAssignment::ChordType: {
            QComboBox* box = kind == TRowAssignment::DstChannel  ? ComboBoxDstChan
                             : kind == TRowAssignment::ChordRoot ? ComboBoxChordRoot
                                                                 : ComboBoxChordType;
            if (kind == TRowAssignment::DstChannel)
                record.SetDstChannel(value.Value);
            else if (kind == TRowAssignment::ChordRoot)
                record.SetChordRoot(value.Value);
            else
                record.SetChordType(value.Value);
            Updating = true;
            SelectComboIndex(*box, value.Value);
            Updating = false;
            break;
        }
        case TRowAssignment::AutoStart:
            CheckBoxAutoStart->setChecked(value.Flag);
            CheckBoxAutoStartClick();
            break;
        case TRowAssignment::ReadOnly:
            CheckBoxReadOnly->setChecked(value.Flag);
            CheckBoxReadOnlyClick();
            break;
        default:
            break;
        }
    }
    ShowChanged();
}
