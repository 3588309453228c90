#include "events/UpDownEdit.h"

#include "model/EventValues.h"
#include "services/Func.h"

#include <QLineEdit>
#include <QSlider>

QSpinBox* NewUpDown(QWidget* parent, const char* name, int minimum, int maximum, int position)
{
    auto* upDown = new QSpinBox(parent);
    upDown->setObjectName(name);
    upDown->setRange(minimum, maximum);
    upDown->setValue(position);
    upDown->setMinimumWidth(80);
    return upDown;
}

QSlider* NewValueTrackBar(QWidget* parent, int tickStep)
{
    auto* trackBar = new QSlider(Qt::Vertical, parent);
    trackBar->setObjectName("TrackBar");
    trackBar->setRange(0, 127);
    trackBar->setInvertedAppearance(true);  // position 0 at the top
    trackBar->setInvertedControls(true);
    trackBar->setTickPosition(QSlider::TicksBothSides);
    trackBar->setTickInterval(tickStep);
    trackBar->setPageStep(tickStep);
    return trackBar;
}

TTrackBarValue::TTrackBarValue(QSlider* trackBar, QLineEdit* edit, int& value)
    : QObject(trackBar), trackBar_(trackBar), edit_(edit), value_(value)
{
    connect(trackBar_, &QSlider::valueChanged, this, &TTrackBarValue::TrackBarChange);
    connect(edit_, &QLineEdit::textChanged, this, &TTrackBarValue::EditChange);
    connect(edit_, &QLineEdit::editingFinished, this, [this] { Show(); });
}

void TTrackBarValue::Show()
{
    updating_ = true;
    trackBar_->setValue(127 - value_);
    edit_->setText(QString::number(value_));
    updating_ = false;
}

void TTrackBarValue::TrackBarChange(int position)
{
    if (updating_)
        return;
    value_ = 127 - position;
    updating_ = true;
    edit_->setText(QString::number(value_));
    updating_ = false;
}

void TTrackBarValue::EditChange(const QString& text)
{
    if (updating_)
        return;
    // The event's byte holds 0..127: a typed value outside is held at the nearest end.
    value_ = ClampDataByte(TextToInt(text.toStdString()));
    updating_ = true;
    trackBar_->setValue(127 - value_);
    updating_ = false;
}
