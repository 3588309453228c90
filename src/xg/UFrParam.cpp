/*
 * Builds knobs, one per effect parameter, each a frame holding a name, a value text, a vertical
 * slider and a lamp, and a list that owns the knobs and lays them out in a grid. Moving the slider
 * writes the parameter's Value, a middle click on the slider returns it to its default, and a
 * click on the lamp toggles a user mark or resets the value. Refresh copies the parameter back
 * into the slider, text, lamp colour and hint, with Updating set so the slider's own signal does
 * not write the value back. Knobs start hidden until Arrange places and shows them.
 */
#include "xg/UFrParam.h"
#include "xg/UFXg.h"
#include "services/XgParam.h"
#include "ui/UiFunc.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Incremented before each use and never reset, so the first knob is "FrameParam1" and names stay
// unique across lists.
int knobCounter = 0;  // names every knob of the process

} // namespace

TFrameParam::TFrameParam(QWidget* parent) : QFrame(parent)
{
    setObjectName(QString("FrameParam%1").arg(++knobCounter));
    setFixedSize(kWidth, kHeight);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    LabelName = new QLabel(this);
    LabelName->setFixedHeight(38);
    LabelName->setAlignment(Qt::AlignCenter);
    LabelName->setWordWrap(true);
    LabelValue = new QLabel(this);
    LabelValue->setAlignment(Qt::AlignCenter);
    TrackBar1 = new QSlider(Qt::Vertical, this);
    TrackBar1->setTickPosition(QSlider::TicksBothSides);
    filtered_.Watch(TrackBar1);
    Led1 = new QFrame(this);
    Led1->setFixedSize(24, 12);
    Led1->setAutoFillBackground(true);
    filtered_.Watch(Led1);
    layout->addWidget(LabelName);
    layout->addWidget(LabelValue);
    layout->addWidget(TrackBar1, 1, Qt::AlignHCenter);
    layout->addWidget(Led1, 0, Qt::AlignHCenter);
    QPalette palette = Led1->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(kPlainColor));
    Led1->setPalette(palette);
    connect(TrackBar1, &QSlider::valueChanged, this, &TFrameParam::TrackBar1Change);
    // Stays hidden until TFrameParam_LIST::Arrange places it.
    hide();
}

// Picks a tick spacing from the span of the range: 64 gives 4, 127 gives 6, 16383 gives 327; an
// empty or reversed range gives 1.
int TFrameParam::TickInterval(int minimum, int maximum)
{
    const int range = maximum - minimum;
    if (range <= 20)
        return 1;
    if (range <= 40)
        return 2;
    if (range <= 80)
        return 4;
    if (range <= 100)
        return 5;
    if (range <= 128)
        return 6;
    return range / 50;
}

void TFrameParam::SetParam(TYPE_PARAM* param)
{
    Param = param;
    if (!Param)
        return;
    Updating = true;
    // Widening first keeps the old parameter's range from clamping the new value; the narrowing
    // that follows clamps only values outside Min..Max. Updating stops the valueChanged signals
    // these steps raise from writing into Param.
    TrackBar1->setRange(-65535, 65535);
    TrackBar1->setValue(Param->Value);
    TrackBar1->setRange(Param->Min, Param->Max);
    TrackBar1->setTickInterval(TickInterval(Param->Min, Param->Max));
    TrackBar1->show();
    LabelName->setText(QString::fromStdString(Param->Name));
    Updating = false;
    Refresh();
}

void TFrameParam::Refresh()
{
    if (!Param)
        return;
    Updating = true;
    // Updating is set so this setValue does not come back through TrackBar1Change.
    TrackBar1->setValue(Param->Value);
    LabelValue->setText(QString::fromStdString(Param->ValueText(Param->Value)));
    QPalette palette = Led1->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(LedColor()));
    Led1->setPalette(palette);
    UpdateHint();
    Updating = false;
}

void TFrameParam::UpdateHint()
{
    if (!Param)
        return;
    const auto text = [this](int value) { return Param->ValueText(static_cast<uint16_t>(value)); };
    // The hint shows only while the window's hints are on.
    const auto* window = dynamic_cast<const TFormXg*>(FindOwnerForm(this));
    // With no owning window found the hint is still shown.
    if (window && !window->ShowHint) {
        setToolTip(QString());
        return;
    }
    setToolTip(QString::fromStdString(Param->Name + "\n" + text(Param->Value) + "\nMin: " + text(Param->Min) + "\nMax: " +
                    text(Param->Max) + "\nDefault: " + text(Param->Def)));
}

