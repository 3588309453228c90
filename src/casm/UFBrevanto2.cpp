/*
 * Edits a CASM section list in a window: a ".csm" file is read into CasmList, and each section
 * group is shown as a frame stacked inside a scroll area, where the frames edit the groups in
 * place. Callbacks from the frames (parts changes, row layout, parts width, range header clicks)
 * come back here; the window moves style parts between groups, deletes groups left naming nothing
 * and restacks the frames. Save checks that groups exist and hold channel tables, offers to drop
 * empty groups or the whole CASM, then writes the working file and tells the host. Closing with
 * unsaved changes asks to save; changes that are let go make the loaded CASM follow the working
 * file again.
 */
#include "casm/UFBrevanto2.h"
#include "ui/ChosenFile.h"

#include "casm/CasmDialog.h"
#include "casm/UFAssign2.h"
#include "casm/UFrChordMute.h"
#include "casm/UFrCtb2.h"
#include "casm/UFrNoteMute.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/ChunkIO.h"
#include "services/File.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/StyleOpen.h"
#include "ui/CasmHost.h"
#include "ui/DialogService.h"
#include "ui/DisplayText.h"
#include "ui/FormPersist.h"
#include "ui/Keyboard.h"
#include "ui/UiFunc.h"
#include "ui/WindowSettings.h"

#include <QApplication>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>

// Points at the live window; the constructor sets it and the destructor clears it only while it
// still points at that window.
TFormBrevanto2* FormBrevanto2 = nullptr;

namespace {

const char* const kFramesEditorSection = "Brevanto";
const char* const kCasmFileFilter = "Yamaha CASM section (*.csm)";
// Each wheel event moves the vertical scroll bar by this fixed amount, whatever the size of its
// delta.
constexpr int kWheelStep = 32;

// The open and save dialogs of ".csm" files.
TFileDialogRequest CasmFileRequest(const char* title, const std::string& folder, bool open)
{
    TFileDialogRequest request;
    request.Title = title;
    request.Folder = QString::fromStdString(folder);
    request.Filters = QStringList{kCasmFileFilter};
    // Only the open dialog needs an existing file; AskOverwrite is set for both but only matters
    // when saving.
    request.MustExist = open;
    request.AskOverwrite = true;
    return request;
}

// Reads a ".csm" file into a list of its own; a failure is shown with the
// loader's texts and leaves the list as read so far (the caller drops it).
bool ReadCasmFile(QWidget* owner, const std::string& path, CSEG_LIST& list, uint32_t& length)
{
    CasmLoadStatus status;
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes))
        status.Result = CasmLoadResult::OpenError;
    else
        status = ReadCasm(bytes.data(), bytes.size(), list);
    if (status.Result == CasmLoadResult::Ok) {
        // The 8 bytes are added to the reported chunk length so CasmLength counts them too: a
        // chunk length of 1000 gives 1008.
        length = status.ChunkLength + 8;
        return true;
    }
    std::string message, title;
    // The loader numbers its texts as LangText does, so this callback turns each into the current
    // language.
    CasmLoadErrorText(status, path, [](int number, const std::string& english) { return LangText(number, english); },
                      message, title);
    WindowSettings().ShowErrorMessage(owner, message, title);
    return false;
}

}  // namespace

TFormBrevanto2::TFormBrevanto2(QWidget* owner, const std::string& path) : QMainWindow(owner, Qt::Window)
{
    setObjectName("FormBrevanto2");
    FormBrevanto2 = this;
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    FrameBox = new QWidget;
    FrameBox->setObjectName("FrameBox");
    ScrollBox1->setWidget(FrameBox);
    // The viewport pointer is kept so eventFilter can tell its wheel events apart from those of
    // other watched objects.
    scrollViewport_ = filtered_.Watch(ScrollBox1->viewport());
    setCentralWidget(ScrollBox1);
    // BuildMenus must come first: ApplyLanguage indexes the first three menu bar actions and uses
    // the action pointers it creates.
    BuildMenus();
    ApplyLanguage();
    setWindowTitle(QString());
    resize(1440, 700);
    ApplyWindowScale(*this);
    StyleMarkerParts = CasmHost().StyleMarkerParts();
    // A path that does not exist falls back to the working file.
    path_ = FileExists(path) ? path : WorkingFile();
    LoadFromFile(path_, true);
}

