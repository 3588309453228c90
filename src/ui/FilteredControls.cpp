#include "ui/FilteredControls.h"

#include <algorithm>

void TFilteredControls::Install(QObject* control)
{
    if (!control)
        return;
    // Controls that went meanwhile (a list rebuilt) leave no empty entries.
    std::erase_if(controls_, [](const QPointer<QObject>& kept) { return kept.isNull(); });
    control->installEventFilter(&filter_);
    controls_.emplace_back(control);
}

void TFilteredControls::Release()
{
    for (const QPointer<QObject>& control : controls_)
        if (control)
            control->removeEventFilter(&filter_);
    controls_.clear();
}
