#pragma once
// The SFF1 channel row of the frames editor: every field of one Ctab record
// edited in place, plus the channel's Cntt override (an SFF2 NTT that the
// row holds while it exists and the section frame stores back into the
// group before the CASM is written). The header above the rows and the
// list that owns a section frame's rows are here too.
#include "casm/ChannelHeader.h"
#include "casm/ChannelRow.h"
#include "casm/ChannelRowList.h"

#include <cstdint>

class Ctab;
struct Cntt;

class TFrameCtab : public TChannelRow {
    Q_OBJECT
public:
    static constexpr const char* NamePrefix = "FrCtab";
    static constexpr uint8_t NoOverride = 255;
    // The counter of the names of Ctab rows and their headers.
    static int NextFrameNumber();

    explicit TFrameCtab(QWidget* owner);

    Ctab* Record = nullptr;
    // The Cntt override as an SFF2 NTT byte (bit 7 = bass); 255 = none.
    uint8_t CnttNtt = NoOverride;
    // The override as bound or last accepted.
    uint8_t CnttNttBackup = NoOverride;

    QComboBox* ComboBoxNTR;
    QComboBox* ComboBoxNTT;
    QCheckBox* CheckBoxNTTBass;
    QComboBox* ComboBoxHK;
    QLineEdit* EditLL;
    QLineEdit* EditHL;
    QComboBox* ComboBoxRTR;
    QLineEdit* EditExtra;
    QFrame* ShapeExtra;  // the red line under the special bytes

    void SetRecord(Ctab* record);
    void LoadCntt(const Cntt& entry);
    void Refresh() override;
    void RefreshNtt();
    void ShowChanged() override;
    void AcceptChanges() override;
    bool IsModified() const;
    // On: a row without override gets one from its NTT; off: a row with one
    // drops it and takes its basic NTT from the override as bound.
    void SetCntt(bool on);
    void ImageChangedClick() override;
    // The special-features dialog on the record's special bytes.
    void EditSpecialFeatures();

protected:
    Ctab_BASE* Base() const override;
    bool EditComponent(const QString& name) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void ShowSpecialBytes();
    void NttChanged(int index);
    void NttBassClick();
    void PickLimit(QLineEdit& edit, bool high);
};

class TFrameCtabHeader : public TChannelHeader {
    Q_OBJECT
public:
    TFrameCtabHeader(QWidget* owner, QWidget* sectionFrame);
    using TChannelHeader::SizeSections;
    // Lines the sections up with the controls of the row.
    void SizeSections(const TFrameCtab& firstRow);
};

class TFrameCtab_List : public TChannelRowList<TFrameCtab, Ctab, TFrameCtabHeader> {
};
