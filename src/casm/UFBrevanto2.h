#pragma once
// The CASM frames editor: the loaded CASM (CasmList) section group by
// section group, one section frame per group stacked in a scroll box. The
// window keeps a style part in one group only, saves to "#casm.csm" or
// another ".csm" file, reloads, asks before closing with changes and hands
// one value to a source channel in every group. A file is read into a list
// of its own first: a file that does not read leaves the CASM and the
// frames as they were.
#include "casm/UFrCseg.h"
#include "model/CasmStruct.h"
#include "model/ReleaseNotice.h"
#include "ui/FilteredControls.h"

#include <QMainWindow>
#include <QPointer>
#include <string>

class QAction;
class QMenu;
class QScrollArea;

class TFormBrevanto2 : public QMainWindow {
    Q_OBJECT
public:
    // path: the CASM file to edit; empty or missing: "#casm.csm" in the working folder.
    TFormBrevanto2(QWidget* owner, const std::string& path);
    ~TFormBrevanto2() override;

    QScrollArea* ScrollBox1;
    QWidget* FrameBox;  // the scrolled widget, parent of the frames
    TFrameCseg_List Frames;
    bool Modified = false;
    std::string OpenDialogFolder;
    std::string SaveDialogFolder;

    QAction* mUndo;
    QAction* mOpen;
    QAction* mSave;
    QAction* mSaveas;
    QAction* mExit;
    QAction* mAddCntt;
    QAction* mDeleteCntt;
    QAction* mCloneChan;
    QAction* mSrc;

    const std::string& CasmPath() const { return path_; }
    void ApplyLanguage();
    // The path becomes the window's CASM file and is read as by "Undo changes".
    void ReloadFromFile(const std::string& path);
    void RepaintMutes() { Frames.RepaintMutes(); }
    void SetPartsWidth(int width) { Frames.SetPartsWidth(width); }
    // True when the file was read; otherwise the CASM and the frames stay.
    bool LoadFromFile(const std::string& path, bool created);
    // True when the whole file was written.
    bool SaveToFile(const std::string& path);
    // Gives the frames up before another command replaces CasmList, whose
    // groups they point at, and closes the window without a question.
    void ReleaseCasm();

    void mOpenClick();
    void mSaveClick();
    void mSaveasClick();
    void mUndoClick();
    void mSrcClick();
    void PartsChanged(TFrameCseg* frame, int kind, STYLE_PARTS parts);
    void RangeHeaderClick(TFrameCseg* frame, int range);
    // The vertical scroll by one wheel step (down > 0).
    void WheelStep(bool down);
    // Whether closing asks first: the CASM or the frames hold changes.
    bool HasChanges() const;
    // With changes, asks whether to save them; Yes saves. True unless the
    // save failed or was refused (the changes stay). Asked on closing, and
    // by the main window before another style's CASM may replace this one.
    bool CloseQuery();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    // The frames of CasmList's groups, in order, stacked.
    void ShowGroups();
    // CasmList is about to free groups the frames show: they go now, and
    // come back on what the list holds once the command is done.
    void DropFrames();
    void AddFrame(CSEG* group);
    void StackFrames();
    bool RemovePartsFromOthers(TFrameCseg* frame);
    void DeleteSectionGroup(TFrameCseg* frame);
    void SetCaption();
    // The loading notice goes after the current handler, as it must outlive
    // the load; only this load's notice, whatever is shown by then.
    static void PostNoticeRemoval(QWidget* notice);
    void ShowCreateError(const std::string& path);
    // True when the CASM is one the readers take back, else says why.
    bool CasmReadsBack();
    // Asked when a save finds no group, or no channel table, for the
    // reason given: the working file and the loaded CASM go, and the main
    // window is told.
    void RemoveCasm(const std::string& reason);
    // Asks whether the groups without channel tables go, and removes them
    // with their frames on Yes; false on No. True when there are none.
    bool RemoveGroupsWithoutChannelTables();
    // True when any group holds a Ctab or Ctb2 record.
    static bool HasChannelTables();
    // False when a group holds neither.
    static bool EveryGroupHasChannelTables();
    std::string WorkingFile() const;
    // The changes go: CasmList is read again from "#casm.csm", and the main
    // window told.
    void FollowWorkingFile();

    std::string path_;
    bool released_ = false;
    int droppedPartsWidth_ = 0;  // of the frames DropFrames took
    QWidget* scrollViewport_ = nullptr;
    QPointer<QWidget> loadingNotice_;  // of the last load, until it goes
    TFilteredControls filtered_{*this};
    // The frames point at CasmList's groups: the window lets go of them
    // whenever the list frees them (see model/ReleaseNotice.h).
    TReleaseSubscription casmReleased_{CasmList.Released, [this] { DropFrames(); }};
};

// The window while it exists.
extern TFormBrevanto2* FormBrevanto2;
