#include "services/NttSettings.h"

#include <string>

#include "model/Conv.h"
#include "services/FastIni.h"
#include "services/Func.h"

namespace {
const char* const kSection = "NttConversion";
}

void LoadNttConversion()
{
    for (int i = 0; i < kNttTableSize; ++i) {
        int value = SettingsIni ? SettingsIni->ReadInteger(kSection, std::to_string(i), DefaultNttTable[i])
                                : DefaultNttTable[i];
        NttTable[i] = uint8_t(value);
    }
}

void SaveNttConversion()
{
    if (!SettingsIni)
        return;
    for (int i = 0; i < kNttTableSize; ++i)
        SettingsIni->WriteInteger(kSection, std::to_string(i), NttTable[i]);
}