TFormBrevanto2::~TFormBrevanto2()
{
    filtered_.Release();
    Frames.Clear();
    if (FormBrevanto2 == this)
        FormBrevanto2 = nullptr;
}

std::string TFormBrevanto2::WorkingFile() const
{
    return CasmWorkFilePath();
}

void TFormBrevanto2::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QString());
    file->setObjectName("File1");
    mUndo = file->addAction(QString(), this, [this] { mUndoClick(); });
    mOpen = file->addAction(QString(), this, [this] { mOpenClick(); });
    mOpen->setShortcut(Qt::Key_F3);
    mSave = file->addAction(QString(), this, [this] { mSaveClick(); });
    mSave->setShortcut(Qt::Key_F2);
    mSaveas = file->addAction(QString(), this, [this] { mSaveasClick(); });
    file->addSeparator();
    mExit = file->addAction(QString(), this, [this] { close(); });
    QMenu* action = menuBar()->addMenu(QString());
    action->setObjectName("Action1");
    mAddCntt = action->addAction(QString(), this, [this] { Frames.SetCntt(true); });
    mDeleteCntt = action->addAction(QString(), this, [this] { Frames.SetCntt(false); });
    // Both start disabled; AddFrame enables them once a group with Ctab entries but no Ctb2 is
    // shown.
    mAddCntt->setEnabled(false);
    mDeleteCntt->setEnabled(false);
    // Kept hidden: cloning is the section frames' "Add channel ...".
    mCloneChan = action->addAction("Clone SourceChannel");
    mCloneChan->setVisible(false);
    mCloneChan->setEnabled(false);
    QMenu* assign = menuBar()->addMenu(QString());
    assign->setObjectName("Assign1");
    mSrc = assign->addAction(QString(), this, [this] { mSrcClick(); });
}

void TFormBrevanto2::ApplyLanguage()
{
    // The indexes 0 to 2 rely on BuildMenus adding File, Action and Assign in that order.
    const QList<QAction*> menus = menuBar()->actions();
    menus[0]->setText(Lang(1, "File"));
    menus[1]->setText(Lang(33, "Action"));
    menus[2]->setText(Lang(140, "&Assign"));
    mUndo->setText(Lang(131, "&Undo changes"));
    mOpen->setText(Lang(2, "Open ..."));
    mSave->setText(Lang(132, "Save"));
    mSaveas->setText(Lang(3, "Save as ..."));
    mExit->setText(Lang(7, "Exit"));
    mAddCntt->setText(Lang(490, "Add Cntt data (Extended NTT)"));
    mDeleteCntt->setText(Lang(491, "Delete Cntt data (Basic NTT)"));
    mSrc->setText(Lang(145, "&Src"));
}

// ---------------------------------------------------------------- loading

void TFormBrevanto2::PostNoticeRemoval(QWidget* notice)
{
    // The delete runs on a later turn of the event loop, after the synchronous load has finished;
    // the QPointer is null by then if the notice is already gone, and deleting null does nothing.
    QTimer::singleShot(0, qApp, [notice = QPointer<QWidget>(notice)] { delete notice.data(); });
}

bool TFormBrevanto2::LoadFromFile(const std::string& path, bool created)
{
    (void)created;
    loadingNotice_ = CasmHost().ShowLoadingNotice();
    PostNoticeRemoval(loadingNotice_);
    TWaitCursor wait;
    // The file is read into a separate list, so a failed read leaves CasmList, the frames and
    // CasmLength untouched.
    CSEG_LIST read;
    uint32_t length = 0;
    if (!ReadCasmFile(this, path, read, length))
        return false;
    // Frames are cleared before the swap so that no frame points at a group of the old list.
    Frames.Clear();
    CasmList.Swap(read);
    CasmLength = length;
    // A freshly loaded list is held by the window again, so a pending DropFrames timer and
    // closeEvent treat it as live.
    released_ = false;
    Modified = false;
    ShowGroups();
    // Only the working file counts as the style's CASM; any other file loaded is an unsaved change
    // against it.
    if (path != WorkingFile())
        Modified = true;
    return true;
}

