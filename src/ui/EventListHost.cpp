#include "ui/EventListHost.h"

namespace {
TXgWindowsHost* installed = nullptr;
}

TXgWindowsHost& XgWindows()
{
    static TXgWindowsHost none;
    return installed ? *installed : none;
}

void SetXgWindows(TXgWindowsHost* host)
{
    installed = host;
}
