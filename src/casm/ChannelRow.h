#pragma once
// What the SFF1 and SFF2 channel rows of the frames editor share: the
// controls of record bytes 0-19 (channels, name, read-only flag, the two
// mute widgets with auto start, chord root and type), the undo icon, the
// "Edit ..." pop-up menu that remembers the control it was opened on, and
// the bulk assignment. Every control writes straight into the bound record
// through its setters; nothing is written while the row fills its controls
// (Updating).
#include "model/ChordMute.h"
#include "ui/FilteredControls.h"

#include <QFrame>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Ctab_BASE;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;
class TFrameChordMute;
class TFrameNoteMute;

// One value of the editor's "Assign" dialog; the kind says which field counts.
struct TRowAssignment {
    enum Kind { Name = 0, ChordMute = 1, NoteMute = 2, DstChannel = 3, ChordRoot = 4, ChordType = 5,
                AutoStart = 6, ReadOnly = 7 };
    std::string Text;      // Name
    CHORDMUTE Chords;      // ChordMute
    uint16_t Mask = 0;     // NoteMute
    uint8_t Value = 0;     // DstChannel, ChordRoot, ChordType
    bool Flag = false;     // AutoStart, ReadOnly
};

// The 12 key names, "C" .. "B".
QStringList KeyNameItems();
// The note-mute and chord-mute dialogs on a value; true after OK, which
// puts the dialog's value into it (the chord-mute value goes in with its
// first byte cut to its two low bits).
bool AskNoteMute(QWidget* owner, uint16_t& mask);
bool AskChordMute(QWidget* owner, CHORDMUTE& value);
// The 34 chord type names and "stop".
QStringList ChordTypeItems();
// "Transp", "Fixed", "Guitar".
const QStringList& NtrItems();
// The six retrigger rules, "Stop" .. "Note generator".
const QStringList& RtrItems();
// The non-empty lines of a text.
QStringList TextLines(const char* text);
// NoteName of a note.
QString NoteText(uint8_t note);
// Items of a combo box from lines.
void FillComboBox(QComboBox& box, const QStringList& items);
// Selects the value's item; a value outside the items leaves no selection.
void SelectComboIndex(QComboBox& box, int value);

class TChannelRow : public QFrame {
    Q_OBJECT
public:
    static constexpr int DesignedHeight = 42;

    // True while the row fills its controls: the change handlers do nothing.
    bool Updating = false;
    // The component the pop-up menu was last opened on.
    QString PopupComponent;

    QToolButton* ImageChanged;
    QComboBox* ComboBoxSrcChan;
    QComboBox* ComboBoxDstChan;
    QLineEdit* EditName;
    TFrameNoteMute* FrameNoteMute;
    TFrameChordMute* FrameChordMute;
    QComboBox* ComboBoxChordRoot;
    QComboBox* ComboBoxChordType;
    QCheckBox* CheckBoxAutoStart;
    QCheckBox* CheckBoxReadOnly;
    QMenu* PopupMenuEdit;
    QAction* pmEdit;

    // Byte 0 of the record, 0 without one.
    uint8_t GetSrcChannel() const;
    // The record's current bytes become the undo copy; modified flags cleared.
    virtual void AcceptChanges();
    virtual void ShowChanged() = 0;
    virtual void Refresh() = 0;
    void RepaintMutes();
    // Bulk assignment: nothing unless the channel is the record's source
    // channel or 16 (all).
    virtual void Assign(int channel, int kind, const TRowAssignment& value);
    // The note picker on note; true after OK with note set.
    bool PickNote(int& note);
    // The pop-up menu's "Edit ...": acts on PopupComponent.
    void pmEditClick();
    // Opens the pop-up menu for a child at a point of the screen.
    void PopupMenuOn(QWidget* child, const QPoint& globalPos);
    // The undo icon's click: the record as bound or last saved.
    virtual void ImageChangedClick() = 0;
    // Left edges for the header: 0, then every control of bytes 0-19 from
    // the source channel to the read-only box.
    std::vector<int> CommonSectionLefts() const;
    // The bound record's bytes as the undo copy holds them; empty without one.
    const Ctab_BASE* UndoCopy() const { return undoCopy_.get(); }

protected:
    explicit TChannelRow(QWidget* owner);
    // The bound record (null before binding).
    virtual Ctab_BASE* Base() const = 0;
    // Binding: the undo copy is taken once; then the row shows the record,
    // whose modified flag is cleared.
    void BindBase();
    // The undo copy back into the record.
    void RestoreUndoCopy();
    // Fills the controls of bytes 0-19 (call with Updating set).
    void RefreshCommon();
    // The pop-up actions of the row's own components; false when the name
    // is not one of them.
    virtual bool EditComponent(const QString& name) = 0;
    // A combo box with items, a child of parent.
    QComboBox* NewCombo(QWidget* parent, const char* name, const QStringList& items);
    // A user's choice in the box goes to write (with the index) and shows
    // the undo icon; nothing while the row fills its controls.
    void ConnectIndexWriter(QComboBox* box, std::function<void(uint8_t)> write);
    // A read-only note edit with the pop-up menu.
    QLineEdit* NewNoteEdit(QWidget* parent, const char* name);
    // A red line of the row that marks a control's unusual bytes.
    QFrame* NewWarningLine(const char* name);
    // A row that shows "Edit ..." for the child.
    void AddPopup(QWidget* child);
    // Calls handler on a left click on the widget (read-only edits).
    void OnClick(QWidget* widget, std::function<void()> handler);
    // x of the right edge of a control plus a gap.
    static int After(const QWidget* control, int gap);
    // Places a control at x, centred vertically in the row.
    static void Place(QWidget* control, int x, int width);
    // Asks a note by name; true when the answer is another note than note.
    bool AskNoteName(const std::string& prompt, QLineEdit& edit, uint8_t& note);
    // Writes finish here: the undo icon follows the record.
    void Changed() { ShowChanged(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCommonControls();
    void ConnectCommonHandlers();
    void EditNoteMute();
    void EditChordMute();
    void EditChordType();
    void CheckBoxReadOnlyClick();
    void CheckBoxAutoStartClick();
    void NoteMuteChanged(uint16_t mask);
    void ChordMuteChanged(const CHORDMUTE& value);

    std::unique_ptr<Ctab_BASE> undoCopy_;
    std::vector<std::pair<QWidget*, std::function<void()>>> clickHandlers_;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

// The small picture of the undo icon.
QIcon UndoIcon();
