// The table editor's commands that move single rows: copy, cut and paste
// through the clipboard file "CasmCopy.ini" in the data folder, deleting
// rows, ".Ctab" row files, the byte editor, and the channel check.
#include "casm/ShownAs.h"
#include "ui/ChosenFile.h"
#include "casm/UFBrevanto.h"
#include "casm/UFEdBin.h"
#include "model/CtabRowFiles.h"
#include "model/CtabSections.h"
#include "services/FastIni.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/UFCheckCasm.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char* const kClipboardFile = "CasmCopy.ini";
const char* const kRowFileFilter = "Ctab section for Yamaha style (*.Ctab)";

// The channel name as a paste gives it back from the clipboard file, which
// keeps each value on one line and the name up to its first zero byte.
bool ClipboardKeepsChannelName(const CTAB& row)
{
    TIniSection section("0");
    for (const auto& [key, value] : ClipboardKeys(row))
        section.WriteString(key, value);
    CTAB pasted;
    ReadClipboardKeys(pasted, [&section](const std::string& key, const std::string& value) {
        return section.ReadString(key, value);
    });
    return std::equal(row.Bytes + ctName, row.Bytes + ctName + kCtabNameLength, pasted.Bytes + ctName);
}

}  // namespace

std::string TFormBrevanto::ClipboardPath() const
{
    return DataFilePath(kClipboardFile);
}

void TFormBrevanto::UpdatePaste()
{
    const bool exists = FileExists(ClipboardPath());
    for (QAction* paste : {mPaste, pmPaste})
        if (paste)
            paste->setEnabled(exists);
}

int TFormBrevanto::RowIndex(const CTAB* row) const
{
    if (!row)
        return -1;
    for (size_t i = 0; i < CtabRows.size(); ++i)
        if (CtabRows[i].get() == row)
            return int(i);
    return -1;
}

std::vector<CTAB*> TFormBrevanto::MarkedInGridOrder() const
{
    std::vector<CTAB*> rows;
    for (int g = 1; g <= GridRowCount(); ++g)
        if (CTAB* row = RowAt(g); row && row->Selected())
            rows.push_back(row);
    return rows;
}

