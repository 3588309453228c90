/*
 * Builds one Ctab channel row. To the common controls of TChannelRow it adds NTR, NTT with a bass
 * box, high key, note low and high limits, RTR and a read-only special-features field, laid out
 * left to right. Combo changes and limit picks write straight into the bound Ctab record. The
 * row's Cntt NTT override lives in CnttNtt, with CnttNttBackup as the last accepted value, until
 * the frame stores it into the group. TFrameCtabHeader labels the sections and sizes them from a
 * row's control positions.
 */
#include "casm/UFrCtab.h"

#include "casm/CasmDialog.h"
#include "casm/UFSpecialFeatures.h"
#include "model/CasmStruct.h"
#include "model/Conv.h"
#include "model/NoteFunc.h"
#include "ui/DialogService.h"

#include <QCheckBox>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

// The common tail of both limit tooltips.
const char* const kLimitHint =
    "Note Low Limit and Note High Limit specify the low and high note limits for all notes in the specified "
    "part. Notes outside this range are transposed to the nearest octave within the range";

}  // namespace

int TFrameCtab::NextFrameNumber()
{
    static int counter = 0;
    return ++counter;
}

TFrameCtab::TFrameCtab(QWidget* owner) : TChannelRow(owner)
{
    // Handlers are connected only after every control they use exists.
    BuildControls();
    ConnectHandlers();
}

void TFrameCtab::BuildControls()
{
    auto newCombo = [this](const char* name, const QStringList& items) { return NewCombo(this, name, items); };
    auto newNoteEdit = [this](const char* name) { return NewNoteEdit(this, name); };
    ComboBoxNTR = newCombo("ComboBoxNTR", NtrItems());
    ComboBoxNTT = newCombo("ComboBoxNTT", TextLines(Sff1NttNames));
    CheckBoxNTTBass = new QCheckBox(this);
    CheckBoxNTTBass->setObjectName("CheckBoxNTTBass");
    ComboBoxHK = newCombo("ComboBoxHK", KeyNameItems());
    EditLL = newNoteEdit("EditLL");
    EditHL = newNoteEdit("EditHL");
    ComboBoxRTR = newCombo("ComboBoxRTR", RtrItems());
    EditExtra = new QLineEdit(this);
    EditExtra->setObjectName("EditExtra");
    EditExtra->setReadOnly(true);
    AddPopup(EditExtra);
    ShapeExtra = NewWarningLine("ShapeExtra");

    // Each control starts after the right edge of the previous one plus a gap, so this order and
    // these widths decide where SizeSections finds the header lefts.
    Place(ComboBoxNTR, After(CheckBoxReadOnly, 8), 70);
    Place(ComboBoxNTT, After(ComboBoxNTR, 4), 82);
    Place(CheckBoxNTTBass, After(ComboBoxNTT, 8) + 8, 20);
    Place(ComboBoxHK, After(CheckBoxNTTBass, 16), 46);
    Place(EditLL, After(ComboBoxHK, 4), 42);
    Place(EditHL, After(EditLL, 4), 42);
    Place(ComboBoxRTR, After(EditHL, 4), 112);
    Place(EditExtra, After(ComboBoxRTR, 4), 110);
    const QRect extra = EditExtra->geometry();
    // A one-pixel warning line just under the special-features field, shown by ShowSpecialBytes.
    ShapeExtra->setGeometry(extra.left(), extra.bottom() + 2, extra.width(), 1);
    // The row ends 4 pixels past the special-features field.
    resize(After(EditExtra, 4), DesignedHeight);

    ComboBoxNTR->setToolTip(Lang(538, "Specifies the transposition rule to be used by the transposition table"));
    ComboBoxNTT->setToolTip(
        Lang(539, "Specifies the note transposition table to be used for source pattern transposition"));
    CheckBoxNTTBass->setToolTip(Lang(540, "Note Transposition Table Bass"));
    ComboBoxHK->setToolTip(Lang(
        541, "Specifies the upper root limit. Chords with a root higher than the specified limit will be played in "
             "the octave immediately below the high-key limit. This setting is effective only when the NTR  is set "
             "to \u201cRoot Trans\u201d"));
    EditLL->setToolTip(Lang(542, (std::string("Note Low Limit\n") + kLimitHint).c_str()));
    EditHL->setToolTip(Lang(542, (std::string("Note High Limit\n") + kLimitHint).c_str()));
    ComboBoxRTR->setToolTip(Lang(543, "Specifies how notes held through chord"));
    EditExtra->setToolTip(Lang(544, "Special features\nOne or more data bytes"));
}