bool TFrameParam::IsDefault() const
{
    return Param && uint32_t(Param->Value) == uint32_t(Param->Def);
}

bool TFrameParam::IsMarked() const
{
    // No parameter means not marked, so the lamp stays plain.
    return Param && (UserMark || !IsDefault());
}

unsigned TFrameParam::LedColor() const
{
    return IsMarked() ? kMarkedColor : kPlainColor;
}

void TFrameParam::TrackBar1Change(int position)
{
    if (Updating || !Param)
        return;
    // The slider keeps the position within Min..Max, so the value is always one of the parameter's
    // own.
    Param->Value = static_cast<uint16_t>(position);
    Refresh();
}

void TFrameParam::TrackBar1MouseDown(Qt::MouseButton button)
{
    if (button != Qt::MiddleButton || !Param)
        return;
    Param->Value = static_cast<uint16_t>(Param->Def);
    Refresh();
}

void TFrameParam::Led1MouseDown()
{
    if (!Param)
        return;
    // At default the click only toggles the user mark; off default it clears the mark and resets
    // the value, so the lamp turns plain in one click.
    if (IsDefault()) {
        UserMark = !UserMark;
    } else {
        UserMark = false;
        Param->Value = static_cast<uint16_t>(Param->Def);
    }
    Refresh();
}

bool TFrameParam::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Led1) {
            Led1MouseDown();
            // Consumed, so the lamp press goes no further.
            return true;
        }
        if (watched == TrackBar1 && mouse->button() == Qt::MiddleButton) {
            TrackBar1MouseDown(mouse->button());
            // Consumed so the middle press does not also move the slider; other buttons reach the
            // slider as usual.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// ------------------------------------------------------------ the list

TFrameParam_LIST::~TFrameParam_LIST()
{
    Clear();
}

TFrameParam* TFrameParam_LIST::Add()
{
    // Created as a child of Parent yet deleted by this list in Delete.
    auto* frame = new TFrameParam(Parent);
    Frames.push_back(frame);
    return frame;
}

TFrameParam* TFrameParam_LIST::AddParam(TYPE_PARAM* param, bool userMark)
{
    TFrameParam* frame = Add();
    frame->UserMark = userMark;
    frame->SetParam(param);
    return frame;
}

TFrameParam* TFrameParam_LIST::Get(int index) const
{
    // Out-of-range indexes, including IndexOf's -1, give null, which RefreshParam and
    // IsParamMarked rely on.
    return index >= 0 && index < Count() ? Frames[index] : nullptr;
}

void TFrameParam_LIST::Delete(int index)
{
    TFrameParam* frame = Get(index);
    if (!frame)
        return;
    Frames.erase(Frames.begin() + index);
    delete frame;
}

void TFrameParam_LIST::Clear()
{
    while (Count() > 0)
        Delete(0);
}

int TFrameParam_LIST::IndexOf(const TYPE_PARAM* param) const
{
    for (int i = 0; i < Count(); ++i)
        if (Frames[i]->Param == param)
            return i;
    return -1;
}

void TFrameParam_LIST::RefreshParam(const TYPE_PARAM* param)
{
    if (TFrameParam* frame = Get(IndexOf(param)))
        frame->Refresh();
}

bool TFrameParam_LIST::IsParamMarked(const TYPE_PARAM* param) const
{
    const TFrameParam* frame = Get(IndexOf(param));
    return frame && frame->IsMarked();
}

void TFrameParam_LIST::Arrange(int availableWidth)
{
    if (Frames.empty())
        return;
    // All knobs share the first one's size, since the constructor fixes each to kWidth by kHeight.
    const int w = Frames[0]->width();
    const int h = Frames[0]->height();
    // The gaps are not counted: the last column may reach past the width.
    const int columns = std::max(1, availableWidth / w);
    int x = 0;
    int y = 0;
    int column = 0;
    for (TFrameParam* frame : Frames) {
        frame->move(x, y);
        frame->show();
        if (++column < columns) {
            x += w + 4;
        } else {
            column = 0;
            x = 0;
            y += h + 4;
        }
    }
}