void TFormBrevanto2::ShowGroups()
{
    // Menus are disabled first, so they end up enabled only if AddFrame finds a qualifying group
    // in the current list.
    mAddCntt->setEnabled(false);
    mDeleteCntt->setEnabled(false);
    for (int i = 0; i < CasmList.Count(); ++i)
        AddFrame(CasmList.Get(i));
    StackFrames();
    // The callback is set after every frame has been added, and PartsChanged sets it again after
    // adding a frame.
    Frames.SetRangeCallback([this](TFrameCseg* frame, int range, Qt::KeyboardModifiers) {
        RangeHeaderClick(frame, range);
    });
    SetCaption();
}

void TFormBrevanto2::DropFrames()
{
    if (Frames.Count() == 0)
        return;
    // The first frame's parts width is remembered so mUndoClick can restore it while no frame
    // exists.
    droppedPartsWidth_ = Frames.Get(0)->PartsWidth();
    Frames.Clear();
    // Whoever freed the groups may reload the window meanwhile (an open,
    // a conversion); otherwise the frames come back on the list as it is.
    QTimer::singleShot(0, this, [this] {
        if (Frames.Count() == 0 && !released_)
            ShowGroups();
    });
}

void TFormBrevanto2::AddFrame(CSEG* group)
{
    TFrameCseg* frame = Frames.Add(FrameBox, group);
    frame->OnPartsChange = [this](TFrameCseg* changed, int kind, STYLE_PARTS parts) {
        PartsChanged(changed, kind, parts);
    };
    frame->OnRowsArranged = [this] { StackFrames(); };
    frame->OnPartsWidthChanged = [this](int width) { SetPartsWidth(width); };
    // A group that has Ctab entries but no Ctb2 enables both Cntt actions.
    if (group && !group->CtabList.IsEmpty() && !group->HasCtb2()) {
        mAddCntt->setEnabled(true);
        mDeleteCntt->setEnabled(true);
    }
}

void TFormBrevanto2::StackFrames()
{
    Frames.Arrange();
    int width = 0;
    int height = 0;
    // FrameBox gets the widest frame's width and the sum of the heights: frames of 900×200 and
    // 1000×300 give 1000×500, so the scroll area covers the whole stack.
    for (int i = 0; i < Frames.Count(); ++i) {
        width = std::max(width, Frames.Get(i)->width());
        height += Frames.Get(i)->height();
    }
    FrameBox->resize(width, height);
}

void TFormBrevanto2::SetCaption()
{
    QString caption = Lang(479, "CASM SFF2 Editor");
    // When any Ctab exists, the first '2' in the text becomes '1' ("CASM SFF2 Editor" gives "CASM
    // SFF1 Editor"); otherwise the first '1' becomes '2'. A text without that digit is left
    // unchanged.
    const bool sff1 = CasmList.CountCtab() > 0;
    const int at = caption.indexOf(sff1 ? '2' : '1');
    if (at >= 0)
        caption[at] = sff1 ? '1' : '2';
    setWindowTitle(caption);
}

// ---------------------------------------------------------------- files

bool TFormBrevanto2::SaveToFile(const std::string& path)
{
    // Cntt data held by the frames is stored into the list first, so the write includes it.
    Frames.StoreCntt();
    return CasmList.Write(path);
}

void TFormBrevanto2::ShowCreateError(const std::string& path)
{
    WindowSettings().ShowErrorMessage(this, LangText(100, "Unable to create the file") + "\n" + path,
                                      LangText(366, "Error"));
}

bool TFormBrevanto2::CasmReadsBack()
{
    int group = -1;
    const CasmCheck check = CasmList.Check(&group);
    if (check.Fault == CasmFault::None)
        return true;
    std::string text = LangText(116, "Unable to save...") + "\n";
    if (check.Fault == CasmFault::NoGroup)
        text += "The CASM holds no section group.";
    else
        text += "Section group " + std::to_string(group + 1) + ": " + CasmFaultText(check);
    WindowSettings().ShowErrorMessage(this, text, LangText(366, "Error"));
    return false;
}

