// The table editor's commands on many rows: marking by section, Src or Dst,
// the chord pickers and the Assign dialog for a section, a channel or the
// marked rows, renaming sections, the Src-to-Dst table, and the AutoStart,
// read-only and Cntt commands of the current and the marked rows.
#include "casm/ShownAs.h"
#include "casm/UFAssign.h"
#include "casm/UFBrevanto.h"
#include "casm/UFChRoot.h"
#include "casm/UFChType.h"
#include "casm/UFChordRT.h"
#include "casm/UFCntt.h"
#include "casm/UFSelSec.h"
#include "casm/UFTrChan.h"
#include "services/Lang.h"
#include "ui/DisplayText.h"
#include "ui/FontDialog.h"
#include "ui/RadioGroup.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>

namespace {

uint8_t KeyOf(TFormBrevanto::RowSet set, const CTAB& row)
{
    return set == TFormBrevanto::rsSrc ? row.Bytes[ctSrc] : row.Bytes[ctDst];
}

bool InSet(TFormBrevanto::RowSet set, const CTAB& row, const CTAB& current)
{
    switch (set) {
    case TFormBrevanto::rsSection: return row.Section() == current.Section();
    case TFormBrevanto::rsSelected: return row.Selected();
    default: return KeyOf(set, row) == KeyOf(set, current);
    }
}

}  // namespace

// ---------------------------------------------------------------- marking

void TFormBrevanto::MarkRowsLike(RowSet set, bool mark)
{
    const CTAB* current = CurrentRow();
    if (!current)
        return;
    const CTAB key = *current;
    for (int g = 1; g <= GridRowCount(); ++g) {
        CTAB* row = RowAt(g);
        if (row && InSet(set, *row, key)) {
            row->Bytes[ctSelected] = mark ? 1 : 0;
            RepaintRow(g);
        }
    }
    ShowMarkedCount();
}

void TFormBrevanto::MarkAll(bool mark)
{
    for (int g = 1; g <= GridRowCount(); ++g)
        if (CTAB* row = RowAt(g)) {
            row->Bytes[ctSelected] = mark ? 1 : 0;
            RepaintRow(g);
        }
    ShowMarkedCount();
}

void TFormBrevanto::SelectSections()
{
    const CTAB* current = CurrentRow();
    if (!current)
        return;
    TFormSelSec dialog(this);
    TShownAs<TFormSelSec> shown(FormSelSec, dialog);
    std::vector<std::string> names;
    for (const auto& row : CtabRows)
        if (std::find(names.begin(), names.end(), row->Section()) == names.end())
            names.push_back(row->Section());
    for (const std::string& name : names)
        dialog.AddSection(StyleRecordText(name), name == current->Section());
    if (Dialogs().ExecModal(dialog) == mrOk) {
        for (int i = 0; i < dialog.CheckListBox1->count(); ++i) {
            if (dialog.CheckListBox1->item(i)->checkState() != Qt::Checked)
                continue;
            for (auto& row : CtabRows)
                if (row->Section() == names[size_t(i)])
                    row->Bytes[ctSelected] = 1;
        }
    }
    FillGrid();
    shownRow_ = -1;
    StringGrid1Click();
    ShowMarkedCount();
}

// ---------------------------------------------------------------- row sets

std::vector<CTAB*> TFormBrevanto::RowsOf(RowSet set, const CTAB& current) const
{
    const CTAB key = current;
    std::vector<CTAB*> rows;
    for (const auto& row : CtabRows)
        if (InSet(set, *row, key))
            rows.push_back(row.get());
    return rows;
}

// ---------------------------------------------------------------- chord pickers

