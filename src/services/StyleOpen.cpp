#include "services/StyleOpen.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "model/AddData.h"
#include "model/CasmLoader.h"
#include "model/CasmRules.h"
#include "model/CasmStruct.h"
#include "model/Fnr.h"
#include "model/MemStream.h"
#include "model/Mh.h"
#include "model/MidiEvent.h"
#include "model/Ots.h"
#include "model/StyleLayout.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/WorkFolder.h"

const char* const CasmWorkFileName = "#casm.csm";
const char* const CasmAddWorkFileName = "#casmadd.dat";

std::string CasmWorkFilePath()
{
    return WorkFilePath(CasmWorkFileName);
}

std::string CasmAddWorkFilePath()
{
    return WorkFilePath(CasmAddWorkFileName);
}

namespace {

// A MIDI part's wrong-data position.
std::string HexPosition(size_t position)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%zXh", position);
    return text;
}

// The bytes after a MIDI part that no CASM begins, from position on.
std::string UnreadAfterTrackText(size_t position, size_t count)
{
    return std::to_string(count) + " bytes after the track of the MIDI part were not read, from position " +
           HexPosition(position) + ": no CASM begins there.";
}

// The loaded CASM forgotten, and the commands that need one off.
void ForgetLoadedCasm(STYLE_CHUNKS_RESULT& result)
{
    ForgetCasm();
    result.CasmHex = CommandState::Disabled;
    result.CasmCommands = CommandState::Disabled;
}

// What is left of an open whose CASM is dropped: no CASM, no add-on data,
// no working files, the commands that need them off.
void DropCasmAndAddData(STYLE_CHUNKS_RESULT& result)
{
    ForgetLoadedCasm(result);
    // The unknown chunks are add-on data too, and the working file goes with
    // the lists: a later save must not write the previous style's, even when
    // the file cannot be removed.
    ClearAddData();
    RemoveWorkFile(CasmAddWorkFileName);
}

// A working file of the open could not be written. The new MIDI part stays,
// but nothing of the previous style may stay with it, or the next save
// would write that style's chunks into this one: the style is opened
// without CASM and add-on data, and the user is told why. A save as a
// style then stops at the missing CASM instead of writing a wrong one.
void WorkFileNotWritten(const char* name, const std::string& reason, STYLE_CHUNKS_RESULT& result)
{
    DropCasmAndAddData(result);
    result.Taken = STYLE_CHUNKS_RESULT::CasmNotCopied;
    result.CasmLoaded = false;
    result.CasmCutShort = false;
    result.ExportEnabled = false;
    result.ReloadCasmWindows = false;
    result.AddLength = 0;
    result.AddStatus.clear();
    result.Status = LangText(83, "Unable to open the file...") + " " + name;
    result.Message = "The CASM and add-on data of the style could not be copied to the working file\n" +
                     WorkFilePath(name) + (reason.empty() ? std::string() : "\n" + reason) +
                     "\nThe style is opened without them.";
    result.MessageTitle = LangText(366, "Error");
}

// The add-on chunks of the open, as the file has them after the CASM, made
// "#casmadd.dat"; none: the file removed, and whatever is left of it is no
// part of this style. False when it cannot be written.
bool WriteAddWorkFile(const std::vector<uint8_t>& file, size_t from, std::string& reason)
{
    if (from >= file.size()) {
        RemoveWorkFile(CasmAddWorkFileName);
        return true;
    }
    if (!WriteFileReplacing(CasmAddWorkFilePath(), file.data() + from, file.size() - from, &reason))
        return false;
    HoldWorkFile(CasmAddWorkFileName);
    return true;
}

// The add-on lists read from the bytes after the CASM. Chunks that do not
// read whole are carried as read (the save writes them back unchanged) and
// named to the user, who would otherwise not see why a part is missing.
void TakeAddData(const std::vector<uint8_t>& file, size_t from, STYLE_CHUNKS_RESULT& result)
{
    ClearAddData();
    if (from >= file.size())
        return;
    const size_t n = file.size() - from;
    result.AddLength = uint32_t(n);
    result.AddStatus = "Add Len: " + std::to_string(n);
    if (ReadAddData(file.data() + from, n))
        return;
    std::string what;
    for (const std::string& id : AddDataLayout.UnreadChunks)
        what += (what.empty() ? "" : ", ") + id;
    if (!AddDataLayout.UnreadTail.empty())
        what += (what.empty() ? "" : ", ") + std::to_string(AddDataLayout.UnreadTail.size()) +
                " bytes that form no whole chunk";
    result.Message = "Some add-on data of the style does not read whole: " + what +
                     ".\nIt cannot be shown or edited; it is kept as it is and saved back unchanged.";
    result.MessageTitle = LangText(91, "Attention...");
}

