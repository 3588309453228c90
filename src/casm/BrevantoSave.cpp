// The table editor's saving: the rows collected by section, the order
// dialog, writing the working file or another one, reading another CASM
// file in place of the working file, and the question on closing.
#include "casm/ShownAs.h"
#include "ui/ChosenFile.h"
#include "casm/UFBrevanto.h"
#include "casm/UFCasmOrder.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/ChunkIO.h"
#include "model/SaveList.h"
#include "services/File.h"
#include "services/Lang.h"
#include "ui/CasmHost.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/WindowSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <filesystem>

namespace {

const char* const kCasmFilter = "Yamaha CASM section (*.csm)";

// Sets the current folder back when a save ends, whatever way it ends.
class TCurrentFolderGuard {
public:
    TCurrentFolderGuard() : folder_(QDir::currentPath()) {}
    ~TCurrentFolderGuard() { QDir::setCurrent(folder_); }
    TCurrentFolderGuard(const TCurrentFolderGuard&) = delete;
    TCurrentFolderGuard& operator=(const TCurrentFolderGuard&) = delete;

private:
    QString folder_;
};

TFileDialogRequest CasmFileRequest(const char* title, const std::string& folder)
{
    TFileDialogRequest request;
    request.Title = title;
    request.Folder = QString::fromStdString(folder);
    request.Filters = {kCasmFilter};
    return request;
}

// Tells the user which sections break a rule of what the CASM readers take
// back; true when none does. Such a save would write a CASM that the next
// read refuses, so nothing is written.
bool SectionsReadBack(QWidget* owner, const SAVE_LIST& sections)
{
    const std::vector<SAVE_LIST::Fault> faults = sections.Faults();
    if (faults.empty())
        return true;
    std::string text = LangText(116, "Unable to save...");
    for (const SAVE_LIST::Fault& fault : faults)
        text += "\n" + SectionFaultText(StyleRecordText(fault.Section).toStdString(), fault.Check);
    WindowSettings().ShowErrorMessage(owner, text, LangText(366, "Error"));
    return false;
}

}  // namespace

bool CompressedFormat = true;

bool TFormBrevanto::SaveCasmFile(const std::string& path)
{
    TCurrentFolderGuard folder;
    CasmSaveList.Clear();
    const bool saved = CollectRows(this) && WriteInOrder(path);
    CasmSaveList.Clear();
    if (!saved)
        return false;
    for (auto& row : CtabRows)
        row->Bytes[ctModified] = 0;
    mUndo->setEnabled(false);
    FillGrid();
    return true;
}

bool TFormBrevanto::CollectRows(QWidget* owner)
{
    for (const auto& row : CtabRows) {
        const std::string section = row->Section();
        if (!CasmSaveList.AddCtab(section, row->Bytes, uint8_t(row->Length()))) {
            WindowSettings().ShowErrorMessage(owner, LangText(116, "Unable to save..."), LangText(118, "Message"));
            return false;
        }
        if (!CasmSaveList.SetCntt(section, row->Bytes[ctSrc], row->Bytes[ctCnttPresent], row->Bytes[ctCnttValue])) {
            const std::string why =
                SectionFaultText(StyleRecordText(section).toStdString(), {CasmFault::BadSource, row->Bytes[ctSrc]});
            WindowSettings().ShowErrorMessage(owner, LangText(116, "Unable to save...") + "\n" + why,
                                              LangText(366, "Error"));
            return false;
        }
    }
    return true;
}

bool TFormBrevanto::WriteInOrder(const std::string& path)
{
    CasmSaveList.Group();
    if (!SectionsReadBack(this, CasmSaveList))
        return false;
    TFormCasmOrder order(this, CasmSaveList);
    TShownAs<TFormCasmOrder> shown(FormCasmOrder, order);
    order.CheckBoxCompressed->setChecked(CompressedFormat);
    if (Dialogs().ExecModal(order) != mrOk)
        return false;
    // Kept for the run; sections of equal content are written as one group
    // whichever way the box is set.
    CompressedFormat = order.CheckBoxCompressed->isChecked();
    if (CasmSaveList.WriteCasm(path))
        return true;
    WindowSettings().ShowErrorMessage(this, LangText(100, "Unable to create the file") + "\n" + path,
                                      LangText(366, "Error"));
    return false;
}

