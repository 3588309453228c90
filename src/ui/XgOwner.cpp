#include "ui/XgOwner.h"

namespace {
TXgHost idleHost;
TXgHost* installedHost = nullptr;
} // namespace

TXgHost& XgHost()
{
    return installedHost ? *installedHost : idleHost;
}

void SetXgHost(TXgHost* host)
{
    installedHost = host;
}