// The reader's message shown by the window, and its text for the status.
std::string ReportCasmFailure(const CasmLoadStatus& status, const STYLE_OPEN_CONTEXT& context)
{
    const CasmLoadMessages* messages = context.CasmMessages;
    const std::string name = context.FileName.empty() ? CasmWorkFilePath() : context.FileName;
    const auto text = messages && messages->Text ? messages->Text : LangText;
    std::string message, title;
    CasmLoadErrorText(status, name, text, message, title);
    if (messages && messages->Show)
        messages->Show(message, title);
    // The status panel holds one line: the reader's text without the rule.
    CasmLoadStatus position = status;
    position.Rule = {};
    CasmLoadErrorText(position, name, text, message, title);
    return message;
}

// Both working files of the open written before anything is taken: casm
// as "#casm.csm", the bytes of the file from addFrom on as "#casmadd.dat".
// False when one cannot be written; then neither style's CASM or add-on
// data stays (WorkFileNotWritten).
bool WriteWorkFiles(const std::vector<uint8_t>& casm, const std::vector<uint8_t>& file, size_t addFrom,
                    STYLE_CHUNKS_RESULT& result)
{
    std::string reason;
    if (!WriteFileReplacing(CasmWorkFilePath(), casm, &reason)) {
        WorkFileNotWritten(CasmWorkFileName, reason, result);
        return false;
    }
    HoldWorkFile(CasmWorkFileName);
    if (!WriteAddWorkFile(file, addFrom, reason)) {
        WorkFileNotWritten(CasmAddWorkFileName, reason, result);
        return false;
    }
    return true;
}

// A CASM chunk the reader refused. The previous style's CASM must not stay
// with the new MIDI part, and the new style's own chunks must not be lost:
// they become the working files as the file has them, so a save as a style
// writes them back byte for byte. Nothing can show or edit that CASM, so
// the commands that need a loaded one are off.
void KeepUnreadableCasm(const std::vector<uint8_t>& file, size_t chunkAt, size_t addFrom,
                        const std::string& readerText, STYLE_CHUNKS_RESULT& result)
{
    const std::vector<uint8_t> casm(file.begin() + long(chunkAt), file.begin() + long(addFrom));
    if (!WriteWorkFiles(casm, file, addFrom, result))
        return;
    CasmLength = 0;
    CasmList.Clear();
    TakeAddData(file, addFrom, result);
    result.Taken = STYLE_CHUNKS_RESULT::CasmUnreadable;
    result.CasmLoaded = false;
    result.CasmCommands = CommandState::Disabled;
    // The hex view shows the chunk as it is: the one way to look into it.
    result.CasmHex = CommandState::Enabled;
    result.Status = readerText;
    const std::string kept = "The CASM of the style cannot be read: it cannot be shown or edited.\n"
                             "It is kept as it is and saved back unchanged with the style.";
    result.Message = result.Message.empty() ? kept : kept + "\n\n" + result.Message;
    result.MessageTitle = LangText(91, "Attention...");
}

// The "CASM" chunk of the open (cut short by the file's end or whole) made
// the loaded CASM and "#casm.csm", and the bytes of the file from addFrom
// on the add-on data and "#casmadd.dat". Read into a list of its own
// first, so a chunk that does not read is kept unread (KeepUnreadableCasm);
// a working file that cannot be written leaves neither style's CASM or
// add-on data. False unless the chunk was read and taken.
bool TakeCasmChunk(const std::vector<uint8_t>& file, size_t chunkAt, size_t addFrom, bool cutShort,
                   const STYLE_OPEN_CONTEXT& context, STYLE_CHUNKS_RESULT& result)
{
    const uint8_t* chunk = file.data() + chunkAt;
    const size_t size = addFrom - chunkAt;
    CSEG_LIST scratch;
    // The reader sees what follows the chunk too, as it sees it in a ".csm"
    // file: groups that go on after the chunk's length are refused here as
    // there (CheckCasmEnd).
    const CasmLoadStatus status = ReadCasm(chunk, file.size() - chunkAt, scratch,
                                           cutShort ? CasmReadMode::WholeGroups : CasmReadMode::Strict);
    if (status.Result != CasmLoadResult::Ok) {
        // Such groups stay with the CASM they belong to, not with the add-on
        // chunks: "#casm.csm" holds the bytes the reader refused.
        const size_t keptTo =
            cutShort ? addFrom : chunkAt + size_t(CasmDataEnd(chunk, file.size() - chunkAt, uint32_t(size - 8)));
        KeepUnreadableCasm(file, chunkAt, keptTo, ReportCasmFailure(status, context), result);
        return false;
    }
    // A cut chunk keeps its whole groups under a length that counts just
    // them, so the working file, and every style saved from it, reads back.
    const std::vector<uint8_t> casm =
        cutShort ? CasmOfWholeGroups(chunk, size, status) : std::vector<uint8_t>(chunk, chunk + size);
    if (!WriteWorkFiles(casm, file, addFrom, result))
        return false;
    ReadCasm(casm.data(), casm.size(), CasmList);
    CasmLength = uint32_t(casm.size());
    TakeAddData(file, addFrom, result);
    result.Taken = STYLE_CHUNKS_RESULT::CasmRead;
    result.CasmLoaded = true;
    result.CasmCutShort = cutShort;
    result.CasmHex = CommandState::Enabled;
    result.CasmCommands = CommandState::Enabled;
    result.ExportEnabled = true;
    result.Status = CasmLengthText();
    return true;
}

}  // namespace

