#include "services/StyleOpen.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "model/AddData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/Fnr.h"
#include "model/MemStream.h"
#include "model/Mh.h"
#include "model/MidiEvent.h"
#include "model/Ots.h"
#include "services/File.h"
#include "services/Func.h"
#include "services/Lang.h"

const char* const CasmWorkFileName = "#casm.csm";
const char* const CasmAddWorkFileName = "#casmadd.dat";

std::string CasmWorkFilePath()
{
    return DataFilePath(CasmWorkFileName);
}

std::string CasmAddWorkFilePath()
{
    return DataFilePath(CasmAddWorkFileName);
}

namespace {

std::string HexPosition(size_t position)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%zXh", position);
    return text;
}

void RemoveFile(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// What is left of an open whose CASM is being replaced: no CASM, no add-on
// data, the commands that need them off.
void ForgetCasm(STYLE_CHUNKS_RESULT& result)
{
    RemoveFile(CasmWorkFilePath());
    CasmLength = 0;
    CasmList.Clear();
    result.CasmHex = CommandState::Disabled;
    result.CasmCommands = CommandState::Disabled;
}

// The unknown chunks are add-on data too: a later save must not write the
// previous style's.
void ForgetAddData()
{
    ClearAddData();
}

std::string CasmLengthText()
{
    return LangText(93, "CASM Len:") + " " + std::to_string(CasmLength);
}

// Everything after the CASM chunk into "#casmadd.dat" and the add-on lists.
void CopyAddData(const std::vector<uint8_t>& file, size_t from, STYLE_CHUNKS_RESULT& result)
{
    const std::string path = CasmAddWorkFilePath();
    RemoveFile(path);
    if (from < file.size()) {
        const size_t n = file.size() - from;
        if (WriteFileReplacing(path, file.data() + from, n)) {
            result.AddLength = uint32_t(n);
            result.AddStatus = "Add Len: " + std::to_string(n);
        }
    }
    // Read also when nothing was written: the file is gone then and the
    // lists stay as cleared.
    LoadAddData(path);
}

}  // namespace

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

std::string WrongDataText(size_t position, int lastBodyByte)
{
    std::string text = LangText(94, "Wrong data in file...Position:") + HexPosition(position);
    if (lastBodyByte >= 0)
        text += ":" + std::to_string(lastBodyByte);
    return text;
}

STYLE_CHUNKS_RESULT OpenStyleChunks(const std::vector<uint8_t>& file, size_t midiEnd,
                                    const STYLE_OPEN_CONTEXT& context)
{
    STYLE_CHUNKS_RESULT result;
    const size_t size = file.size();
    bool casmFollows = midiEnd <= size && size - midiEnd >= 4 && std::memcmp(file.data() + midiEnd, "CASM", 4) == 0;
    if (casmFollows && context.BrevantoAdvanced && context.CasmWindowOpen && context.AskReloadCasm)
        casmFollows = context.AskReloadCasm();

    if (!casmFollows) {
        // The CASM and add-on data of the previous style stay, unless the
        // user asked to forget a CASM that no window is editing.
        if (!context.CasmWindowOpen && context.ClearCasm) {
            ForgetCasm(result);
            result.Taken = STYLE_CHUNKS_RESULT::ForgetCasm;
        }
        return result;
    }

    ForgetCasm(result);
    ForgetAddData();
    // The add-on working file goes with the lists: should the CASM turn out
    // broken, a later save must not take the previous style's chunks from it.
    RemoveFile(CasmAddWorkFilePath());

    const size_t lengthAt = midiEnd + 4;
    if (size - lengthAt < 4) {
        // The length ends the file: the last byte read is the file's last.
        result.Taken = STYLE_CHUNKS_RESULT::CasmBroken;
        result.Status = WrongDataText(size - 1, -1);
        return result;
    }
    const uint32_t length = ReadLongBE(file.data() + lengthAt);
    const size_t bodyAt = lengthAt + 4;
    size_t bodyLength = length;
    if (size - bodyAt < bodyLength) {
        bodyLength = size - bodyAt;
        const bool keep = context.AskContinueTruncated && context.AskContinueTruncated();
        if (!keep) {
            result.Taken = STYLE_CHUNKS_RESULT::CasmBroken;
            result.Status = WrongDataText(size - 1, bodyLength > 0 ? file[size - 1] : -1);
            return result;
        }
    }
    const size_t casmEnd = bodyAt + bodyLength;

    if (!WriteFileReplacing(CasmWorkFilePath(), file.data() + midiEnd, casmEnd - midiEnd)) {
        // Nothing to load; the add-on data after the chunk is still copied.
        result.Taken = STYLE_CHUNKS_RESULT::CasmNotCopied;
        result.Status = LangText(83, "Unable to open the file...") + " " + CasmWorkFileName;
    } else {
        result.Taken = STYLE_CHUNKS_RESULT::CasmRead;
        result.CasmHex = CommandState::Enabled;
        result.CasmCommands = CommandState::Disabled;
        if (LoadCasm(CasmWorkFilePath(), context.CasmMessages)) {
            result.CasmLoaded = true;
            result.CasmCommands = CommandState::Enabled;
            result.ExportEnabled = true;
            result.Status = CasmLengthText();
        }
    }
    result.ReloadCasmWindows = context.BrevantoAdvanced;
    CopyAddData(file, casmEnd, result);
    return result;
}

bool ReadStyleFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    return FileExists(path) && ReadWholeFile(path, bytes) && !bytes.empty();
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
    TMemStream stream(std::move(bytes));
    result.MidiResult = events.LoadFromStream(stream);
    result.MidiStatus = MidiReadResultText(result.MidiResult, stream.Position());
    result.Status = result.MidiStatus;
    if (result.MidiResult != SMF_OK)
        return result;
    result.Chunks = OpenStyleChunks(stream.Bytes(), stream.Position(), context);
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
    if (!WriteFileReplacing(CasmWorkFilePath(), bytes)) {
        result.WriteFailed = true;
        return result;
    }
    result.Taken = true;
    CasmLength = 0;
    CasmList.Clear();
    if (LoadCasm(CasmWorkFilePath(), messages)) {
        result.CasmLoaded = true;
        result.Status = CasmLengthText();
    }
    return result;
}