void TFrameCtab::ConnectHandlers()
{
    // NTR, high key and RTR write their index straight into the record; NTT goes through
    // NttChanged because it may be the override instead.
    ConnectIndexWriter(ComboBoxNTR, [this](uint8_t value) { Record->SetNTR(value); });
    ConnectIndexWriter(ComboBoxHK, [this](uint8_t value) { Record->SetHighKey(value); });
    ConnectIndexWriter(ComboBoxRTR, [this](uint8_t value) { Record->SetRTR(value); });
    connect(ComboBoxNTT, &QComboBox::currentIndexChanged, this, [this](int index) { NttChanged(index); });
    connect(CheckBoxNTTBass, &QCheckBox::clicked, this, [this] { NttBassClick(); });
    OnClick(EditLL, [this] { PickLimit(*EditLL, false); });
    OnClick(EditHL, [this] { PickLimit(*EditHL, true); });
}

Ctab_BASE* TFrameCtab::Base() const
{
    return Record;
}

// A null record leaves the controls as they are.
void TFrameCtab::SetRecord(Ctab* record)
{
    Record = record;
    if (Record)
        BindBase();
}

// Current and backup are set together, so a freshly loaded override does not count as a change.
void TFrameCtab::LoadCntt(const Cntt& entry)
{
    CnttNtt = CnttNttBackup = entry.GetNTT();
    RefreshNtt();
}

void TFrameCtab::Refresh()
{
    if (!Record)
        return;
    // Updating stays set for the whole refresh, so the change handlers ignore the combos being
    // filled. The old value is restored, not cleared, so an outer caller's flag survives.
    const bool wasUpdating = Updating;
    Updating = true;
    RefreshCommon();
    ShowSpecialBytes();
    SelectComboIndex(*ComboBoxNTR, Record->GetNTR());
    RefreshNtt();
    SelectComboIndex(*ComboBoxHK, Record->GetHighKey());
    EditLL->setText(NoteText(Record->GetNoteLow()));
    EditHL->setText(NoteText(Record->GetNoteHigh()));
    SelectComboIndex(*ComboBoxRTR, Record->GetRTR());
    Updating = wasUpdating;
}

void TFrameCtab::RefreshNtt()
{
    const bool wasUpdating = Updating;
    Updating = true;
    // Without an override the combo lists SFF1 names and shows the record's NTT (-1 without a
    // record). With one, the low nibble picks the SFF2 name and bit 7 ticks the bass box: 0x81
    // shows entry 1 with bass ticked.
    if (CnttNtt == NoOverride) {
        FillComboBox(*ComboBoxNTT, TextLines(Sff1NttNames));
        SelectComboIndex(*ComboBoxNTT, Record ? Record->GetNTT() : -1);
        CheckBoxNTTBass->hide();
    } else {
        FillComboBox(*ComboBoxNTT, TextLines(Sff2NttNames));
        SelectComboIndex(*ComboBoxNTT, CnttNtt & 0x0F);
        CheckBoxNTTBass->setChecked(CnttNtt & 0x80);
        CheckBoxNTTBass->show();
    }
    Updating = wasUpdating;
}

void TFrameCtab::ShowSpecialBytes()
{
    EditExtra->setText(QString::fromStdString(Record->GetSpecialHex()));
    // The warning line shows when the record's length is anything other than kCtabFixedSize + 1.
    ShapeExtra->setVisible(Record->Length() != kCtabFixedSize + 1);
}

bool TFrameCtab::IsModified() const
{
    return (Record && Record->IsModified()) || CnttNtt != CnttNttBackup;
}

void TFrameCtab::ShowChanged()
{
    ImageChanged->setVisible(IsModified());
}

void TFrameCtab::AcceptChanges()
{
    // The override backup is taken before the common accept, so after this IsModified is false for
    // the override as well.
    CnttNttBackup = CnttNtt;
    TChannelRow::AcceptChanges();
}

void TFrameCtab::NttChanged(int index)
{
    if (Updating || index < 0 || !Record)
        return;
    // With an override, the new index fills the low bits and the bass box supplies bit 7: index 3
    // with bass ticked gives 0x83.
    if (CnttNtt == NoOverride)
        Record->SetNTT(uint8_t(index));
    else
        CnttNtt = uint8_t(index | (CheckBoxNTTBass->isChecked() ? 0x80 : 0));
    ShowChanged();
}

void TFrameCtab::NttBassClick()
{
    // Only bit 7 ever changes here: 0x83 with bass unticked becomes 0x03, and a click that matches
    // the stored bit does nothing.
    if (Updating || CnttNtt == NoOverride)
        return;
    const bool ticked = CheckBoxNTTBass->isChecked();
    if (ticked == bool(CnttNtt & 0x80))
        return;
    CnttNtt = uint8_t(ticked ? CnttNtt | 0x80 : CnttNtt & 0x7F);
    ShowChanged();
}