void TFormBrevanto::AssignChord(RowSet set, int which)
{
    CTAB* current = CurrentRow();
    if (!current || (set == rsSelected && MarkedCount() == 0))
        return;
    std::unique_ptr<TChordPickerDialog> picker;
    TRadioGroup* roots = nullptr;
    TRadioGroup* types = nullptr;
    if (which == 0) {
        auto* dialog = new TFormChordRoot(this);
        roots = dialog->RadioGroupChordRoot;
        picker.reset(dialog);
    } else if (which == 1) {
        auto* dialog = new TFormChordType(this);
        types = dialog->RadioGroupChordType;
        picker.reset(dialog);
    } else {
        auto* dialog = new TFormChordRootType(this);
        roots = dialog->RadioGroupChordRoot;
        types = dialog->RadioGroupChordType;
        picker.reset(dialog);
    }
    QString suffix;
    switch (set) {
    case rsSection: suffix = Lang(178, "for") + " " + StyleRecordText(current->Section()); break;
    case rsSrc: suffix = Lang(588, "for Src MIDI channel").trimmed() + " " + QString::number(current->Bytes[ctSrc] + 1); break;
    case rsDst: suffix = Lang(179, "for Dst MIDI channel").trimmed() + " " + QString::number(current->Bytes[ctDst] + 1); break;
    case rsSelected: suffix = Lang(187, "in selected"); break;
    }
    picker->setWindowTitle(picker->windowTitle() + " " + suffix);
    if (roots)
        roots->SetItemIndex(current->Bytes[ctChordRoot]);
    if (types)
        types->SetItemIndex(current->Bytes[ctChordType]);
    FormChordRoot = qobject_cast<TFormChordRoot*>(picker.get());
    FormChordType = qobject_cast<TFormChordType*>(picker.get());
    FormChordRootType = qobject_cast<TFormChordRootType*>(picker.get());
    const int result = Dialogs().ExecModal(*picker);
    FormChordRoot = nullptr;
    FormChordType = nullptr;
    FormChordRootType = nullptr;
    if (result != mrOk)
        return;
    std::vector<CTAB*> targets;
    if (picker->CheckBoxAll->isChecked())
        for (auto& row : CtabRows)
            targets.push_back(row.get());
    else
        targets = RowsOf(set, *current);
    bool changed = false;
    auto write = [&](CTAB* row, int byte, TRadioGroup* group) {
        if (group && group->ItemIndex() >= 0 && row->Bytes[byte] != uint8_t(group->ItemIndex())) {
            row->Bytes[byte] = uint8_t(group->ItemIndex());
            row->Bytes[ctModified] = 1;
            changed = true;
        }
    };
    for (CTAB* row : targets) {
        write(row, ctChordRoot, roots);
        write(row, ctChordType, types);
    }
    picker.reset();
    if (!changed)
        return;
    mUndo->setEnabled(true);
    FillGrid();
    shownRow_ = -1;
    StringGrid1Click();
}

// ---------------------------------------------------------------- Assign dialog

void TFormBrevanto::AssignByDialog(RowSet set)
{
    CTAB* current = CurrentRow();
    if (!current || (set == rsSelected && MarkedCount() == 0))
        return;
    const uint8_t* b = current->Bytes;
    TFormAssign dialog(this, set == rsSrc);
    TShownAs<TFormAssign> shown(FormAssign, dialog);
    switch (set) {
    case rsSection:
        dialog.setWindowTitle(Lang(182, "Assign to section") + " " + StyleRecordText(current->Section()));
        dialog.HideChannelList();
        break;
    case rsSrc:
    case rsDst: {
        const int channel = set == rsSrc ? b[ctSrc] : b[ctDst];
        dialog.setWindowTitle(dialog.windowTitle().trimmed() + " " + QString::number(channel + 1));
        dialog.SetChannel(channel);
        break;
    }
    case rsSelected:
        dialog.setWindowTitle(Lang(186, "Assign in selected"));
        dialog.HideChannelList();
        break;
    }
    dialog.RadioGroupNtr->SetItemIndex(b[ctNtr] < 2 ? b[ctNtr] : -1);
    dialog.ComboNtt->setCurrentIndex(b[ctNtt] < 6 ? b[ctNtt] : -1);
    dialog.ComboHighKey->setCurrentIndex(b[ctHighKey] < 12 ? b[ctHighKey] : -1);
    dialog.ComboRtr->setCurrentIndex(b[ctRtr] < 5 ? b[ctRtr] : -1);
    dialog.SpinLowLimit->setValue(b[ctLowLimit]);
    dialog.SpinHighLimit->setValue(b[ctHighLimit]);
    dialog.SetChordMute(b + ctMuteStart);
    dialog.SetNoteMute(b + ctNoteMute);
    dialog.AutoStart = (b[ctMuteStart] & 0x04) != 0;
    if (Dialogs().ExecModal(dialog) != mrOk)
        return;
    std::vector<CTAB*> targets;
    const int channel = dialog.Channel();
    for (auto& row : CtabRows) {
        const bool target = (set == rsSrc || set == rsDst)
                                ? channel == TFormAssign::kAllChannels || KeyOf(set, *row) == channel
                                : InSet(set, *row, *current);
        if (target)
            targets.push_back(row.get());
    }
    for (CTAB* row : targets)
        ApplyAssign(row, dialog);
    FillGrid();
    shownRow_ = -1;
    StringGrid1Click();
}

