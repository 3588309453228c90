#pragma once
// One section group of the frames editor: the style parts it serves on the
// left (owner-drawn, with the parts menu), followed by its section names that
// are no style part, and its channel rows on the right.
// A parts change is handed to the owner, since it affects the other groups;
// channels are deleted and cloned here. TFrameCseg_List owns the frames of
// the editor in the order of CasmList.
#include "casm/ChannelRow.h"
#include "model/StyleParts.h"

#include <QFrame>
#include <functional>
#include <memory>
#include <vector>

class CSEG;
class QAction;
class QListWidget;
class QMenu;
class QSplitter;
class TFrameCtab_List;
class TFrameCtb2_List;

// The parts whose markers the loaded style holds, taken when the frames
// editor was made; the part lists show the others in a warning colour.
extern STYLE_PARTS StyleMarkerParts;

class TFrameCseg : public QFrame {
    Q_OBJECT
public:
    enum PartsChangeKind { EditParts = 0, CreateGroup = 1, UndoParts = 2 };
    using PartsCallback = std::function<void(TFrameCseg* frame, int kind, STYLE_PARTS parts)>;
    static constexpr int DesignedHeight = 183;
    static constexpr int DesignedRowArea = 1210;
    static constexpr int SplitterWidth = 4;
    static constexpr int DefaultPartsWidth = 150;
    // The counter of the frames' names: counts up for the whole run.
    static int NextFrameNumber();

    explicit TFrameCseg(QWidget* owner);
    ~TFrameCseg() override;

    QFrame* Panel1;
    QSplitter* Splitter1;
    QListWidget* ListBox1;
    QWidget* Panel2;
    QMenu* PopupMenuEdit;
    QAction* pmEdit;
    QAction* pmCreate;
    QAction* pmUndo;
    QAction* pmDelChan;
    QAction* pmAddChan;

    // Set by the owner: the parts the user chose.
    PartsCallback OnPartsChange;
    // Set by the owner: the rows of this frame were re-stacked (its height changed).
    std::function<void()> OnRowsArranged;
    // Set by the owner: the user moved the splitter to this parts-list width.
    std::function<void(int width)> OnPartsWidthChanged;

    CSEG* Group() const { return group_; }
    TFrameCtab_List* CtabRows() const { return ctabs_.get(); }
    TFrameCtb2_List* Ctb2Rows() const { return ctb2s_.get(); }
    // Destroys the rows and headers at once (they point at the group's records).
    void ReleaseRows();

    void SetCseg(CSEG* group);
    void FillParts();
    void ArrangeRows();
    void AcceptChanges();
    void SetPartsWidth(int width);
    // The width of the parts list as set or as the splitter left it.
    int PartsWidth() const { return partsWidth_; }
    void Assign(int channel, int kind, const TRowAssignment& value);
    bool IsModified() const;
    void StoreCntt();
    void SetCntt(bool on);
    void RepaintMutes();
    bool IsChannelFree(int channel) const;
    // The parts or the other section names differ from those last loaded or saved.
    bool PartsChanged() const;

    void pmEditClick() { AskParts(EditParts); }
    void pmCreateClick() { AskParts(CreateGroup); }
    void pmUndoClick();
    void PopupMenuEditPopup();
    void pmDelChanClick();
    void pmAddChanClick();
    void Splitter1Moved();

private:
    void BuildControls();
    void BindCtb2();
    void BindCtab();
    template <class List>
    int PlaceRows(List& list);
    void SizeHeader();
    void AskParts(int kind);
    void CloneCtb2(int newChannel, int sourceChannel);
    void CloneCtab(int newChannel, int sourceChannel);
    int FrameWidth() const;

    CSEG* group_ = nullptr;
    int rowAreaWidth_ = DesignedRowArea;
    int partsWidth_ = DefaultPartsWidth;
    std::unique_ptr<TFrameCtb2_List> ctb2s_;
    std::unique_ptr<TFrameCtab_List> ctabs_;
};

class TFrameCseg_List {
public:
    TFrameCseg_List() = default;
    TFrameCseg_List(const TFrameCseg_List&) = delete;
    TFrameCseg_List& operator=(const TFrameCseg_List&) = delete;
    ~TFrameCseg_List() { Clear(); }

    int Count() const { return int(frames_.size()); }
    void Clear();
    TFrameCseg* Get(int index) const;
    void Delete(int index);
    int IndexOf(const TFrameCseg* frame) const;
    void Remove(TFrameCseg* frame);
    TFrameCseg* Add(QWidget* parent, CSEG* group);
    void Arrange();
    // The range callback given to the header of every SFF2 frame.
    void SetRangeCallback(const std::function<void(TFrameCseg*, int, Qt::KeyboardModifiers)>& callback);
    void SetRange(int range);
    void AcceptChanges();
    void SetPartsWidth(int width);
    void StoreCntt();
    void SetCntt(bool on);
    void RepaintMutes();
    void Assign(int channel, int kind, const TRowAssignment& value);
    bool IsModified() const;

private:
    std::vector<TFrameCseg*> frames_;
};
