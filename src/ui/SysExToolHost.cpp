#include "ui/SysExToolHost.h"

namespace {
TSysExToolHost* installed = nullptr;
}

TSysExToolHost& SysExTools()
{
    static TSysExToolHost none;
    return installed ? *installed : none;
}

void SetSysExTools(TSysExToolHost* host)
{
    installed = host;
}