void TFormBrevanto2::RemoveCasm(const std::string& reason)
{
    if (!WindowSettings().YesNoDialog(this, reason + "\nDo you want to remove the CASM from the style?",
                                      LangText(91, "Attention...")))
        return;
    // Frames are cleared before ForgetCasm so that none refers to a freed group.
    Frames.Clear();
    ForgetCasm();
    path_ = WorkingFile();
    Modified = false;
    SetCaption();
    CasmHost().CasmRemoved();
    // Nothing is left to show or save: Save would ask again about a CASM
    // that is gone, and Undo would read the deleted working file.
    close();
}

bool TFormBrevanto2::RemoveGroupsWithoutChannelTables()
{
    // Empty groups are collected before any is removed, so the numbers in the message match the
    // list as it is shown.
    std::vector<const CSEG*> empty;
    std::string text;
    for (int i = 0; i < CasmList.Count(); ++i) {
        const CSEG* group = CasmList.Get(i);
        if (group->HasChannelTables())
            continue;
        empty.push_back(group);
        const std::string parts = group->Parts.GetText();
        text += "Section group " + std::to_string(i + 1) + (parts.empty() ? "" : " (" + parts + ")") +
                " holds no channel tables.\n";
    }
    if (empty.empty())
        return true;
    text += empty.size() == 1 ? "Do you want to remove the section group from the CASM?"
                              : "Do you want to remove these section groups from the CASM?";
    if (!WindowSettings().YesNoDialog(this, text, LangText(91, "Attention...")))
        return false;
    // Each group's frame is found by its group pointer and removed before the group itself. The
    // method returns false only when the user refuses, and true when nothing needed removing.
    for (const CSEG* group : empty) {
        TFrameCseg* shown = nullptr;
        for (int i = 0; i < Frames.Count() && !shown; ++i)
            if (Frames.Get(i)->Group() == group)
                shown = Frames.Get(i);
        if (shown)
            Frames.Remove(shown);
        CasmList.Remove(group);
    }
    StackFrames();
    return true;
}

bool TFormBrevanto2::HasChannelTables()
{
    // Returns false on an empty list, whereas EveryGroupHasChannelTables returns true on one.
    for (int i = 0; i < CasmList.Count(); ++i)
        if (CasmList.Get(i)->HasChannelTables())
            return true;
    return false;
}

bool TFormBrevanto2::EveryGroupHasChannelTables()
{
    for (int i = 0; i < CasmList.Count(); ++i)
        if (!CasmList.Get(i)->HasChannelTables())
            return false;
    return true;
}

void TFormBrevanto2::mSaveClick()
{
    // A CASM without a group is no CASM (the readers refuse one): the style
    // loses its CASM as the open of a style without one does. So does a
    // CASM whose every channel was deleted; a group without channel tables
    // beside others goes alone (the readers refuse such a group too).
    if (CasmList.Count() == 0) {
        RemoveCasm("The CASM holds no section group.");
        return;
    }
    if (!HasChannelTables()) {
        RemoveCasm("The CASM holds no channel tables.");
        return;
    }
    // A refused removal or a list that fails its check stops the save before anything is written.
    if (!RemoveGroupsWithoutChannelTables() || !CasmReadsBack())
        return;
    const std::string target = WorkingFile();
    // A failed write keeps every mark: nothing was saved, and the style
    // must not take the edits as its CASM.
    if (!SaveToFile(target)) {
        ShowCreateError(target);
        return;
    }
    path_ = target;
    Modified = false;
    // After a successful write, every mark is cleared; SaveParts records the current parts as
    // those that UndoParts restores, and each frame refills its parts display.
    CasmList.ClearModified();
    CasmList.SaveParts();
    Frames.AcceptChanges();
    for (int i = 0; i < Frames.Count(); ++i)
        Frames.Get(i)->FillParts();
    CasmHost().CasmSaved();
}

