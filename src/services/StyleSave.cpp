#include "services/StyleSave.h"

#include "model/BankEvents.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "services/File.h"
#include "services/Lang.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

const std::array<STYLE_SAVE_TYPE, StyleSaveTypeCount> kSaveTypes = {{
    {"MIDI files (*.mid)", ".mid", false, false},
    // A ".sty" keeps the add-on chunks that follow its CASM: the keyboards
    // store OTS settings and music-database records there, and a save
    // without them would lose them.
    {"Yamaha styles (*.sty)", ".sty", true, true},
    {"TYROS basic style files (*.bcs)", ".bcs", true, true},
    {"TYROS pro style files (*.prs)", ".prs", true, true},
    {"TYROS session style files (*.sst)", ".sst", true, true},
    {"Pianist - solo piano styles (*.pst)", ".pst", true, true},
    {"Piano combo styles (*.pcs)", ".pcs", true, true},
}};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The name's extension with its dot; empty when the last part has none.
std::string ExtensionOf(const std::string& name)
{
    return std::filesystem::path(name).extension().string();
}

// True for a regular file; else reason says why not ("No such file or
// directory", "Is a directory"). A pipe or device is never read: it could
// block or never end.
bool IsPlainFile(const std::string& path, std::string* reason)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!error && !std::filesystem::is_regular_file(status))
        error = std::make_error_code(!std::filesystem::exists(status)     ? std::errc::no_such_file_or_directory
                                     : std::filesystem::is_directory(status) ? std::errc::is_a_directory
                                                                             : std::errc::invalid_argument);
    if (error && reason)
        *reason = error.message();
    return !error;
}

}  // namespace

const STYLE_SAVE_TYPE* StyleSaveType(int index)
{
    if (index < 1 || index > StyleSaveTypeCount)
        return nullptr;
    return &kSaveTypes[static_cast<size_t>(index - 1)];
}

std::vector<std::string> StyleSaveFilters()
{
    std::vector<std::string> filters;
    for (const STYLE_SAVE_TYPE& type : kSaveTypes)
        filters.emplace_back(type.Filter);
    return filters;
}

std::string ApplySaveExtension(const std::string& name, int index)
{
    const STYLE_SAVE_TYPE* type = StyleSaveType(index);
    if (!type || Lower(ExtensionOf(name)) == type->Extension)
        return name;
    return name + type->Extension;
}

int StyleSaveTypeOfName(const std::string& name)
{
    const std::string extension = Lower(ExtensionOf(name));
    for (int index = 1; index <= StyleSaveTypeCount; ++index)
        if (extension == StyleSaveType(index)->Extension)
            return index;
    return 0;
}

bool SaveTypeWritesCasm(int index)
{
    const STYLE_SAVE_TYPE* type = StyleSaveType(index);
    return !type || type->Casm;
}

bool SaveTypeWritesAddOn(int index)
{
    const STYLE_SAVE_TYPE* type = StyleSaveType(index);
    return !type || type->AddOn;
}

bool TStyleFileBuilder::AddMidiPart(const MIDI_EVENT_LIST& events)
{
    TMemStream stream;
    events.SaveToStream(stream);
    if (stream.Size() == 0)
        return false;
    bytes_.insert(bytes_.end(), stream.Bytes().begin(), stream.Bytes().end());
    return true;
}

bool TStyleFileBuilder::AddFile(const std::string& path, std::string* reason)
{
    std::vector<uint8_t> content;
    if (!IsPlainFile(path, reason) || !ReadWholeFile(path, content, reason))
        return false;
    bytes_.insert(bytes_.end(), content.begin(), content.end());
    return true;
}

bool TStyleFileBuilder::AddBytes(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return false;
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
}

bool TStyleFileBuilder::Commit(std::string* reason) const
{
    return WriteFileReplacing(target_, bytes_, reason);
}

std::string SaveFailedText(const std::string& fileName, const std::string& reason)
{
    std::string text = LangText(116, "Unable to save...") + "\n" + fileName;
    if (!reason.empty())
        text += "\n" + reason;
    return text;
}

STYLE_PART_NAMES ExportPartNames(const std::string& openedFile)
{
    std::filesystem::path path(openedFile);
    std::string folder = path.parent_path().string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::string stem = folder + "#" + path.stem().string();
    return {stem + ".mid", stem + ".csm", stem + ".add"};
}

std::string BatchOutputName(const std::string& openedFile, const std::string& folder)
{
    std::string name = std::filesystem::path(openedFile).filename().string();
    if (folder.empty() || folder.back() == '/')
        return folder + "_" + name;
    return folder + "/_" + name;
}

BatchResult BatchConvert(MIDI_EVENT_LIST& events, const std::string& openedFile, const std::string& folder,
                         const std::string& casmPath, std::string* outputName, std::string* failureReason)
{
    RemoveBankEvents(events);
    std::string output = BatchOutputName(openedFile, folder);
    if (outputName)
        *outputName = output;
    // An output of an earlier run never stays to be taken for this one's.
    std::remove(output.c_str());
    TStyleFileBuilder builder(output);
    if (!builder.AddMidiPart(events))
        return BatchResult::NoMidiPart;
    if (Lower(ExtensionOf(output)) == ".sty" && !builder.AddFile(casmPath, failureReason))
        return BatchResult::CasmUnreadable;
    return builder.Commit(failureReason) ? BatchResult::Written : BatchResult::WriteFailed;
}
