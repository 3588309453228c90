#pragma once
// A knob of the XG effects window: one parameter of the chosen effect type
// with its name, its value text, a vertical slider and a lamp that tells
// whether the parameter goes into MIDI data when the effect is inserted.
#include "ui/FilteredControls.h"

#include <QFrame>
#include <memory>
#include <vector>

class QLabel;
class QSlider;
struct TYPE_PARAM;

class TFrameParam : public QFrame {
public:
    static constexpr int kWidth = 100;
    static constexpr int kHeight = 287;
    static constexpr unsigned kMarkedColor = 0x00FF00;  // lime
    static constexpr unsigned kPlainColor = 0x808080;   // grey

    explicit TFrameParam(QWidget* parent);

    TYPE_PARAM* Param = nullptr;  // not owned
    bool Updating = false;
    bool UserMark = false;

    QLabel* LabelName = nullptr;
    QLabel* LabelValue = nullptr;
    QSlider* TrackBar1 = nullptr;
    QFrame* Led1 = nullptr;

    void SetParam(TYPE_PARAM* param);
    void Refresh();
    void UpdateHint();
    bool IsMarked() const;
    bool IsDefault() const;
    // The lamp's colour as 0xRRGGBB.
    unsigned LedColor() const;

    // The slider's tick spacing for a parameter range.
    static int TickInterval(int minimum, int maximum);

    void TrackBar1Change(int position);
    void TrackBar1MouseDown(Qt::MouseButton button);
    void Led1MouseDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Last, so it goes first: the filter leaves the controls before they go.
    TFilteredControls filtered_{*this};
};

// The knobs of one effect frame, placed on Parent in rows.
class TFrameParam_LIST {
public:
    TFrameParam_LIST() = default;
    ~TFrameParam_LIST();
    TFrameParam_LIST(const TFrameParam_LIST&) = delete;
    TFrameParam_LIST& operator=(const TFrameParam_LIST&) = delete;

    QWidget* Parent = nullptr;

    int Count() const { return static_cast<int>(Frames.size()); }
    TFrameParam* Add();
    TFrameParam* AddParam(TYPE_PARAM* param, bool userMark);
    TFrameParam* Get(int index) const;
    void Delete(int index);
    void Clear();
    int IndexOf(const TYPE_PARAM* param) const;
    void RefreshParam(const TYPE_PARAM* param);
    bool IsParamMarked(const TYPE_PARAM* param) const;
    // Rows of as many knobs as the width holds (at least one), 4 pixels apart.
    void Arrange(int availableWidth);

private:
    std::vector<TFrameParam*> Frames;  // owned
};