void TFormBrevanto2::mSaveasClick()
{
    // Without any channel table there is nothing to keep: the check below
    // says why nothing is written.
    if (HasChannelTables() && !RemoveGroupsWithoutChannelTables())
        return;
    if (!CasmReadsBack())
        return;
    TFileDialogRequest request = CasmFileRequest("Save as CASM file ...", SaveDialogFolder, false);
    if (!Dialogs().SaveFile(this, request))
        return;
    std::string chosen = request.FileName.toStdString();
    // Only a name without an extension gets ".csm": "song" becomes "song.csm", while "song.txt" is
    // kept as it is.
    if (std::filesystem::path(chosen).extension().empty())
        chosen += ".csm";
    SaveDialogFolder = FolderOf(chosen);
    if (!SaveToFile(chosen)) {
        ShowCreateError(chosen);
        return;
    }
    // Save as leaves Modified and the change marks alone, since the working file did not change;
    // path_ makes Undo reload this file.
    path_ = chosen;
    WindowSettings().ShowInfoMessage(this, LangText(174, "The CASM data is saved to file...") + "\n" + chosen,
                                     LangText(118, "Message"));
}

void TFormBrevanto2::mOpenClick()
{
    TFileDialogRequest request = CasmFileRequest("Open CASM file for current style ...", OpenDialogFolder, true);
    if (!Dialogs().OpenFile(this, request))
        return;
    const std::string chosen = request.FileName.toStdString();
    OpenDialogFolder = FolderOf(chosen);
    // "#casm.csm" is not touched until Save; a file that does not read
    // leaves the CASM, the frames and the path as they were.
    if (LoadFromFile(chosen, false)) {
        path_ = chosen;
        Modified = true;
        // CasmList and CasmLength are the opened file's now: the main
        // window's status and views of the loaded CASM follow.
        CasmHost().CasmLoaded();
    }
}

void TFormBrevanto2::mUndoClick()
{
    if (!FileExists(path_))
        path_ = WorkingFile();
    // The width is taken before the reload, because LoadFromFile clears the frames; after
    // DropFrames it comes from droppedPartsWidth_. A width of 0 leaves the new frames at their own
    // widths.
    const int width = Frames.Count() > 0 ? Frames.Get(0)->PartsWidth() : droppedPartsWidth_;
    if (!LoadFromFile(path_, false))
        return;
    Modified = path_ != WorkingFile();
    for (int i = 0; width > 0 && i < Frames.Count(); ++i)
        if (Frames.Get(i)->PartsWidth() != width)
            Frames.Get(i)->SetPartsWidth(width);
    StackFrames();
}

void TFormBrevanto2::ReloadFromFile(const std::string& path)
{
    // Reuses Undo so the reload also keeps the current parts width.
    path_ = path;
    mUndoClick();
}

void TFormBrevanto2::ReleaseCasm()
{
    Frames.Clear();
    // released_ makes CloseQuery skip the question, makes closeEvent skip following the working
    // file and stops a pending DropFrames timer from showing the groups again.
    released_ = true;
    close();
}

// ---------------------------------------------------------------- assign

void TFormBrevanto2::mSrcClick()
{
    TFormAssign2 form(this);
    // The global points at the dialog only while it runs modally; the dialog is a local, so it is
    // cleared before returning.
    FormAssign2 = &form;
    if (Dialogs().ExecModal(form) == mrOk) {
        const int channel = form.ComboBox1->currentIndex();
        // One value is reused for every assignment; each checked box fills only the field its kind
        // reads. std::max turns a combo index of -1 (no selection) into 0.
        TRowAssignment value;
        if (form.CheckBoxSelectName->isChecked()) {
            value.Text = StyleRecordBytes(form.EditName->text(), 8);
            Frames.Assign(channel, TRowAssignment::Name, value);
        }
        if (form.CheckBoxSelectDst->isChecked()) {
            value.Value = uint8_t(std::max(0, form.ComboBoxDst->currentIndex()));
            Frames.Assign(channel, TRowAssignment::DstChannel, value);
        }
        if (form.CheckBoxSelectNoteMute->isChecked()) {
            value.Mask = form.FrameNoteMute->NoteMute;
            Frames.Assign(channel, TRowAssignment::NoteMute, value);
        }
        if (form.CheckBoxSelectChordMute->isChecked()) {
            value.Chords = form.FrameChordMute->ChordMute;
            Frames.Assign(channel, TRowAssignment::ChordMute, value);
        }
        if (form.CheckBoxSelectChordRoot->isChecked()) {
            value.Value = uint8_t(std::max(0, form.ComboBoxChordRoot->currentIndex()));
            Frames.Assign(channel, TRowAssignment::ChordRoot, value);
        }
        if (form.CheckBoxSelectChordType->isChecked()) {
            value.Value = uint8_t(std::max(0, form.ComboBoxChordType->currentIndex()));
            Frames.Assign(channel, TRowAssignment::ChordType, value);
        }
        if (form.CheckBoxSelectAutoStart->isChecked()) {
            value.Flag = form.CheckBoxAutoStart->isChecked();
            Frames.Assign(channel, TRowAssignment::AutoStart, value);
        }
        if (form.CheckBoxSelectReadOnly->isChecked()) {
            value.Flag = form.CheckBoxReadOnly->isChecked();
            Frames.Assign(channel, TRowAssignment::ReadOnly, value);
        }
    }
    FormAssign2 = nullptr;
}