bool TFormBrevanto::ApplyAssign(CTAB* row, const TFormAssign& dialog)
{
    if (!row)
        return false;
    uint8_t* b = row->Bytes;
    bool ticked = false;
    // A list without a choice keeps the row's value.
    auto assign = [&](TFormAssign::Box box, int byte, int value) {
        if (!dialog.Ticked(box))
            return;
        ticked = true;
        if (value >= 0)
            b[byte] = uint8_t(value);
    };
    assign(TFormAssign::abNtr, ctNtr, dialog.RadioGroupNtr->ItemIndex());
    assign(TFormAssign::abNtt, ctNtt, dialog.ComboNtt->currentIndex());
    assign(TFormAssign::abHighKey, ctHighKey, dialog.ComboHighKey->currentIndex());
    assign(TFormAssign::abRtr, ctRtr, dialog.ComboRtr->currentIndex());
    assign(TFormAssign::abLowLimit, ctLowLimit, dialog.SpinLowLimit->value());
    assign(TFormAssign::abHighLimit, ctHighLimit, dialog.SpinHighLimit->value());
    if (dialog.Ticked(TFormAssign::abChordMute)) {
        ticked = true;
        b[ctMuteStart] = uint8_t((dialog.ChordMute.Bytes[0] & 0x03) | (b[ctMuteStart] & 0x04));
        std::copy(dialog.ChordMute.Bytes + 1, dialog.ChordMute.Bytes + 5, b + ctChordMute);
    }
    if (dialog.Ticked(TFormAssign::abNoteMute)) {
        ticked = true;
        b[ctNoteMute] = dialog.NoteMute[0];
        b[ctNoteMute + 1] = dialog.NoteMute[1];
    }
    if (dialog.Ticked(TFormAssign::abAutoStart)) {
        ticked = true;
        b[ctMuteStart] = uint8_t(dialog.AutoStart ? b[ctMuteStart] | 0x04 : b[ctMuteStart] & ~0x04);
    }
    if (ticked) {
        b[ctModified] = 1;
        mUndo->setEnabled(true);
    }
    return ticked;
}

// ---------------------------------------------------------------- sections and channels

void TFormBrevanto::RenameSelectedSections()
{
    const CTAB* current = CurrentRow();
    if (!current || MarkedCount() == 0)
        return;
    std::string text = StyleRecordText(current->Section()).toStdString();
    if (!WindowSettings().InputText(this, LangText(154, "Section"), LangText(406, "Enter new section name"), text))
        return;
    const QString trimmed = QString::fromStdString(text).trimmed();
    std::string name;
    if (trimmed.isEmpty() || !EnteredSectionName(trimmed, name))
        return;
    for (auto& row : CtabRows)
        if (row->Selected()) {
            row->SetSection(name);
            row->Bytes[ctModified] = 1;
            mUndo->setEnabled(true);
        }
    RefreshAll();
    shownRow_ = -1;
    StringGrid1Click();
}

void TFormBrevanto::SrcToDstTable()
{
    const CTAB* current = CurrentRow();
    if (!current)
        return;
    const std::string section = current->Section();
    TFormTrChTbl table(this);
    TShownAs<TFormTrChTbl> shown(FormTrChTbl, table);
    table.RGSection->SetItemText(0, StyleRecordText(section));
    for (int source = 1; source <= 16; ++source)
        table.SetDestination(source, QString::number(source));
    for (const auto& row : CtabRows)
        if (row->Section() == section)
            table.SetDestination((row->Bytes[ctSrc] & 0x0F) + 1, QString::number((row->Bytes[ctDst] & 0x0F) + 1));
    if (Dialogs().ExecModal(table) == mrOk) {
        std::array<uint8_t, 16> map{};
        for (int source = 1; source <= 16; ++source) {
            bool number = false;
            const int m = table.Destination(source).trimmed().toInt(&number);
            if (!number) {
                WindowSettings().ShowErrorMessage(
                    this, "'" + table.Destination(source).toStdString() + "' is not a valid integer value (Src " +
                              std::to_string(source) + ")",
                    LangText(366, "Error"));
                FillGrid();
                return;
            }
            map[size_t(source - 1)] = uint8_t(m >= 1 && m <= 16 ? m - 1 : 0);
        }
        const bool all = table.RGSection->ItemIndex() == 1;
        for (auto& row : CtabRows) {
            if (!all && row->Section() != section)
                continue;
            const uint8_t dst = map[row->Bytes[ctSrc] & 0x0F];
            if (dst != (row->Bytes[ctDst] & 0x0F)) {
                row->Bytes[ctDst] = dst;
                row->Bytes[ctModified] = 1;
                mUndo->setEnabled(true);
            }
        }
    }
    FillGrid();
}

void TFormBrevanto::UpdateAssignMenu()
{
    AssignTargets[rsSection]->setTitle(Lang(141, "&Section"));
    AssignTargets[rsDst]->setTitle(Lang(142, "&Dst"));
    const CTAB* current = CurrentRow();
    if (!current)
        return;
    AssignTargets[rsSection]->setTitle(AssignTargets[rsSection]->title() + " " + StyleRecordText(current->Section()));
    AssignTargets[rsDst]->setTitle(Lang(142, "Dst") + " " + QString::number(current->Bytes[ctDst] + 1));
    AssignTargets[rsSrc]->setTitle(Lang(155, "Src") + " " + QString::number(current->Bytes[ctSrc] + 1));
    AssignTargets[rsSelected]->setEnabled(MarkedCount() > 0);
}