namespace {

// The working file's CASM into list, read once; false (list as the reader
// left it) when it is not the open style's, does not read whole or holds
// no group.
bool ReadCasmWorkFile(CSEG_LIST& list, uint32_t& length)
{
    std::vector<uint8_t> bytes;
    if (!WorkFileHeld(CasmWorkFileName) || !ReadFileBytes(CasmWorkFilePath(), bytes))
        return false;
    const CasmLoadStatus status = ReadCasm(bytes.data(), bytes.size(), list);
    if (status.Result != CasmLoadResult::Ok || list.Count() == 0)
        return false;
    length = status.ChunkLength + 8;
    return true;
}

}  // namespace

uint32_t CasmWorkFileLength()
{
    CSEG_LIST check;
    uint32_t length = 0;
    return ReadCasmWorkFile(check, length) ? length : 0;
}

void ReloadCasmWorkFile()
{
    CSEG_LIST read;
    uint32_t length = 0;
    if (!ReadCasmWorkFile(read, length))
        return;
    CasmList.Swap(read);  // the list's owners are told before its groups go
    CasmLength = length;
}

std::string CasmLengthText()
{
    return LangText(93, "CASM Len:") + " " + std::to_string(CasmLength);
}

void ForgetCasm()
{
    RemoveWorkFile(CasmWorkFileName);
    CasmLength = 0;
    CasmList.Clear();
}

std::string MidiReadResultText(int code, size_t streamPosition)
{
    switch (code) {
    case SMF_OK: return LangText(89, "OK...");
    case SMF_MISSING_BYTE: return LangText(92, "Unable to read from file...");
    case SMF_WRONG_DATA:
        return LangText(94, "Wrong data in file...Position:") + HexPosition(streamPosition > 0 ? streamPosition - 1 : 0);
    case SMF_BAD_DELTA: return LangText(95, "Unable to read the time in MIDI event...");
    case 4: return LangText(97, "Incorrect track length...");
    case 5: return LangText(96, "Unable to read the lenght of Sequencer specific information...");
    case SMF_UNKNOWN_META: return LangText(88, "FF: Unrecognized data...");
    case SMF_UNKNOWN_STATUS: return LangText(87, "Unrecognized data...");
    case SMF_NOT_FORMAT_0: return LangText(616, "Wrong Midi Format...");
    default: return std::string();
    }
}

std::string WrongDataText(size_t position, uint8_t lastByte)
{
    char hex[32];
    std::snprintf(hex, sizeof hex, "%zXh", position);
    return LangText(94, "Wrong data in file...Position:") + hex + ":" + std::to_string(lastByte);
}

STYLE_CHUNKS_RESULT OpenStyleChunks(const std::vector<uint8_t>& file, size_t midiEnd,
                                    const STYLE_OPEN_CONTEXT& context)
{
    STYLE_CHUNKS_RESULT result;
    const size_t size = file.size();
    const bool casmAtEnd = midiEnd <= size && size - midiEnd >= 4 && std::memcmp(file.data() + midiEnd, "CASM", 4) == 0;
    bool casmFollows = casmAtEnd;
    if (casmFollows && context.BrevantoAdvanced && context.CasmWindowOpen && context.AskReloadCasm)
        casmFollows = context.AskReloadCasm();

    if (!casmFollows) {
        // The CASM and add-on data of the previous style stay, unless the
        // user asked to forget a CASM that no window is editing.
        if (!context.CasmWindowOpen && context.ClearCasm) {
            ForgetLoadedCasm(result);
            result.Taken = STYLE_CHUNKS_RESULT::ForgetCasm;
        }
        // Bytes after the track that begin no CASM are not read: a track
        // length that ends before the track does would otherwise lose the
        // style's CASM and add-on data without a word.
        if (!casmAtEnd && midiEnd < size) {
            result.Message = UnreadAfterTrackText(midiEnd, size - midiEnd);
            result.MessageTitle = LangText(91, "Attention...");
        }
        return result;
    }

    const size_t lengthAt = midiEnd + 4;
    if (size - lengthAt < 4) {
        // The length ends the file: the last byte read is the file's last.
        DropCasmAndAddData(result);
        result.Taken = STYLE_CHUNKS_RESULT::CasmBroken;
        result.Status = WrongDataText(size - 1, file.back());
        return result;
    }
    const uint32_t length = ReadLongBE(file.data() + lengthAt);
    const size_t bodyAt = lengthAt + 4;
    const bool cutShort = size - bodyAt < length;
    if (cutShort && !(context.AskContinueTruncated && context.AskContinueTruncated())) {
        DropCasmAndAddData(result);
        result.Taken = STYLE_CHUNKS_RESULT::CasmBroken;
        result.Status = WrongDataText(size - 1, file.back());
        return result;
    }
    const size_t casmEnd = cutShort ? size : bodyAt + length;
    if (!TakeCasmChunk(file, midiEnd, casmEnd, cutShort, context, result))
        return result;
    result.ReloadCasmWindows = context.BrevantoAdvanced;
    return result;
}

