#include "casm/UFrCtb2.h"

#include "casm/UFrCseg.h"

#include "casm/CasmDialog.h"
#include "casm/UFCtb2Unknown.h"
#include "model/Conv.h"
#include "model/NoteFunc.h"
#include "ui/DialogService.h"

#include <algorithm>

#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

const QStringList& GuitarNttItems()
{
    static const QStringList items{"All-Purpose", "Stroke", "Arpeggio"};
    return items;
}

constexpr int kGuitarNtr = 2;

int BlockOffset(int range)
{
    return range == 1 ? 28 : range == 2 ? 34 : 22;
}

QString RangeName(int range)
{
    if (range == 1)
        return Lang(512, "Middle Notes");
    if (range == 2)
        return Lang(513, "High Notes");
    return Lang(511, "Low Notes");
}

}  // namespace

QString RangeSectionText(int range)
{
    if (range == 1)
        return Lang(509, "Middle Notes Data (Click to change)");
    if (range == 2)
        return Lang(510, "High Notes Data (Click to change)");
    return Lang(508, "Low Notes Data (Click to change)");
}

int TFrameCtb2::NextFrameNumber()
{
    static int counter = 0;
    return ++counter;
}

TFrameCtb2::TFrameCtb2(QWidget* owner) : TChannelRow(owner)
{
    BuildControls();
    ConnectHandlers();
}

void TFrameCtb2::BuildControls()
{
    EditUnknown = new QLineEdit(this);
    EditUnknown->setObjectName("EditUnknown");
    EditUnknown->setReadOnly(true);
    EditUnknown->setToolTip(Lang(545, "Unknown data"));
    AddPopup(EditUnknown);
    ShapeUnknown = NewWarningLine("ShapeUnknown");
    Panel2 = new QWidget(this);
    Panel2->setObjectName("Panel2");
    BuildRangeControls();

    // Room for the 7 unknown bytes in hex, whichever digits they are.
    const int unknownWidth = EditUnknown->fontMetrics().horizontalAdvance(QString(14, QChar('D'))) + 12;
    Place(EditUnknown, After(CheckBoxReadOnly, 8), std::max(120, unknownWidth));
    const QRect unknown = EditUnknown->geometry();
    ShapeUnknown->setGeometry(unknown.left(), unknown.bottom() + 2, unknown.width(), 1);
    Panel2->setGeometry(After(EditUnknown, 8), 0, After(ComboBoxNotesRTR, 2), DesignedHeight);
    resize(After(Panel2, 4), DesignedHeight);
}

void TFrameCtb2::BuildRangeControls()
{
    EditLowestMiddleNote = NewNoteEdit(Panel2, "EditLowestMiddleNote");
    EditHighestMiddleNote = NewNoteEdit(Panel2, "EditHighestMiddleNote");
    ComboBoxNotesNTR = NewCombo(Panel2, "ComboBoxNotesNTR", NtrItems());
    ComboBoxNotesNTT = NewCombo(Panel2, "ComboBoxNotesNTT", TextLines(Sff2NttNames));
    CheckBoxNotesNTTBass = new QCheckBox(Panel2);
    CheckBoxNotesNTTBass->setObjectName("CheckBoxNotesNTTBass");
    ComboBoxNotesHK = NewCombo(Panel2, "ComboBoxNotesHK", KeyNameItems());
    EditNotesLL = NewNoteEdit(Panel2, "EditNotesLL");
    EditNotesHL = NewNoteEdit(Panel2, "EditNotesHL");
    ComboBoxNotesRTR = NewCombo(Panel2, "ComboBoxNotesRTR", RtrItems());

    Place(EditLowestMiddleNote, 2, 42);
    Place(EditHighestMiddleNote, After(EditLowestMiddleNote, 2), 42);
    Place(ComboBoxNotesNTR, After(EditHighestMiddleNote, 6), 70);
    Place(ComboBoxNotesNTT, After(ComboBoxNotesNTR, 4), 96);
    Place(CheckBoxNotesNTTBass, After(ComboBoxNotesNTT, 8), 20);
    Place(ComboBoxNotesHK, After(CheckBoxNotesNTTBass, 8), 46);
    Place(EditNotesLL, After(ComboBoxNotesHK, 4), 42);
    Place(EditNotesHL, After(EditNotesLL, 4), 42);
    Place(ComboBoxNotesRTR, After(EditNotesHL, 4), 112);
}

