#pragma once
// ".chordmute" files: INI text with one section "CHORDMUTE" whose key
// "Value" holds a chord-mute value as 10 hex digits ("03FFFFFFFF").
#include <cstdint>
#include <string>

// Writes the five bytes as a new file in place of any file of that name,
// through a temporary file, so a failed write leaves the old file whole.
// False on failure; reason, when given, tells why.
bool SaveChordMuteFile(const std::string& path, const uint8_t* value, std::string* reason = nullptr);
// Reads "Value" into the five bytes when the file has one that gives
// exactly five bytes (byte 0 keeps bits 0-1 only); true then. A missing
// file, key or a text of another length leaves the bytes as they were.
bool LoadChordMuteFile(const std::string& path, uint8_t* value);
