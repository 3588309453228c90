// Saving a style in any of its types, exporting its parts to three files
// and importing them back.
#include "app/UFExport.h"
#include "app/UFImport.h"
#include "app/UFMessage.h"
#include "app/UMain.h"
#include "ui/ChosenFile.h"
#include "model/AddData.h"
#include "model/Fnr.h"
#include "model/Mh.h"
#include "model/Ots.h"
#include "services/File.h"
#include "services/Lang.h"
#include "services/StyleImport.h"
#include "services/StyleOpen.h"
#include "services/StyleSave.h"
#include "services/WorkFolder.h"
#include "ui/DialogService.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>

#include <filesystem>

namespace {

std::string NameOf(const std::string& fileName)
{
    return std::filesystem::path(fileName).filename().string();
}

std::string SavedText(int type)
{
    if (type == 1)
        return LangText(376, "Saved as a MIDI SMF0 file...");
    if (type == 2)
        return LangText(377, "Saved as a standard SFF style file...");
    return LangText(378, "Saved as a SFF style file ...");
}

// The dialog is deleted and its global cleared however the command ends.
template <class Form>
struct ScopedForm {
    ScopedForm(Form*& global, QWidget* owner) : global_(global), form(new Form(owner)) { global_ = form; }
    ~ScopedForm()
    {
        delete form;
        global_ = nullptr;
    }
    Form*& global_;
    Form* form;
};

}  // namespace

bool TMain::WriteMidiPart(TStyleFileBuilder& out)
{
    if (out.AddMidiPart(*StyleEvents))
        return true;
    ShowErrorMessage(this, LangText(102, "Write error"), out.Target());
    return false;
}

bool TMain::AppendCasm(TStyleFileBuilder& out)
{
    const std::string casm = CasmWorkFilePath();
    // A "#casm.csm" that the open style does not hold may be another
    // style's, left in a folder that could not be written.
    const bool held = WorkFileHeld(CasmWorkFileName);
    if (held && out.AddFile(casm))
        return true;
    if (!held && !ChunksNotCopiedText.empty()) {
        ShowErrorMessage(this,
                         ChunksNotCopiedText + "\nNothing was saved: a style file needs its CASM. "
                                               "Saved as a MIDI file (.mid), the MIDI part is written alone.",
                         LangText(104, "The CASM section is not found..."));
        return false;
    }
    ShowErrorMessage(this, UnableToOpenText(casm), LangText(104, "The CASM section is not found..."));
    return false;
}

bool TMain::AppendAddData(TStyleFileBuilder& out)
{
    const std::string add = CasmAddWorkFilePath();
    // Add-on data that the open style does not hold is none of its own.
    if (!WorkFileHeld(CasmAddWorkFileName) || !FileExists(add) || out.AddFile(add))
        return true;
    ShowErrorMessage(this, UnableToOpenText(add), LangText(366, "Error"));
    return false;
}

bool TMain::AppendStream(TStyleFileBuilder& out, const std::vector<uint8_t>& bytes)
{
    return out.AddBytes(bytes);
}

bool TMain::AppendAddOn(TStyleFileBuilder& out)
{
    if (!AddOnListsEdited())
        return AppendAddData(out);
    AppendStream(out, AddDataBytes());  // nothing when every list is empty
    return true;
}

size_t TMain::AddOnSize() const
{
    if (AddOnListsEdited())
        return AddDataBytes().size();
    if (!WorkFileHeld(CasmAddWorkFileName))
        return 0;
    std::error_code missing;
    const auto size = std::filesystem::file_size(CasmAddWorkFilePath(), missing);
    return missing ? 0 : size_t(size);
}

void TMain::AddOnListsChanged()
{
    const size_t size = AddOnSize();
    StatusPanels[4]->setText(size ? "Add Len: " + QString::number(size) : QString());
}

bool TMain::CommitStyleFile(const TStyleFileBuilder& out)
{
    std::string reason;
    if (out.Commit(&reason))
        return true;
    // Nothing was replaced: the file of that name is as it was before.
    ShowErrorMessage(this, SaveFailedText(out.Target(), reason), LangText(102, "Write error"));
    return false;
}

void TMain::mSaveasClick()
{
    TFileDialogRequest request;
    request.Title = QString::fromStdString(LangText(79, "Save as ..."));
    request.Folder = QString::fromStdString(SaveDialogFolder);
    for (const std::string& filter : StyleSaveFilters())
        request.Filters << QString::fromStdString(filter);
    // Without a CASM only the MIDI part can be saved whole.
    request.FilterIndex = HasCasmForEditing() ? SaveDialogFilterIndex : 1;
    request.MustExist = false;
    request.AskOverwrite = OverWrite;
    if (SaveDialogFileName.empty() && !OpenDialogFileName.empty())
        SaveDialogFileName = NameOf(OpenDialogFileName);
    // A bare name is proposed in the folder of the last save.
    std::string proposed = SaveDialogFileName;
    if (!proposed.empty() && FolderWithSlashOf(proposed).empty() && !SaveDialogFolder.empty())
        proposed = (SaveDialogFolder.back() == '/' ? SaveDialogFolder : SaveDialogFolder + "/") + proposed;
    request.FileName = QString::fromStdString(proposed);
    if (!Dialogs().SaveFile(this, request))
        return;
    const int type = request.FilterIndex;
    SaveDialogFilterIndex = type;
    const std::string name = ApplySaveExtension(request.FileName.toStdString(), type);
    SaveDialogFileName = name;
    SaveDialogFolder = FolderWithSlashOf(name);

    TStyleFileBuilder out(name);
    if (!WriteMidiPart(out))
        return;
    if (SaveTypeWritesCasm(type) && !AppendCasm(out))
        return;
    if (SaveTypeWritesAddOn(type) && !AppendAddOn(out))
        return;
    if (!CommitStyleFile(out))
        return;
    OnStyleSaved(type);
    ShowInfoMessage(this, SavedText(type), name);
    AddRecentFile(name);
    SetCaptionFile(name);
}

