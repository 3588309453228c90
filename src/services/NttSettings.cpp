#include "services/NttSettings.h"

#include <string>

#include "model/Conv.h"
#include "services/FastIni.h"
#include "services/Func.h"

namespace {
const char* const kNttSection = "NttConversion";
}

void LoadNttConversion()
{
    for (int i = 0; i < kNttTableSize; ++i) {
        int value = SettingsIni ? SettingsIni->ReadInteger(kNttSection, std::to_string(i), DefaultNttTable[i])
                                : DefaultNttTable[i];
        // An entry no SFF1 NTT has would reach the Ctab records as it is.
        NttTable[i] = value >= kSff1Bypass && value <= kSff1HarMin ? uint8_t(value) : DefaultNttTable[i];
    }
}

void SaveNttConversion()
{
    if (!SettingsIni)
        return;
    for (int i = 0; i < kNttTableSize; ++i)
        SettingsIni->WriteInteger(kNttSection, std::to_string(i), NttTable[i]);
}
