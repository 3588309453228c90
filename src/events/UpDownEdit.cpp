#include "events/UpDownEdit.h"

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
