#pragma once
// The SFF2 channel row of the frames editor: the common fields of one Ctb2
// record, the two notes of its middle key range, its extra bytes and one of
// its three range blocks (low, middle, high) at a time; every control
// writes straight into the record. The header's last section switches the
// block shown. The header and the list of a section frame's rows are here too.
#include "casm/ChannelHeader.h"
#include "casm/ChannelRow.h"
#include "casm/ChannelRowList.h"
#include "model/CasmStruct.h"

#include <functional>

class TFrameCseg;

class TFrameCtb2 : public TChannelRow {
    Q_OBJECT
public:
    static constexpr const char* NamePrefix = "FrCtb2";
    static int NextFrameNumber();
    enum { LowRange = 0, MiddleRange = 1, HighRange = 2, NextRange = 3 };

    explicit TFrameCtb2(QWidget* owner);

    Ctb2* Record = nullptr;
    // The block shown: 0 low, 1 middle, 2 high; 3 until the first display.
    int Range = NextRange;

    QLineEdit* EditUnknown;
    QFrame* ShapeUnknown;  // the red line under the extra bytes
    QWidget* Panel2;
    QLineEdit* EditLowestMiddleNote;
    QLineEdit* EditHighestMiddleNote;
    QComboBox* ComboBoxNotesNTR;
    QComboBox* ComboBoxNotesNTT;
    QCheckBox* CheckBoxNotesNTTBass;
    QComboBox* ComboBoxNotesHK;
    QLineEdit* EditNotesLL;
    QLineEdit* EditNotesHL;
    QComboBox* ComboBoxNotesRTR;

    void SetRecord(Ctb2* record);
    void Refresh() override;
    void ShowChanged() override;
    bool IsModified() const { return Record && Record->IsModified(); }
    // The shown block: bytes 28-33 for range 1, 34-39 for 2, else 22-27.
    CTB2_RANGE GetRangeData() const;
    void SetRangeData(const CTB2_RANGE& block);
    void SetRange(int range);
    // Rule of the shown block: NTR and NTT as given, an NTT without a name
    // in the NTR's list reset to 0 (bass kept), the block written when it changed.
    void SetRangeRule(int ntr, int ntt);
    void ImageChangedClick() override;
    void EditUnknownBytes();

protected:
    Ctab_BASE* Base() const override;
    bool EditComponent(const QString& name) override;

private:
    void BuildControls();
    void BuildRangeControls();
    void ConnectHandlers();
    void ShowUnknownBytes();
    void ShowRangeHints(int range);
    // write off: only shows the rule; a missing name shows NTT 0 and the
    // record keeps what it holds.
    void ShowRangeRule(int ntr, int ntt, bool write);
    void WriteBlock(const CTB2_RANGE& block);
    void NotesNtrChanged(int index);
    void PickBlockLimit(bool high);
    void PickMiddleNote(bool high);
    void AskBlockLimit(bool high);
    void AskMiddleNote(bool high);
};

class TFrameCtb2Header : public TChannelHeader {
    Q_OBJECT
public:
    // Called for a click on the range section: (section frame, 3, modifiers of
    // the click); the frame is null when the header's owner is no section frame.
    using RangeCallback = std::function<void(TFrameCseg* sectionFrame, int range, Qt::KeyboardModifiers modifiers)>;
    static constexpr int RangeSection = 11;

    TFrameCtb2Header(QWidget* owner, QWidget* sectionFrame);
    using TChannelHeader::SizeSections;
    void SizeSections(const TFrameCtb2& firstRow);
    void HeaderControl1SectionClick(int section);

    RangeCallback OnRangeClick;
};

class TFrameCtb2_List : public TChannelRowList<TFrameCtb2, Ctb2, TFrameCtb2Header> {
public:
    void SetRangeCallback(TFrameCtb2Header::RangeCallback callback);
    // The first row's range; 3 without rows.
    int GetRange() const;
    // 3: the range after the first row's (2 wraps to 0). Every row and the
    // header's range section follow; without rows nothing changes.
    void SetRange(int range);
};

// "Low Notes Data (Click to change)" and its middle and high namesakes.
QString RangeSectionText(int range);
