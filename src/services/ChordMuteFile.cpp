#include "services/ChordMuteFile.h"

#include "model/ChordMute.h"
#include "services/FastIni.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {
const char* const kChordMuteFileSection = "CHORDMUTE";
const char* const kKey = "Value";
}  // namespace

bool SaveChordMuteFile(const std::string& path, const uint8_t* value, std::string* reason)
{
    CHORDMUTE mute;
    std::copy(value, value + 5, mute.Bytes);
    TFastIniFile ini(path, true);
    ini.WriteString(kChordMuteFileSection, kKey, mute.ToHex());
    const bool written = ini.UpdateFile();
    ini.Modified = false;  // a failed write is reported, not tried again on destruction
    if (!written && reason)
        *reason = ini.ErrorReason;
    return written;
}

bool LoadChordMuteFile(const std::string& path, uint8_t* value)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    TFastIniFile ini(path);
    const std::string text = ini.ReadString(kChordMuteFileSection, kKey, "");
    if (text.size() != 9 && text.size() != 10)
        return false;
    CHORDMUTE mute;
    std::copy(value, value + 5, mute.Bytes);
    mute.FromHex(text);
    std::copy(mute.Bytes, mute.Bytes + 5, value);
    return true;
}
