#include "services/StyleImport.h"

#include "model/AddData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/Fnr.h"
#include "model/MemStream.h"
#include "model/Mh.h"
#include "model/MidiEvent.h"
#include "model/Ots.h"
#include "services/File.h"
#include "services/Lang.h"
#include "services/StyleOpen.h"

#include <cstring>

namespace {

IMPORT_PART Failed(std::string text, std::string title)
{
    IMPORT_PART part;
    part.Text = std::move(text);
    part.Title = std::move(title);
    return part;
}

IMPORT_PART Unreadable(const std::string& path)
{
    return Failed(LangText(103, "Unable to open the file...") + "\n" + path, LangText(366, "Error"));
}

bool ReadPart(const std::string& path, std::vector<uint8_t>& bytes)
{
    return FileExists(path) && ReadWholeFile(path, bytes) && !bytes.empty();
}

}  // namespace

IMPORT_PART CheckImportMidi(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadPart(path, bytes))
        return Unreadable(path);
    TMemStream stream(bytes);
    MIDI_EVENT_LIST scratch;
    int code = scratch.LoadFromStream(stream);
    if (code != SMF_OK)
        return Failed(MidiReadResultText(code, stream.Position()), path);
    IMPORT_PART part;
    part.Ok = true;
    part.Bytes = std::move(bytes);
    return part;
}

IMPORT_PART CheckImportCasm(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadPart(path, bytes))
        return Unreadable(path);
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "CASM", 4) != 0)
        return Failed(LangText(104, "The CASM section is not found..."), path);
    CSEG_LIST scratch;
    CasmLoadStatus status = ReadCasm(bytes.data(), bytes.size(), scratch);
    if (status.Result != CasmLoadResult::Ok) {
        IMPORT_PART part;
        CasmLoadErrorText(status, path, LangText, part.Text, part.Title);
        return part;
    }
    IMPORT_PART part;
    part.Ok = true;
    part.Bytes = std::move(bytes);
    return part;
}

IMPORT_PART CheckImportAddData(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadPart(path, bytes))
        return Unreadable(path);
    // Read into lists of the check's own: the loaded ones, and the records
    // that open windows point at, are not touched.
    OTS_Track_LIST tracks;
    FNRP_LIST records;
    MH_Section mh;
    ADD_DATA_LAYOUT layout;
    if (!ReadAddData(bytes.data(), bytes.size(), {tracks, records, mh, layout}))
        return Failed(LangText(92, "Unable to read from file..."), path);
    IMPORT_PART part;
    part.Ok = true;
    part.Bytes = std::move(bytes);
    return part;
}
