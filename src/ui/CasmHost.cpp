#include "ui/CasmHost.h"

namespace {

TCasmHost* installedHost = nullptr;

}  // namespace

TCasmHost& CasmHost()
{
    static TCasmHost none;
    return installedHost ? *installedHost : none;
}

void SetCasmHost(TCasmHost* host)
{
    installedHost = host;
}
