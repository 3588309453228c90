#pragma once
// A new CASM of one section group, made from the section markers of the
// MIDI part and a part chosen for each channel: the "Sdec" text, the Ctab
// record of each part (with the defaults of an optional "Casm.INI"), and
// the "CASM" chunk written over "#casm.csm".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MIDI_EVENT_LIST;
class TFastIniFile;
struct CHANNEL_INFO;

// The part a channel plays in a new CASM (CHANNEL_INFO::PartType).
enum CasmPartType : uint8_t {
    cpUnknown = 0,
    cpMelody = 1,
    cpDrums = 2,
    cpBass = 3,
    cpChord = 4,
    cpPad = 5,
    cpPhrase = 6,
};
constexpr int kCasmPartTypeCount = 7;

constexpr size_t kNewCtabSize = 27;

// The marker texts that open a section ("Main", "Fill In", "Intro",
// "Ending", "Break", letter case kept) joined by "," in list order.
std::string BuildSdecText(const MIDI_EVENT_LIST& events);

// The class library's integer reading of an INI value: optional blanks and
// sign, then decimal digits or hex after "$" or "0x"; anything else, or a
// number out of range, gives the default.
int IniIntegerOrDefault(const std::string& text, int defaultValue);

// The 27 bytes of a new Ctab record for part 1..6 (source and destination
// channel 0). casmIni: the "Casm.INI" store, or null when there is none.
void InitNewCtab(int part, uint8_t record[kNewCtabSize], const TFastIniFile* casmIni);

// Channels whose part type is not 0.
int CountAssignedChannels(const CHANNEL_INFO info[16]);

// The whole "CASM" chunk: head, "CSEG", "Sdec" and one "Ctab" per assigned
// channel in ascending order, its bytes 0 and 9 set to the channel.
std::vector<uint8_t> NewCasmBytes(const std::string& sdecText, const CHANNEL_INFO info[16],
                                  const TFastIniFile* casmIni);

// "Casm.INI" of the current folder (a name differing in letter case is
// accepted); empty when there is none.
std::string FindCasmIni();
// That file read into a store that is never written back; null when there
// is none.
std::unique_ptr<TFastIniFile> OpenCasmIni();

enum class NewCasmResult {
    Written,
    NoChannel,    // no channel has a part: nothing written
    SdecTooLong,  // the section names do not fit one "Sdec": nothing written
    WriteFailed,  // the file could not be replaced: it stays as it was
};

// Writes the new CASM over the file through a temporary file, with the
// "Casm.INI" of the current folder when it exists. reason: why a write failed.
NewCasmResult WriteNewCasmFile(const std::string& path, const std::string& sdecText, const CHANNEL_INFO info[16],
                               std::string* reason = nullptr);