namespace {

// Why a path that is no regular file cannot be opened as one.
std::string NoFileText(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    return std::strerror(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
}

}  // namespace

bool ReadStyleFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* reason)
{
    bytes.clear();
    std::string why;
    // Only a regular file is read: a pipe or a device could block the open.
    if (!FileExists(path))
        why = NoFileText(path);
    else if (ReadWholeFile(path, bytes, &why) && bytes.empty())
        why = "The file is empty.";
    if (reason)
        *reason = why;
    return !bytes.empty();
}

STYLE_OPEN_RESULT OpenStyle(const std::string& path, MIDI_EVENT_LIST& events, const STYLE_OPEN_CONTEXT& context)
{
    STYLE_OPEN_RESULT result;
    std::vector<uint8_t> bytes;
    if (!ReadStyleFile(path, bytes)) {
        result.Status = LangText(83, "Unable to open the file...");
        return result;
    }
    result.FileRead = true;
    STYLE_OPEN_CONTEXT named = context;
    if (named.FileName.empty())
        named.FileName = path;
    TMemStream stream(std::move(bytes));
    result.MidiResult = events.LoadFromStream(stream);
    result.MidiStatus = MidiReadResultText(result.MidiResult, stream.Position());
    result.Status = result.MidiStatus;
    if (result.MidiResult != SMF_OK)
        return result;
    result.Chunks = OpenStyleChunks(stream.Bytes(), MidiPartEnd(stream.Bytes(), stream.Position(), events), named);
    if (!result.Chunks.Status.empty())
        result.Status = result.Chunks.Status;
    return result;
}

void ApplyCasmCommands(CASM_COMMANDS& commands, bool on)
{
    commands.Edit = on;
    if (!on) {
        commands.Casm = commands.Casm2 = commands.Sff1ToSff2 = commands.Sff2ToSff1 = false;
        return;
    }
    if (CasmList.CountCtab() > 0)
        commands.Casm = commands.Casm2 = commands.Sff1ToSff2 = true;
    if (CasmList.CountCtb2() > 0)
        commands.Casm2 = commands.Sff2ToSff1 = true;
}

CASM_FILE_RESULT TakeCasmFile(const std::string& path, const CasmLoadMessages* messages)
{
    CASM_FILE_RESULT result;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() < 4 || std::memcmp(bytes.data(), "CASM", 4) != 0)
        return result;
    // Read before it replaces the working file: a CASM that the readers
    // refuse would be saved into the style, and it would open no more.
    CSEG_LIST scratch;
    const CasmLoadStatus status = ReadCasm(bytes.data(), bytes.size(), scratch);
    if (status.Result != CasmLoadResult::Ok) {
        if (messages && messages->Show) {
            std::string message, title;
            CasmLoadErrorText(status, path, messages->Text, message, title);
            messages->Show(message, title);
        }
        return result;
    }
    // The working file is the chunk alone: what follows it in the file is
    // not the CASM's, and a style saved from it would hold it.
    if (bytes.size() > CasmChunkEnd(status.ChunkLength))
        bytes.resize(size_t(CasmChunkEnd(status.ChunkLength)));
    if (!WriteFileReplacing(CasmWorkFilePath(), bytes, &result.Reason)) {
        result.WriteFailed = true;
        return result;
    }
    HoldWorkFile(CasmWorkFileName);
    result.Taken = true;
    CasmLength = 0;
    CasmList.Clear();
    if (LoadCasm(CasmWorkFilePath(), messages)) {
        result.CasmLoaded = true;
        result.Status = CasmLengthText();
    }
    return result;
}
