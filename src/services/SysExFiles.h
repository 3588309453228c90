#pragma once
// The files of the SysEx and sequencer-specific data editors: ".syx" (F0 and
// the message after it, no header) and ".ssi" (the data bytes alone), and
// the SysEx catalogue file opened for editing by hand.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A ".syx" holds F0 and at most this many bytes after it.
constexpr size_t kMaxSyxBodyBytes = 254;
// A ".ssi" holds at most this many bytes.
constexpr size_t kMaxSsiBytes = 4096;

enum class SyxReadResult {
    Ok,
    CannotRead,  // missing, unreadable or empty
    NotSysEx,    // the first byte is not F0
    TooLong,     // more than kMaxSyxBodyBytes after the F0
};
// The bytes after the F0 (none on failure). Reads no more of the file than
// it needs to refuse it.
SyxReadResult ReadSyxFile(const std::string& path, std::vector<uint8_t>& body);
// F0 and the body, replacing the file only when the whole write succeeded;
// false with the reason when it failed (the old file then stays whole).
bool WriteSyxFile(const std::string& path, const std::vector<uint8_t>& body, std::string* reason = nullptr);

enum class SsiReadResult {
    Ok,
    CannotOpen,  // missing or not readable
    Unreadable,  // longer than kMaxSsiBytes, or a read failed
};
SsiReadResult ReadSsiFile(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteSsiFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* reason = nullptr);

enum class CatalogueFileResult {
    Ok,
    Missing,     // neither the data folder nor the program's folder has it
    CopyFailed,  // the program's copy could not be written to the data folder
};
// The SysEx catalogue "xgsys.ini" in the data folder for editing by hand:
// when the data folder lacks it, the program folder's copy is copied there
// first. path receives the data folder's file; reason why a copy failed.
CatalogueFileResult ProvideSysExCatalogueFile(std::string& path, std::string* reason = nullptr);
