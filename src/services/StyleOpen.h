#pragma once
// Opening a style without its window: the MIDI part into an event list, the
// "CASM" chunk into "#casm.csm" and CasmList, everything after it into
// "#casmadd.dat" and the add-on lists. The main window runs the same steps
// with its grid and menus around them; what it must show or enable comes
// back in the results, and its questions go out through callbacks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class MIDI_EVENT_LIST;
class TMemStream;
struct CasmLoadMessages;

// The working files in this copy's working folder, one spelling each. They
// count as the open style's only while held (WorkFileHeld): the open holds
// each one it writes, and lets go of each one it drops, removed or not.
extern const char* const CasmWorkFileName;     // "#casm.csm"
extern const char* const CasmAddWorkFileName;  // "#casmadd.dat"
std::string CasmWorkFilePath();
std::string CasmAddWorkFilePath();

// The loaded CASM forgotten: "#casm.csm" let go and removed, CasmLength 0,
// CasmList empty; the add-on data stays.
void ForgetCasm();

// The length of the CASM in "#casm.csm" (its chunk with the header) when
// the file is held, reads whole and holds a section group, else 0.
uint32_t CasmWorkFileLength();

// "#casm.csm" read again into CasmList and CasmLength when it is held, reads
// whole and holds a section group; else both stay as they are.
void ReloadCasmWorkFile();

// "CASM Len:" and CasmLength: the status of a loaded CASM.
std::string CasmLengthText();

// The status text of a MIDI part read (LoadFromStream's code); for wrong
// data the position is the stream's position minus 1. Empty for codes the
// reader does not give.
std::string MidiReadResultText(int code, size_t streamPosition);

// The CASM's wrong-data text: "Wrong data in file...Position:", the offset
// of the last byte read in upper-case hex followed by "h", then ":" and the
// value of that byte in decimal.
std::string WrongDataText(size_t position, uint8_t lastByte);

// What the open asks of its caller.
struct STYLE_OPEN_CONTEXT {
    bool ClearCasm = true;          // forget the CASM when a file without one opens
    bool BrevantoAdvanced = false;  // the CASM windows stay open beside the main window
    bool CasmWindowOpen = false;    // a CASM editing window is open now
    // "Do you want to reload CASM from the loading file?..."; true = Yes.
    // Unset answers Yes.
    std::function<bool()> AskReloadCasm;
    // "Found wrong CASM data length ! ..."; true = keep what is there.
    // Unset answers No.
    std::function<bool()> AskContinueTruncated;
    // Where the CASM reader shows its own message on a failed read (may be
    // null).
    const CasmLoadMessages* CasmMessages = nullptr;
    // The file being opened: the title of the reader's messages.
    std::string FileName;
};

// A command's state after the open: left alone, or set to off or on.
enum class CommandState { Unchanged, Disabled, Enabled };

// Steps after a MIDI part that was read whole.
struct STYLE_CHUNKS_RESULT {
    enum Branch {
        KeepCasm,       // no CASM follows, or the user kept the current one
        ForgetCasm,     // no CASM follows and the previous one was forgotten
        CasmRead,       // a CASM chunk was read and copied to "#casm.csm"
        CasmBroken,     // its length was missing, or its body cut short and
                        // not to be loaded: no CASM, no add-on data
        CasmUnreadable, // the reader refused it: no CASM is loaded, the working
                        // files hold the style's CASM and add-on chunks as the
                        // file has them (a save writes them back unchanged)
        CasmNotCopied   // "#casm.csm" or "#casmadd.dat" could not be written:
                        // no CASM, no add-on data, no working files (Message says why)
    };
    // A CASM chunk is read into a list of its own first; the loaded CASM,
    // "#casm.csm" and the add-on data change only once both working files
    // are written. Whatever follows a MIDI part read whole, nothing of the
    // previous style stays with it unless the user kept its CASM (KeepCasm).
    Branch Taken = KeepCasm;
    bool CasmLoaded = false;  // the new CASM is the loaded one
    // The chunk was cut short and its whole groups were taken: "#casm.csm"
    // holds them under the length they really have.
    bool CasmCutShort = false;
    std::string Status;       // status panel 3 when not empty
    std::string AddStatus;    // status panel 4 ("Add Len: n") when not empty
    CommandState CasmHex = CommandState::Unchanged;       // View > "CASM Hex data"
    CommandState CasmCommands = CommandState::Unchanged;  // EnableCasmCommands(false/true)
    bool ExportEnabled = false;     // File > "Export to" gets enabled
    bool ReloadCasmWindows = false; // open CASM windows re-read "#casm.csm"
    uint32_t AddLength = 0;         // bytes copied to "#casmadd.dat"
    // A message for a box when not empty: why the working files could not
    // be written, that the CASM cannot be read, which add-on chunks did
    // not read whole, or which bytes after the MIDI part were not read.
    std::string Message;
    std::string MessageTitle;
};

// Steps after the MIDI part: file holds the whole style file, midiEnd is
// where the MIDI part ended (MidiPartEnd: the end of its track chunk).
STYLE_CHUNKS_RESULT OpenStyleChunks(const std::vector<uint8_t>& file, size_t midiEnd,
                                    const STYLE_OPEN_CONTEXT& context);

// The whole open: file, MIDI part, chunks.
struct STYLE_OPEN_RESULT {
    bool FileRead = false;  // false: missing or empty file, nothing changed
    int MidiResult = -1;    // LoadFromStream's code
    std::string MidiStatus; // the reader's text
    std::string Status;     // status panel 3 at the end
    STYLE_CHUNKS_RESULT Chunks;  // only when the MIDI part was read whole
};

// The whole file into bytes; false (and the "Unable to open the file..."
// case) when it is missing, no file, unreadable or empty; reason, when
// given, then receives why.
bool ReadStyleFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* reason = nullptr);
STYLE_OPEN_RESULT OpenStyle(const std::string& path, MIDI_EVENT_LIST& events, const STYLE_OPEN_CONTEXT& context);

// Which of the CASM commands the loaded CasmList allows.
struct CASM_COMMANDS {
    bool Edit = false;      // View > the CASM editing command (F9)
    bool Casm = false;      // " CASM" (table editor)
    bool Casm2 = false;     // " CASM 2" (frames editor)
    bool Sff1ToSff2 = false;
    bool Sff2ToSff1 = false;
};
// EnableCasmCommands(on) applied to the current states: a true call only
// enables what CasmList holds records for; a false call disables all.
void ApplyCasmCommands(CASM_COMMANDS& commands, bool on);

// Taking a single ".csm" file as the style's CASM. A file the CASM reader
// refuses is not taken: its reason goes to messages, and nothing changes.
struct CASM_FILE_RESULT {
    bool Taken = false;       // false: not a CASM file, or one the reader refuses; nothing changed
    bool CasmLoaded = false;  // LoadCasm succeeded
    std::string Status;       // status panel 3 when not empty
    bool WriteFailed = false; // "#casm.csm" could not be written: the loaded CASM stays
    std::string Reason;       // why, when WriteFailed
};
CASM_FILE_RESULT TakeCasmFile(const std::string& path, const CasmLoadMessages* messages);