void TMain::mExportClick()
{
    ScopedForm<TFormExport> dialog(FormExport, this);
    TFormExport& form = *dialog.form;
    STYLE_PART_NAMES names{ImportExportMid, ImportExportCsm, ImportExportAdd};
    if (!OpenDialogFileName.empty())
        names = ExportPartNames(OpenDialogFileName);
    form.EditMidi->setText(QString::fromStdString(names.Mid));
    form.EditCasm->setText(QString::fromStdString(names.Csm));
    form.EditAdd->setText(QString::fromStdString(names.Add));
    const bool hasAddData = AddOnSize() != 0;
    form.GroupAdd->setVisible(hasAddData);
    form.Folder = &ExportImportDir;
    if (Dialogs().ExecModal(form) != mrOk)
        return;
    ImportExportMid = form.EditMidi->text().toStdString();
    ImportExportCsm = form.EditCasm->text().toStdString();
    ImportExportAdd = form.EditAdd->text().toStdString();

    const std::string unableToSave = LangText(116, "Unable to save...");
    TStyleFileBuilder mid(ImportExportMid);
    if (!WriteMidiPart(mid) || !CommitStyleFile(mid)) {
        ShowErrorMessage(this, ImportExportMid, unableToSave);
        return;
    }
    TStyleFileBuilder csm(ImportExportCsm);
    if (!AppendCasm(csm) || !CommitStyleFile(csm)) {
        ShowErrorMessage(this, ImportExportCsm, unableToSave);
        return;
    }
    if (hasAddData && !ImportExportAdd.empty()) {
        TStyleFileBuilder addOut(ImportExportAdd);
        if (!AppendAddOn(addOut) || !CommitStyleFile(addOut)) {
            ShowErrorMessage(this, ImportExportAdd, unableToSave);
            return;
        }
    }
    ShowInfoMessage(this, LangText(117, "The style is exported as mid-file and csm-file..."),
                    LangText(118, "Message"));
}

void TMain::mImportClick()
{
    ScopedForm<TFormImport> dialog(FormImport, this);
    TFormImport& form = *dialog.form;
    form.EditMidi->setText(QString::fromStdString(ImportExportMid));
    form.EditCasm->setText(QString::fromStdString(ImportExportCsm));
    form.EditAdd->setText(QString::fromStdString(ImportExportAdd));
    form.Folder = &ExportImportDir;
    if (Dialogs().ExecModal(form) != mrOk)
        return;
    const std::string midName = form.EditMidi->text().toStdString();
    const std::string csmName = form.EditCasm->text().toStdString();
    const std::string addName = form.EditAdd->text().toStdString();

    // Every part is read before the style changes, so a part that cannot be
    // taken leaves the loaded style whole.
    IMPORT_PART midi = CheckImportMidi(midName);
    IMPORT_PART casm = midi.Ok ? CheckImportCasm(csmName) : IMPORT_PART{};
    const bool withAddData = !addName.empty() && FileExists(addName);
    IMPORT_PART addData;
    if (midi.Ok && casm.Ok && withAddData)
        addData = CheckImportAddData(addName);
    for (const IMPORT_PART* part : {&midi, &casm, &addData}) {
        if (!part->Ok && !part->Text.empty()) {
            ShowErrorMessage(this, part->Text, part->Title);
            return;
        }
    }

    // The imported parts replace the loaded style, as an open does.
    if (!ReleaseUnsavedStyle())
        return;
    // Checked above, but the file may have gone since: nothing more is taken.
    if (!OpenStyleFile(midName))
        return;

    // The CASM: the checked file becomes "#casm.csm" and the loaded CASM.
    StyleCommands.CasmHex = false;
    EnableCasmCommands(false);
    if (!LoadCasmFile(csmName)) {
        ShowErrorMessage(this, UnableToOpenText(csmName), LangText(366, "Error"));
        return;
    }

    // The add-on data: the file and the loaded lists always agree; lists
    // left unedited are saved from the file, byte for byte.
    const std::string add = CasmAddWorkFilePath();
    RemoveWorkFile(CasmAddWorkFileName);
    ClearAddData();
    if (withAddData) {
        ReadAddData(addData.Bytes.data(), addData.Bytes.size());
        std::string reason;
        if (WriteFileReplacing(add, addData.Bytes, &reason))
            HoldWorkFile(CasmAddWorkFileName);
        else
            ShowErrorMessage(this, SaveFailedText(add, reason), LangText(366, "Error"));
    }
    RememberOpenedAddOn();
    AddOnListsChanged();
    RefreshStyleStruct();
    ShowInfoMessage(this, LangText(119, "Files are imported. Use File/Save to store a new style"),
                    LangText(118, "Message"));
}
