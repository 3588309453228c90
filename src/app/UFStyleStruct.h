#pragma once
// The style structure window: how the loaded style is built, one area per
// part of the style file (MIDI part, CASM, OTS tracks, MDB records, MH
// data), each with import, export and edit commands, and a context menu
// that creates and deletes the OTS, MDB and MH parts. It works directly on
// the main window's MIDI part, "#casm.csm" with CasmList, and the add-on
// globals; an edit of them reaches the next save, with the window open or not.
#include "model/MidiEvent.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;
class QToolButton;
class QTreeWidget;
class TFrameStyleParts;
class TMain;

class TFormStyleStruct : public QWidget {
    Q_OBJECT
public:
    explicit TFormStyleStruct(TMain* owner);
    ~TFormStyleStruct() override;

    // One area of the window: its heading, the text after it, its three
    // buttons (import, export, edit) and its own menu.
    struct TArea {
        QWidget* Panel = nullptr;
        QLabel* Title = nullptr;
        QLabel* Info = nullptr;
        QToolButton* Import = nullptr;
        QToolButton* Export = nullptr;
        QToolButton* Edit = nullptr;
        QMenu* Menu = nullptr;  // null: the window's context menu
    };

    void ApplyLanguage();
    // "Style structure" and the name of the file the main window names.
    void ShowCaption();
    // Refills every area from the loaded style.
    void UpdateView();
    void FillOtsList();
    void FillMdbList();
    void RefreshStyleParts();

    // The MIDI area.
    void ButtonImportMIDIClick();
    void ButtonExportMIDIClick();
    void ButtonEditMidiClick();
    // The CASM area.
    void ButtonExportCASMClick();
    void ButtonImportCASMClick();
    void ButtonEditCASMClick();
    // The OTS area and its track menu.
    void ButtonImportOTSClick();
    void ButtonExportOTSClick();
    void ButtonEditOTSClick();
    void pmExportTrackClick();
    void pmAddTrackClick();
    void pmReplaceTrackClick();
    void pmDeleteTrackClick();
    void pmEditTrackExternClick();
    // The MDB area.
    void ButtonImportMDBClick();
    void ButtonExportMDBClick();
    void ButtonEditMDBClick();
    // The MH area.
    void ButtonImportMHClick();
    void ButtonExportMHClick();
    void ButtonEditMHClick();
    // The window's context menu.
    void pmCreateOtsClick();
    void pmCreateMdbClick();
    void pmCreateMhClick();
    void pmDeleteOtsClick();
    void pmDeleteMdbClick();
    void pmDeleteMhClick();
    // Enables the menus' commands as the view stands when they open.
    void PopupMenuPopup();
    void OtsMenuPopup();
    // One tick of the one-second watch on the external edit.
    void Timer1Timer();

    // The selected OTS row; -1 for none.
    int SelectedOtsRow() const;
    // The length of the MIDI part read last; 0 before any.
    uint32_t MidiLength() const;

    TArea MidiArea, CasmArea, OtsArea, MdbArea, MhArea;
    TFrameStyleParts* FrameStyleParts;
    QListWidget* ListCasm;
    QTreeWidget* ListOts;
    QTreeWidget* ListMdb;
    QMenu* PopupMenu;
    QAction* pmCreateOts;
    QAction* pmCreateMdb;
    QAction* pmCreateMh;
    QAction* pmDeleteOts;
    QAction* pmDeleteMdb;
    QAction* pmDeleteMh;
    QMenu* OtsTrackMenu;
    QAction* pmExportTrack;
    QAction* pmAddTrack;
    QAction* pmReplaceTrack;
    QAction* pmDeleteTrack;
    QAction* pmEditTrackExtern;
    QTimer* Timer1;
    // Scratch list: an OTS track read as events.
    MIDI_EVENT_LIST Events;
    // The external edit under way: its file's time stamp and track (-1 for
    // the style's MIDI part).
    int64_t ExtEditStamp = -1;
    int ExtEditTrack = -1;
    // The track as it was handed out: the edit is put back only while the
    // track at that index is still this one.
    std::vector<uint8_t> ExtEditOriginal;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildAreas();
    void BuildMenus();
    TArea NewArea(const char* name, const char* title, QWidget* content);
    void ConnectArea(TArea& area, void (TFormStyleStruct::*import)(), void (TFormStyleStruct::*exportTo)(),
                     void (TFormStyleStruct::*edit)());
    void ShowCasmArea();
    void ShowMhLabel();
    // An add-on part was changed: the area is refilled, and the main window
    // shows what a save now writes.
    void ShowAddOnChange(void (TFormStyleStruct::*refill)());
    // Starts the external edit of the file (track -1: the MIDI part).
    void StartExternalEdit(const std::string& path, int track);
    // A Standard MIDI File's track as a new track (index -1) or into the track.
    void ImportTrack(int index);
    // Reads the watched file back into the style.
    void TakeExternalEdit(const std::string& path, int track);
    // The text of a size, a blank and "bytes".
    static QString BytesText(uint64_t size);

    TMain* main_;
    bool shownOnce_ = false;
};

extern TFormStyleStruct* FormStyleStruct;