void TFrameCtb2::ConnectHandlers()
{
    connect(ComboBoxNotesNTR, &QComboBox::currentIndexChanged, this, [this](int index) { NotesNtrChanged(index); });
    connect(ComboBoxNotesNTT, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (Updating || index < 0 || !Record)
            return;
        CTB2_RANGE block = GetRangeData();
        if (index != block.GetNTT()) {
            block.SetNTT(uint8_t(index));
            WriteBlock(block);
        }
    });
    connect(CheckBoxNotesNTTBass, &QCheckBox::clicked, this, [this](bool ticked) {
        if (Updating || !Record)
            return;
        CTB2_RANGE block = GetRangeData();
        if (ticked != block.GetBass()) {
            block.SetBass(ticked);
            WriteBlock(block);
        }
    });
    auto onBlockByte = [this](QComboBox* box, int byte) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, byte](int index) {
            if (Updating || index < 0 || !Record)
                return;
            CTB2_RANGE block = GetRangeData();
            if (index != block.Bytes[byte]) {
                block.Bytes[byte] = uint8_t(index);
                WriteBlock(block);
            }
        });
    };
    onBlockByte(ComboBoxNotesHK, 2);
    onBlockByte(ComboBoxNotesRTR, 5);
    OnClick(EditNotesLL, [this] { PickBlockLimit(false); });
    OnClick(EditNotesHL, [this] { PickBlockLimit(true); });
    OnClick(EditLowestMiddleNote, [this] { PickMiddleNote(false); });
    OnClick(EditHighestMiddleNote, [this] { PickMiddleNote(true); });
}

Ctab_BASE* TFrameCtb2::Base() const
{
    return Record;
}

void TFrameCtb2::SetRecord(Ctb2* record)
{
    Record = record;
    if (Record)
        BindBase();
}

void TFrameCtb2::Refresh()
{
    if (!Record)
        return;
    const bool wasUpdating = Updating;
    Updating = true;
    RefreshCommon();
    EditLowestMiddleNote->setText(NoteText(Record->GetMidLow()));
    EditHighestMiddleNote->setText(NoteText(Record->GetMidHigh()));
    if (Range == NextRange)
        Range = MiddleRange;
    SetRange(Range);
    ShowUnknownBytes();
    Updating = wasUpdating;
}

void TFrameCtb2::ShowUnknownBytes()
{
    EditUnknown->setText(QString::fromStdString(Record->GetSpecialHex()));
    ShapeUnknown->setVisible(Record->GetSpecialLength() != 7);
}

void TFrameCtb2::ShowChanged()
{
    ImageChanged->setVisible(IsModified());
}

CTB2_RANGE TFrameCtb2::GetRangeData() const
{
    CTB2_RANGE block;
    if (Record)
        for (int i = 0; i < 6; ++i)
            block.Bytes[i] = Record->GetByte(BlockOffset(Range) + i);
    return block;
}

void TFrameCtb2::SetRangeData(const CTB2_RANGE& block)
{
    if (!Record)
        return;
    if (Range == MiddleRange)
        Record->SetMidRange(block);
    else if (Range == HighRange)
        Record->SetHighRange(block);
    else
        Record->SetLowRange(block);
}

void TFrameCtb2::WriteBlock(const CTB2_RANGE& block)
{
    SetRangeData(block);
    ShowChanged();
}

void TFrameCtb2::SetRange(int range)
{
    Range = range;
    const int shown = range >= LowRange && range <= HighRange ? range : LowRange;
    const bool wasUpdating = Updating;
    Updating = true;
    const CTB2_RANGE block = GetRangeData();
    ShowRangeHints(shown);
    EditLowestMiddleNote->setVisible(shown == MiddleRange);
    EditHighestMiddleNote->setVisible(shown == MiddleRange);
    ShowRangeRule(block.GetNTR(), block.GetNTT(), false);
    CheckBoxNotesNTTBass->setChecked(block.GetBass());
    SelectComboIndex(*ComboBoxNotesHK, block.GetHighKey());
    EditNotesLL->setText(NoteText(block.GetNoteLow()));
    EditNotesHL->setText(NoteText(block.GetNoteHigh()));
    SelectComboIndex(*ComboBoxNotesRTR, block.GetRTR());
    Updating = wasUpdating;
}