// ---------------------------------------------------------------- parts

void TFormBrevanto2::PartsChanged(TFrameCseg* frame, int kind, STYLE_PARTS parts)
{
    TWaitCursor wait;
    // The frame may already have been removed from Frames by an earlier change, so a frame that is
    // not listed is ignored.
    if (!frame || Frames.IndexOf(frame) < 0 || !frame->Group())
        return;
    if (kind == TFrameCseg::CreateGroup && parts.IsEmpty())
        return;
    CSEG& group = *frame->Group();
    // UndoParts restores the saved parts and other names. A group then naming nothing is deleted;
    // otherwise its restored parts are taken away from the other groups.
    if (kind == TFrameCseg::UndoParts) {
        if (!group.NamesChanged())
            return;
        group.Parts = group.SavedParts;
        group.OtherNames = group.SavedOtherNames;
        if (group.NamesNothing())
            DeleteSectionGroup(frame);
        else
            RemovePartsFromOthers(frame);
        return;
    }
    // The group's section names that are no style part keep it alive
    // without parts: it still holds their channel tables.
    if (parts.IsEmpty() && group.OtherNames.empty()) {
        DeleteSectionGroup(frame);
        return;
    }
    // CreateGroup copies the group with the chosen parts into a new frame at the end, matches the
    // first frame's parts width, then takes those parts from every other group, which may delete
    // groups. The new frame is scrolled into view only if it survived.
    if (kind == TFrameCseg::CreateGroup) {
        CSEG* copy = CasmList.AddCopy(group, parts);
        AddFrame(copy);
        TFrameCseg* added = Frames.Get(Frames.Count() - 1);
        Frames.SetRangeCallback([this](TFrameCseg* clicked, int range, Qt::KeyboardModifiers) {
            RangeHeaderClick(clicked, range);
        });
        added->SetPartsWidth(Frames.Get(0)->PartsWidth());
        StackFrames();
        RemovePartsFromOthers(added);
        if (Frames.IndexOf(added) >= 0) {
            QScrollBar* bar = ScrollBox1->verticalScrollBar();
            // The scroll goes to the bottom less the new frame's height, which brings the last
            // frame into view.
            bar->setValue(bar->maximum() - added->height());
        }
        return;
    }
    if (parts != group.Parts) {
        group.Parts = parts;
        RemovePartsFromOthers(frame);
    } else {
        // Only other names were taken out.
        frame->FillParts();
    }
}

bool TFormBrevanto2::RemovePartsFromOthers(TFrameCseg* frame)
{
    frame->FillParts();
    const CSEG* own = frame->Group();
    bool changed = false;
    int i = 0;
    // Frames and CasmList are indexed alike, so index i names the same group in both. After a
    // delete, i stays put, because the next group moves down into it.
    while (i < CasmList.Count()) {
        CSEG* other = CasmList.Get(i);
        // Remove returns how many parts it took. For example, if this group has Main A and another
        // has Main A and Fill In AA, the other keeps Fill In AA and is refilled; with Main A alone
        // and no other names, the other is deleted.
        if (other == own || other->Parts.Remove(own->Parts) == 0) {
            ++i;
            continue;
        }
        changed = true;
        // A group left with only names the program does not know keeps
        // them, and the channel tables of their sections.
        if (!other->NamesNothing()) {
            if (TFrameCseg* shown = Frames.Get(i))
                shown->FillParts();
            ++i;
            continue;
        }
        Frames.Delete(i);
        CasmList.Delete(i);
    }
    if (changed) {
        // Any change scrolls to the top, since deleted frames shift the stack.
        ScrollBox1->verticalScrollBar()->setValue(0);
        StackFrames();
    }
    return changed;
}