void TFrameCtab::PickLimit(QLineEdit& edit, bool high)
{
    if (Updating || !Record)
        return;
    const uint8_t old = high ? Record->GetNoteHigh() : Record->GetNoteLow();
    int note = old;
    // A cancelled pick, or the same note again, leaves the record untouched and shows no change.
    if (!PickNote(note) || note == old)
        return;
    if (high)
        Record->SetNoteHigh(uint8_t(note));
    else
        Record->SetNoteLow(uint8_t(note));
    edit.setText(NoteText(uint8_t(note)));
    ShowChanged();
}

void TFrameCtab::SetCntt(bool on)
{
    if (!Record)
        return;
    bool changed = false;
    // Turning the override on converts the record's NTT: a bass NTT becomes 0x81, any other goes
    // through NttToSFF2.
    if (on && CnttNtt == NoOverride) {
        const uint8_t ntt = Record->GetNTT();
        CnttNtt = IsBassNtt(ntt) ? uint8_t(0x81) : NttToSFF2(ntt);
        changed = true;
    } else if (!on && CnttNtt != NoOverride) {
        CnttNtt = NoOverride;
        // The basic NTT comes from the override as bound or last saved; one
        // added since leaves the record's NTT as it is.
        if (CnttNttBackup != NoOverride)
            Record->SetNTT(NttToSFF1(CnttNttBackup));
        changed = true;
    }
    if (changed) {
        RefreshNtt();
        ShowChanged();
    }
}

// Undoes the whole row: the record is restored from its undo copy and marked unmodified, and the
// override returns to its backup.
void TFrameCtab::ImageChangedClick()
{
    if (!Record)
        return;
    RestoreUndoCopy();
    Refresh();
    Record->SetModified(false);
    CnttNtt = CnttNttBackup;
    RefreshNtt();
    ShowChanged();
}

// Returns false for any control it does not edit, leaving it to the caller.
bool TFrameCtab::EditComponent(const QString& name)
{
    if (name == "EditExtra") {
        EditSpecialFeatures();
    } else if (name == "EditHL" || name == "EditLL") {
        const bool high = name == "EditHL";
        uint8_t note = high ? Record->GetNoteHigh() : Record->GetNoteLow();
        QLineEdit& edit = high ? *EditHL : *EditLL;
        if (AskNoteName(high ? "Please enter the Note High Limit" : "Please enter the Note Low Limit", edit, note)) {
            if (high)
                Record->SetNoteHigh(note);
            else
                Record->SetNoteLow(note);
            ShowChanged();
            edit.setText(NoteText(note));
        }
    } else {
        return false;
    }
    return true;
}

void TFrameCtab::EditSpecialFeatures()
{
    TFormSpecialFeatures form(this);
    FormSpecialFeatures = &form;
    form.SetData(Record->GetSpecialLength(), Record->GetSpecialData());
    // A zero length from the dialog leaves the special data as it was; the change mark and the
    // bytes are refreshed even after a cancel.
    if (Dialogs().ExecModal(form) == mrOk && form.Length != 0)
        Record->SetSpecialData(form.Length, form.Data);
    FormSpecialFeatures = nullptr;
    ShowChanged();
    ShowSpecialBytes();
}

// 18 captions with 18 matching widths, starting with a blank section.
TFrameCtabHeader::TFrameCtabHeader(QWidget* owner, QWidget* sectionFrame)
    : TChannelHeader(owner, sectionFrame,
                     {"", Lang(516, "Src"), Lang(517, "Dst"), Lang(518, "Name"), Lang(519, "Note Mute"),
                      Lang(520, "Chord Mute"), Lang(521, "C.R."), Lang(522, "C.T."), Lang(523, "A.S."),
                      Lang(524, "R.O."), Lang(525, "NTR"), Lang(526, "NTT"), Lang(527, "Bass"), Lang(528, "H.K."),
                      Lang(529, "L.L."), Lang(530, "H.L."), Lang(531, "RTR"), Lang(532, "Special features")},
                     {28, 63, 63, 80, 78, 129, 50, 90, 28, 28, 74, 86, 36, 50, 46, 46, 116, 114})
{
}

// Takes the common section lefts, then the x of the eight Ctab controls in header order; the row's
// width closes the last section.
void TFrameCtabHeader::SizeSections(const TFrameCtab& row)
{
    std::vector<int> lefts = row.CommonSectionLefts();
    for (const QWidget* control : std::initializer_list<const QWidget*>{row.ComboBoxNTR, row.ComboBoxNTT, row.CheckBoxNTTBass, row.ComboBoxHK, row.EditLL, row.EditHL,
                           row.ComboBoxRTR, row.EditExtra})
        lefts.push_back(control->x());
    SizeSections(lefts, row.width());
}