void TFrameCtb2::ShowRangeHints(int range)
{
    const QString s = " (" + RangeName(range) + ")";
    const QString click = Lang(506, "Click to change");
    ComboBoxNotesNTR->setToolTip("Note Transposition Rule" + s);
    ComboBoxNotesNTT->setToolTip("Note Transposition Table" + s);
    CheckBoxNotesNTTBass->setToolTip("Note Transposition Table Bass" + s);
    ComboBoxNotesHK->setToolTip("High Key" + s);
    EditNotesLL->setToolTip("Note Low Limit" + s + "\n" + click);
    EditNotesHL->setToolTip("Note High Limit" + s + "\n" + click);
    ComboBoxNotesRTR->setToolTip("Retrigger Rule" + s);
    EditLowestMiddleNote->setToolTip("Lowest Note (" + RangeName(MiddleRange) + ")\n" + click);
    EditHighestMiddleNote->setToolTip("Highest Note (" + RangeName(MiddleRange) + ")\n" + click);
}

void TFrameCtb2::SetRangeRule(int ntr, int ntt)
{
    ShowRangeRule(ntr, ntt, true);
}

void TFrameCtb2::ShowRangeRule(int ntr, int ntt, bool write)
{
    CTB2_RANGE block = GetRangeData();
    bool changed = false;
    if (ntr != block.GetNTR()) {
        block.SetNTR(uint8_t(ntr));
        changed = true;
    }
    const bool wasUpdating = Updating;
    Updating = true;
    SelectComboIndex(*ComboBoxNotesNTR, block.GetNTR());
    FillComboBox(*ComboBoxNotesNTT, ntr == kGuitarNtr ? GuitarNttItems() : TextLines(Sff2NttNames));
    if (ntt != block.GetNTT()) {
        block.SetNTT(uint8_t(ntt));
        changed = true;
    }
    if (block.GetNTT() >= ComboBoxNotesNTT->count()) {
        block.SetNTT(0);
        changed = true;
    }
    SelectComboIndex(*ComboBoxNotesNTT, block.GetNTT());
    Updating = wasUpdating;
    if (changed && write)
        WriteBlock(block);
}

void TFrameCtb2::NotesNtrChanged(int index)
{
    if (Updating || index < 0 || !Record)
        return;
    CTB2_RANGE block = GetRangeData();
    if (index == block.GetNTR())
        return;
    const int shownNtt = ComboBoxNotesNTT->currentIndex();
    block.SetNTR(uint8_t(index));
    SetRangeData(block);
    Updating = true;
    SetRangeRule(index, shownNtt < 0 ? block.GetNTT() : shownNtt);
    Updating = false;
    ShowChanged();
}

void TFrameCtb2::PickBlockLimit(bool high)
{
    if (Updating || !Record)
        return;
    CTB2_RANGE block = GetRangeData();
    uint8_t& byte = block.Bytes[high ? 4 : 3];
    int note = byte;
    if (!PickNote(note) || note == byte)
        return;
    byte = uint8_t(note);
    WriteBlock(block);
    (high ? EditNotesHL : EditNotesLL)->setText(NoteText(byte));
}

void TFrameCtb2::PickMiddleNote(bool high)
{
    // Acts even while the row fills its controls, as the designed row did.
    if (!Record)
        return;
    const uint8_t old = high ? Record->GetMidHigh() : Record->GetMidLow();
    int note = old;
    if (!PickNote(note) || note == old)
        return;
    if (high)
        Record->SetMidHigh(uint8_t(note));
    else
        Record->SetMidLow(uint8_t(note));
    (high ? EditHighestMiddleNote : EditLowestMiddleNote)->setText(NoteText(uint8_t(note)));
    ShowChanged();
}

void TFrameCtb2::ImageChangedClick()
{
    if (!Record)
        return;
    RestoreUndoCopy();
    Refresh();
    Record->SetModified(false);
    ShowChanged();
}

