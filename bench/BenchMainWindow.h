#pragma once
// What the benchmarks that edit in the main window share: the window shown
// offscreen at the program's size, active, and deleting every event it is
// told to without asking.
#include "app/UMain.h"
#include "ui/WindowSettings.h"

#include <QApplication>

inline void ShowForEditing(TMain& window)
{
    Main = &window;
    window.resize(1000, 680);
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    window.MainActiveQuery = [] { return true; };
    DelConfirm = false;
    DelNote = true;
    WindowSettings().SetDelConfirm(false);
    WindowSettings().SetDelNote(true);
}