void TFormBrevanto::SaveClick()
{
    if (SaveCasmFile(path_))
        WindowSettings().ShowInfoMessage(this, LangText(174, "The CASM data is saved to file..."),
                                         LangText(175, "Saved..."));
    CasmHost().CasmSaved();
}

void TFormBrevanto::SaveAsClick()
{
    TFileDialogRequest request = CasmFileRequest("Save as CASM file...", SaveDialogFolder);
    request.AskOverwrite = true;
    if (!Dialogs().SaveFile(this, request))
        return;
    const std::string fileName = WithDefaultExtension(request.FileName, "csm");
    SaveDialogFolder = FolderOf(fileName);
    if (SaveCasmFile(fileName))
        WindowSettings().ShowInfoMessage(this, LangText(174, "The CASM data is saved to file...") + "\n" + fileName,
                                         LangText(118, "Message"));
}

void TFormBrevanto::OpenClick()
{
    TFileDialogRequest request = CasmFileRequest("Open CASM file for current style...", OpenDialogFolder);
    request.MustExist = true;
    if (!Dialogs().OpenFile(this, request))
        return;
    const std::string chosen = WithDefaultExtension(request.FileName, "csm");
    OpenDialogFolder = FolderOf(chosen);
    if (SameFile(chosen, path_)) {
        LoadCasmFile(path_);
        return;
    }
    const std::string question = LangText(176, "Do you want to use this CASM file for current loaded style?");
    if (!WindowSettings().YesNoDialog(this, question, LangText(91, "Attention...")) ||
        !WindowSettings().YesNoDialog(this, question, LangText(177, "Are you sure?...")))
        return;
    ReplaceWorkingFile(chosen);
}

// The chosen file is read first: a file the reader refuses would otherwise
// end up in the working file and so in the next saved style.
bool TFormBrevanto::ReplaceWorkingFile(const std::string& chosen)
{
    const CtabLoadMessages messages = LoadMessages();
    CtabLoadData data;
    if (!::LoadCasmFile(chosen, WindowSettings().CasmColors(), data, &messages))
        return false;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(chosen, bytes)) {
        WindowSettings().ShowErrorMessage(this, LangText(103, "Unable to open the file...") + "\n" + chosen,
                                          LangText(366, "Error"));
        return false;
    }
    // The working file is the chunk alone, as the readers took it. A chunk
    // cut short, loaded on "Yes" to the length question, goes in as its
    // whole groups under a length that counts just them, as an open keeps
    // one: as it was read, the program's other CASM reader would refuse it.
    CSEG_LIST check;
    const CasmLoadStatus read = ReadCasm(bytes.data(), bytes.size(), check);
    if (read.Result == CasmLoadResult::Ok && bytes.size() > CasmChunkEnd(read.ChunkLength))
        bytes.resize(size_t(CasmChunkEnd(read.ChunkLength)));
    if (read.Result != CasmLoadResult::Ok) {
        const CasmLoadStatus status = ReadCasm(bytes.data(), bytes.size(), check, CasmReadMode::WholeGroups);
        bytes = CasmOfWholeGroups(bytes.data(), bytes.size(), status);
        if (bytes.empty()) {
            WindowSettings().ShowErrorMessage(this, LangText(92, "Unable to read from file..."), chosen);
            return false;
        }
    }
    if (!WriteFileBytesReplacing(path_, bytes)) {
        WindowSettings().ShowErrorMessage(this, LangText(100, "Unable to create the file") + "\n" + path_,
                                          LangText(366, "Error"));
        return false;
    }
    ShowLoadedRows(data);
    // The style's CASM is now this file: the main window and its views follow.
    CasmHost().CasmSaved();
    return true;
}

bool TFormBrevanto::CloseQuery()
{
    if (!Loaded || !mUndo->isEnabled())
        return true;
    if (!WindowSettings().YesNoDialog(this, LangText(173, "CASM section is changed...Save changes?"),
                                      LangText(91, "Attention...")))
        return true;
    // A failed or cancelled save keeps the window and its edits.
    const bool saved = SaveCasmFile(path_);
    CasmHost().CasmSaved();
    return saved;
}