void TFormBrevanto::RemoveRows(const std::vector<CTAB*>& rows)
{
    if (rows.empty())
        return;
    auto removed = [&](const CTAB* row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
    std::replace_if(rowAtGrid_.begin(), rowAtGrid_.end(), removed, nullptr);
    std::erase_if(CtabRows, [&](const std::unique_ptr<CTAB>& row) { return removed(row.get()); });
    mUndo->setEnabled(true);
}

void TFormBrevanto::RefreshAllQuietly()
{
    quietMove_ = true;
    RefreshAll();
    quietMove_ = false;
}

int TFormBrevanto::InsertionIndex() const
{
    // Before the current row; at the end of a table left without rows.
    const int current = RowIndex(CurrentRow());
    return current >= 0 ? current : int(CtabRows.size());
}

void TFormBrevanto::InsertRow(int index, std::unique_ptr<CTAB> row)
{
    row->Bytes[ctModified] = 1;
    CtabRows.insert(CtabRows.begin() + std::clamp(index, 0, int(CtabRows.size())), std::move(row));
    mUndo->setEnabled(true);
}

// ---------------------------------------------------------------- clipboard

bool TFormBrevanto::WriteClipboard(const std::vector<CTAB*>& rows)
{
    // Never loaded: the new file holds the copied rows and nothing else.
    TFastIniFile clipboard(ClipboardPath(), true);
    for (size_t n = 0; n < rows.size(); ++n) {
        TIniSection& section = clipboard.GetOrAddSection(std::to_string(n));
        for (const auto& [key, value] : ClipboardKeys(*rows[n]))
            section.WriteString(key, value);
    }
    const bool written = clipboard.UpdateFile();
    clipboard.Modified = false;
    if (!written)
        WindowSettings().ShowErrorMessage(this, LangText(100, "Unable to create the file") + "\n" + ClipboardPath(),
                                          LangText(366, "Error"));
    return written;
}

bool TFormBrevanto::SectionNamesTravel(const std::vector<CTAB*>& rows, const std::string& nothingDone)
{
    // A section name read from a CASM may hold what the clipboard file
    // cannot keep (a line break becomes a blank there) and what a paste or a
    // row-file load refuses: the row would come back in another section, or
    // a cut one not at all.
    for (const CTAB* row : rows) {
        const std::string fault = EnteredSectionNameFault(row->Section());
        if (fault.empty())
            continue;
        WindowSettings().ShowErrorMessage(this,
                                          nothingDone + " Section \"" + StyleRecordText(row->Section()).toStdString() +
                                              "\": " + fault + "\nRename the section first.",
                                          LangText(366, "Error"));
        return false;
    }
    return true;
}

bool TFormBrevanto::ChannelNamesTravel(const std::vector<CTAB*>& rows)
{
    // A channel name read from a CASM may hold a line break or bytes after
    // a zero byte, which the clipboard file gives back as blanks.
    for (const CTAB* row : rows) {
        if (ClipboardKeepsChannelName(*row))
            continue;
        WindowSettings().ShowErrorMessage(
            this,
            "Nothing was copied. Section \"" + StyleRecordText(row->Section()).toStdString() + "\", channel " +
                std::to_string(row->Bytes[ctSrc] + 1) +
                ": the channel name holds a control character or a zero byte, which the clipboard file cannot "
                "keep.\nEnter the channel name again first.",
            LangText(366, "Error"));
        return false;
    }
    return true;
}

void TFormBrevanto::CopyRows(bool cut)
{
    std::vector<CTAB*> rows = MarkedInGridOrder();
    if (rows.empty() && CurrentRow())
        rows.push_back(CurrentRow());
    // Refused before the old clipboard file goes, so a refusal changes nothing.
    if (!SectionNamesTravel(rows, "Nothing was copied.") || !ChannelNamesTravel(rows))
        return;
    std::error_code error;
    std::filesystem::remove(ClipboardPath(), error);
    // A cut removes rows only once the clipboard file holds them.
    const bool written = !rows.empty() && WriteClipboard(rows);
    UpdatePaste();
    if (!written)
        return;
    if (cut)
        RemoveRows(rows);
    RefreshAllQuietly();
}

void TFormBrevanto::PasteRows()
{
    const int at = InsertionIndex();
    if (!FileExists(ClipboardPath()))
        return;
    const TFastIniFile clipboard(ClipboardPath());
    const std::array<int, kStylePartCount> colors = WindowSettings().CasmColors();
    // Every section is read before a row goes in: a value that is no byte
    // ("Track=264") would be pasted as another, so such a file pastes
    // nothing and the message names the key and its value.
    std::vector<std::unique_ptr<CTAB>> rows;
    bool stopped = false;
    for (int n = 0;; ++n) {
        const TIniSection* section = clipboard.FindSection(std::to_string(n));
        if (!section)
            break;
        auto row = std::make_unique<CTAB>();
        std::optional<CtabKeyFault> fault;
        if (ReadClipboardKeys(
                *row,
                [section](const std::string& key, const std::string& value) { return section->ReadString(key, value); },
                &fault)) {
            rows.push_back(std::move(row));
            continue;
        }
        if (fault) {
            WindowSettings().ShowErrorMessage(this,
                                              "Nothing was pasted. Wrong data in the clipboard file...Row " +
                                                  std::to_string(n + 1) + ": " + CtabKeyFaultText(*fault) + "\n" +
                                                  ClipboardPath(),
                                              LangText(366, "Error"));
            return;
        }
        stopped = true;
        break;
    }
    for (size_t n = 0; n < rows.size(); ++n) {
        // The file keeps no colour: the row takes its section's.
        rows[n]->SetColor(GetSectionColor(rows[n]->Section(), colors));
        InsertRow(at + int(n), std::move(rows[n]));
    }
    if (stopped) {
        // Written by hand or by another program: the rows before it stay.
        WindowSettings().ShowErrorMessage(
            this,
            "Wrong data in the clipboard file...Row " + std::to_string(rows.size() + 1) +
                " has no record length 27..35, or a section name that is empty, longer than " +
                std::to_string(kCtabSectionNameMax) + " characters, or holds a \",\" or a control character.\n" +
                ClipboardPath(),
            LangText(366, "Error"));
    }
    RefreshAllQuietly();
}

void TFormBrevanto::DeleteRows()
{
    std::vector<CTAB*> rows = MarkedInGridOrder();
    if (!rows.empty()) {
        if (WindowSettings().DelConfirm() &&
            !WindowSettings().YesNoDialog(this, LangText(180, "Do you want delete selected?"),
                                          LangText(110, "Confirmation")))
            return;
    } else if (CurrentRow()) {
        rows.push_back(CurrentRow());
    }
    RemoveRows(rows);
    RefreshAllQuietly();
}

// ---------------------------------------------------------------- row files

void TFormBrevanto::SaveCtabClick()
{
    CTAB* current = CurrentRow();
    // A file that "Load from Ctab file" would refuse is not written.
    if (!current || !SectionNamesTravel({current}, "Nothing was saved."))
        return;
    TFileDialogRequest request;
    request.Title = "Save as Ctab section for Yamaha style";
    request.Folder = QString::fromStdString(SaveDialog2Folder);
    request.Filters = {kRowFileFilter};
    request.AskOverwrite = true;
    if (!Dialogs().SaveFile(this, request))
        return;
    const std::string fileName = WithDefaultExtension(request.FileName, "Ctab");
    SaveDialog2Folder = FolderOf(fileName);
    if (!WriteCtabRowFile(fileName, *current)) {
        WindowSettings().ShowErrorMessage(this, LangText(100, "Unable to create the file") + "\n" + fileName,
                                          LangText(366, "Error"));
        return;
    }
    WindowSettings().ShowInfoMessage(this, LangText(181, "Saved to Ctab file...") + "\n" + fileName,
                                     LangText(118, "Message"));
}

void TFormBrevanto::LoadCtabClick()
{
    const int at = InsertionIndex();
    TFileDialogRequest request;
    request.Title = "Load Ctab section for Yamaha style";
    request.Folder = QString::fromStdString(OpenDialog2Folder);
    request.Filters = {kRowFileFilter};
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    const std::string fileName = request.FileName.toStdString();
    OpenDialog2Folder = FolderOf(fileName);
    auto row = std::make_unique<CTAB>();
    std::string problem;
    switch (ReadCtabRowFile(fileName, *row)) {
    case CtabRowFileResult::Ok: break;
    case CtabRowFileResult::OpenError: problem = LangText(103, "Unable to open the file..."); break;
    case CtabRowFileResult::TextFile: problem = "This is a ctab text file, not a Ctab row file (.Ctab)..."; break;
    case CtabRowFileResult::BadLength: problem = "Wrong data in Ctab file...The record length is not 27..35"; break;
    case CtabRowFileResult::BadSection:
        problem = "Wrong data in Ctab file...The section name is empty or holds a \",\" or a control character "
                  "(a line break, a tab)";
        break;
    }
    if (!problem.empty()) {
        WindowSettings().ShowErrorMessage(this, problem + "\n" + fileName, LangText(366, "Error"));
        return;
    }
    InsertRow(at, std::move(row));
    RefreshAllQuietly();
}

// ---------------------------------------------------------------- byte editor and check

void TFormBrevanto::BinaryEditClick()
{
    CTAB* current = CurrentRow();
    if (!current)
        return;
    TFormEdBin editor(this);
    TShownAs<TFormEdBin> shown(FormEdBin, editor);
    editor.Row = *current;
    if (Dialogs().ExecModal(editor) == mrOk &&
        std::memcmp(editor.Row.Bytes, current->Bytes, size_t(ctLength) + 1) != 0) {
        // The length counts too: a record only made longer is a change.
        *current = editor.Row;
        RowChanged(current);
    }
    ShowPanel(*current);
}

void TFormBrevanto::CheckCasmClick()
{
    QStringList lines;
    for (const std::string& line :
         CheckCasmLines(CtabRows, LangText(183, "WARNING: PSR do not use channel"), LangText(184, "in section")))
        lines.push_back(DisplayText(line));
    if (lines.isEmpty())
        lines.push_back(Lang(185, "No warnings..."));
    ShowCheckLines(this, Lang(208, "Check CASM"), lines);
}