bool TFrameCtb2::EditComponent(const QString& name)
{
    if (name == "EditUnknown")
        EditUnknownBytes();
    else if (name == "EditLowestMiddleNote" || name == "EditHighestMiddleNote")
        AskMiddleNote(name == "EditHighestMiddleNote");
    else if (name == "EditNotesHL" || name == "EditNotesLL")
        AskBlockLimit(name == "EditNotesHL");
    else
        return false;
    return true;
}

void TFrameCtb2::EditUnknownBytes()
{
    TFormCtb2Unknown form(this);
    FormCtb2Unknown = &form;
    form.SetData(Record->GetSpecialLength(), Record->GetSpecialData());
    if (Dialogs().ExecModal(form) == mrOk && form.Length() != 0)
        Record->SetSpecialData(form.Length(), form.Data.data());
    FormCtb2Unknown = nullptr;
    ShowChanged();
    ShowUnknownBytes();
}

void TFrameCtb2::AskMiddleNote(bool high)
{
    uint8_t note = high ? Record->GetMidHigh() : Record->GetMidLow();
    QLineEdit& edit = high ? *EditHighestMiddleNote : *EditLowestMiddleNote;
    if (!AskNoteName(high ? "Please enter the Highest Middle Note" : "Please enter the Lowest Middle Note", edit,
                     note))
        return;
    if (high)
        Record->SetMidHigh(note);
    else
        Record->SetMidLow(note);
    ShowChanged();
    edit.setText(NoteText(note));
}

void TFrameCtb2::AskBlockLimit(bool high)
{
    static const char* const kRangeWords[3] = {"Low Notes", "Middle Notes", "High Notes"};
    const int shown = Range >= LowRange && Range <= HighRange ? Range : LowRange;
    const std::string prompt = std::string("Please enter the ") + (high ? "Note High Limit" : "Note Low Limit") +
                               " of " + kRangeWords[shown];
    CTB2_RANGE block = GetRangeData();
    uint8_t& byte = block.Bytes[high ? 4 : 3];
    QLineEdit& edit = high ? *EditNotesHL : *EditNotesLL;
    if (!AskNoteName(prompt, edit, byte))
        return;
    WriteBlock(block);
    edit.setText(NoteText(byte));
}

TFrameCtb2Header::TFrameCtb2Header(QWidget* owner, QWidget* sectionFrame)
    : TChannelHeader(owner, sectionFrame,
                     {"", "Src", "Dst", "Name", "Note Mute", "Chord Mute", "C.R.", "C.T.", "A.S.", "R.O.", "Unknown",
                      "Middle Notes Data (Click to change)"},
                     {28, 63, 63, 80, 156, 125, 50, 50, 50, 50, 124, 460})
{
    HeaderControl1->setSectionsClickable(true);
    connect(HeaderControl1, &QHeaderView::sectionClicked, this,
            [this](int section) { HeaderControl1SectionClick(section); });
}

void TFrameCtb2Header::HeaderControl1SectionClick(int section)
{
    if (section == RangeSection && OnRangeClick)
        OnRangeClick(qobject_cast<TFrameCseg*>(SectionFrame()), TFrameCtb2::NextRange, HeaderControl1->PressModifiers);
}

void TFrameCtb2Header::SizeSections(const TFrameCtb2& row)
{
    std::vector<int> lefts = row.CommonSectionLefts();
    for (const QWidget* control : std::initializer_list<const QWidget*>{row.EditUnknown, row.Panel2})
        lefts.push_back(control->x());
    SizeSections(lefts, row.width());
}

void TFrameCtb2_List::SetRangeCallback(TFrameCtb2Header::RangeCallback callback)
{
    if (header_)
        header_->OnRangeClick = std::move(callback);
}

int TFrameCtb2_List::GetRange() const
{
    return rows_.empty() ? TFrameCtb2::NextRange : rows_.front()->Range;
}

void TFrameCtb2_List::SetRange(int range)
{
    if (rows_.empty())
        return;
    if (range == TFrameCtb2::NextRange)
        range = GetRange() + 1;
    if (range > TFrameCtb2::HighRange)
        range = TFrameCtb2::LowRange;
    for (TFrameCtb2* row : rows_)
        row->SetRange(range);
    if (header_)
        header_->SetSectionText(TFrameCtb2Header::RangeSection, RangeSectionText(range));
}
