#pragma once
// Assembling a style file from its parts: the MIDI part from the event list,
// then the "CASM" chunk as the working file "#casm.csm" holds it, then the
// add-on chunks. The parts are gathered in memory and the file is written
// once, under a temporary name renamed over the target, so a save that fails
// on any part leaves the old file whole. The main window adds its messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MIDI_EVENT_LIST;

// The file types of the save dialog, 1-based as the dialog counts them.
struct STYLE_SAVE_TYPE {
    const char* Filter;     // "MIDI files (*.mid)"
    const char* Extension;  // ".mid"
    bool Casm;              // the CASM chunk follows the MIDI part
    bool AddOn;             // the add-on chunks follow the CASM
};
constexpr int StyleSaveTypeCount = 7;
// The type of a dialog index, or null for an index outside 1 .. 7 (such a
// save writes every part and keeps the name as typed).
const STYLE_SAVE_TYPE* StyleSaveType(int index);
// The dialog's filter entries in index order: "MIDI files (*.mid)", ...
std::vector<std::string> StyleSaveFilters();
// The name a save of that type writes: the type's extension is appended to
// the whole name when the name's extension differs from it, letter case
// ignored ("a.sty" as a MIDI file is "a.sty.mid", "x.MID" stays).
std::string ApplySaveExtension(const std::string& name, int index);
bool SaveTypeWritesCasm(int index);
bool SaveTypeWritesAddOn(int index);
// The dialog index of the type whose extension the file name has, letter
// case ignored ("x.STY" is a style); 0 when no type has it.
int StyleSaveTypeOfName(const std::string& name);

// The bytes of a style file being put together for one target.
class TStyleFileBuilder {
public:
    explicit TStyleFileBuilder(std::string target) : target_(std::move(target)) {}

    // The MIDI part as the Standard MIDI File writer gives it; false when
    // that gives no byte (an empty event list).
    bool AddMidiPart(const MIDI_EVENT_LIST& events);
    // Every byte of a file; false (nothing added) when it cannot be read,
    // and reason, when given, says why.
    bool AddFile(const std::string& path, std::string* reason = nullptr);
    // Bytes from memory; false when there are none.
    bool AddBytes(const std::vector<uint8_t>& bytes);
    // Writes the bytes gathered so far to the target through a temporary
    // file; false (the old target untouched) when that failed, and reason,
    // when given, says why ("Permission denied").
    bool Commit(std::string* reason = nullptr) const;

    const std::string& Target() const { return target_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::string target_;
    std::vector<uint8_t> bytes_;
};

// The three names a style's parts are exported to: the opened file's folder,
// "#", its name, with the extensions ".mid", ".csm" and ".add"
// ("/s/Pop.sty" gives "/s/#Pop.mid", "/s/#Pop.csm", "/s/#Pop.add").
struct STYLE_PART_NAMES {
    std::string Mid, Csm, Add;
};
STYLE_PART_NAMES ExportPartNames(const std::string& openedFile);

// The batch conversion of the command line.
enum class BatchResult {
    Written,          // the output file holds the MIDI part (and the CASM for ".sty")
    NoMidiPart,       // the event list gives no byte: nothing written
    CasmUnreadable,   // a ".sty" whose "#casm.csm" cannot be read: nothing written
    WriteFailed,      // the output file could not be written
};
// "_" followed by the opened file's name without its folder, in the folder.
std::string BatchOutputName(const std::string& openedFile, const std::string& folder);
// Removes the bank selects from the events, then writes the MIDI part and,
// when the output's extension is ".sty" (letter case ignored), the bytes of
// casmPath to BatchOutputName(openedFile, folder). A failure leaves no
// output file behind: a file of that name from an earlier run is removed.
// failureReason, when given, receives why the output or the CASM file could
// not be written or read (WriteFailed, CasmUnreadable).
BatchResult BatchConvert(MIDI_EVENT_LIST& events, const std::string& openedFile, const std::string& folder,
                         const std::string& casmPath, std::string* outputName = nullptr,
                         std::string* failureReason = nullptr);

// The text of a failed save: "Unable to save...", the file's name and the
// reason, each on its own line (the reason line only when there is one).
std::string SaveFailedText(const std::string& fileName, const std::string& reason);