void TFormBrevanto2::DeleteSectionGroup(TFrameCseg* frame)
{
    const CSEG* group = frame->Group();
    Frames.Remove(frame);
    CasmList.Remove(group);
    StackFrames();
}

void TFormBrevanto2::RangeHeaderClick(TFrameCseg* frame, int range)
{
    if (!frame || !frame->Ctb2Rows())
        return;
    // A plain click sets the range on this frame only. With Ctrl held, every frame moves to the
    // range after this frame's, wrapping from HighRange to LowRange.
    if (!IsCtrlDown()) {
        frame->Ctb2Rows()->SetRange(range);
        return;
    }
    int next = frame->Ctb2Rows()->GetRange() + 1;
    if (next > TFrameCtb2::HighRange)
        next = TFrameCtb2::LowRange;
    Frames.SetRange(next);
}

// ---------------------------------------------------------------- window

void TFormBrevanto2::WheelStep(bool down)
{
    // An open combo popup is closed so it does not stay over content that is scrolling away.
    if (auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget()))
        box->hidePopup();
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    bar->setValue(bar->value() + (down ? kWheelStep : -kWheelStep));
}

bool TFormBrevanto2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scrollViewport_ && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0)
            WheelStep(delta < 0);
        // Every wheel event on the viewport is consumed, including one with no vertical delta, so
        // the scroll area's own wheel scrolling never runs.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormBrevanto2::showEvent(QShowEvent* event)
{
    if (SettingsIni) {
        OpenDialogFolder = SettingsIni->ReadString(kFramesEditorSection, "OpenDialog", "");
        SaveDialogFolder = SettingsIni->ReadString(kFramesEditorSection, "SaveDialog", "");
    }
    LoadFormPos(*this);
    // A notice already removed after LoadFromFile leaves a null QPointer, so this second post
    // deletes nothing.
    PostNoticeRemoval(loadingNotice_);
    QMainWindow::showEvent(event);
}

bool TFormBrevanto2::HasChanges() const
{
    // A group without channel tables never comes of a read (the readers
    // refuse one): its last channel was deleted, which marks no row.
    return CasmList.ChangeCount != 0 || Frames.IsModified() || Modified || !EveryGroupHasChannelTables();
}

bool TFormBrevanto2::CloseQuery()
{
    // A released list or one without changes closes at once. Answering No also closes, and
    // closeEvent then follows the working file.
    if (released_ || !HasChanges())
        return true;
    if (!WindowSettings().YesNoDialog(this, LangText(173, "CASM section is changed... Save changes?"),
                                      LangText(91, "Attention...")))
        return true;
    mSaveClick();
    // A save that failed or was refused leaves the changes: the window
    // stays with them, as it would after a plain Save.
    return released_ || !HasChanges();
}

void TFormBrevanto2::FollowWorkingFile()
{
    // Frames are cleared before the reload, which replaces the groups they show.
    Frames.Clear();
    Modified = false;
    ReloadCasmWorkFile();
    CasmHost().CasmLoaded();
}

void TFormBrevanto2::closeEvent(QCloseEvent* event)
{
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    // Changes still here were let go. CasmList holds them (the frames edit
    // it in place, File > Open read another file into it) while "#casm.csm"
    // does not: the loaded CASM, and the main window's views of it, follow
    // the working file again.
    if (!released_ && HasChanges())
        FollowWorkingFile();
    Frames.Clear();
    // The dialog folders read in showEvent are written back along with the window position.
    if (SettingsIni) {
        SettingsIni->WriteString(kFramesEditorSection, "OpenDialog", OpenDialogFolder);
        SettingsIni->WriteString(kFramesEditorSection, "SaveDialog", SaveDialogFolder);
    }
    SaveFormPos(*this);
    event->accept();
}