// ---------------------------------------------------------------- AutoStart, read-only, Cntt

void TFormBrevanto::SetRowCntt(CTAB* row, int present, int value)
{
    if (!row || (row->Bytes[ctCnttPresent] == uint8_t(present) && row->Bytes[ctCnttValue] == uint8_t(value)))
        return;
    row->Bytes[ctCnttPresent] = uint8_t(present);
    row->Bytes[ctCnttValue] = uint8_t(value);
    RowChanged(row);
}

void TFormBrevanto::SetRowReadOnly(CTAB* row, int flag)
{
    if (!row || row->Bytes[ctReadOnly] == uint8_t(flag))
        return;
    row->Bytes[ctReadOnly] = uint8_t(flag);
    RowChanged(row);
}

void TFormBrevanto::SetRowAutoStart(CTAB* row, bool on)
{
    if (!row || ((row->Bytes[ctMuteStart] & 0x04) != 0) == on)
        return;
    row->Bytes[ctMuteStart] = uint8_t(on ? row->Bytes[ctMuteStart] | 0x04 : row->Bytes[ctMuteStart] & ~0x04);
    RowChanged(row);
}

void TFormBrevanto::ApplyToMarked(CTAB* current, const std::function<void(CTAB*)>& set)
{
    const bool several = current->Selected() && MarkedCount() > 1;
    set(current);
    if (several)
        for (int g = 1; g <= GridRowCount(); ++g)
            if (CTAB* row = RowAt(g); row && row != current && row->Selected())
                set(row);
}

void TFormBrevanto::PopupAutoStart(bool on)
{
    CTAB* current = CurrentRow();
    if (!current)
        return;
    ApplyToMarked(current, [this, on](CTAB* row) { SetRowAutoStart(row, on); });
    ShowPanel(*current);
}

void TFormBrevanto::PopupReadOnly(int flag)
{
    CTAB* current = CurrentRow();
    if (!current || (current->Bytes[ctReadOnly] != 0) == (flag != 0))
        return;
    ApplyToMarked(current, [this, flag](CTAB* row) { SetRowReadOnly(row, flag); });
    ShowPanel(*current);
}

void TFormBrevanto::SetAllReadOnly(int flag)
{
    for (auto& row : CtabRows)
        SetRowReadOnly(row.get(), flag);
    if (const CTAB* current = CurrentRow())
        ShowPanel(*current);
}

void TFormBrevanto::EditCntt()
{
    CTAB* current = CurrentRow();
    if (!current)
        return;
    TFormEditCntt picker(this);
    TShownAs<TFormEditCntt> shown(FormEditCntt, picker);
    picker.UpDownVal->setValue(current->Bytes[ctCnttValue]);
    const QPoint topLeft = geometry().topLeft() + QPoint(releasePoint_.x() - 140, releasePoint_.y() + 24);
    int left = topLeft.x();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        left = std::min(left, screen->geometry().width() - picker.width());
    picker.move(left, topLeft.y());
    const int result = Dialogs().ExecModal(picker);
    CNTT_ENTRY chosen{current->Bytes[ctCnttPresent], current->Bytes[ctCnttValue]};
    if (result == mrDeleteCntt)
        chosen = {0, current->Bytes[ctCnttValue]};
    else if (result == mrOk)
        chosen = {1, uint8_t(picker.UpDownVal->value())};
    if (SameCntt(chosen, {current->Bytes[ctCnttPresent], current->Bytes[ctCnttValue]}))
        return;
    ApplyToMarked(current, [this, chosen](CTAB* row) { SetRowCntt(row, chosen.Present, chosen.Value); });
    ShowPanel(*current);
}

void TFormBrevanto::DeleteAllCntt()
{
    for (auto& row : CtabRows)
        if (row->Bytes[ctCnttPresent]) {
            row->Bytes[ctCnttPresent] = 0;
            row->Bytes[ctCnttValue] = 0;
            row->Bytes[ctModified] = 1;
            mUndo->setEnabled(true);
        }
    FillGrid();
}

void TFormBrevanto::ChooseGridFont()
{
    QFont font = StringGrid1->font();
    if (ExecuteFontDialog(font, this))
        StringGrid1->setFont(font);
    const QFontMetrics metrics(StringGrid1->font());
    StringGrid1->verticalHeader()->setDefaultSectionSize(metrics.boundingRect("Yy").height() + 2);
    StringGrid1->viewport()->update();
}
