#pragma once
// Checking the three files of an import before anything of the loaded
// style changes, so an import that cannot be completed leaves the style as
// it was and names the reason in the reader's own words.
#include <cstdint>
#include <string>
#include <vector>

struct IMPORT_PART {
    bool Ok = false;
    std::vector<uint8_t> Bytes;  // the whole file when Ok
    std::string Text;            // the reader's message when not Ok
    std::string Title;
};

// A Standard MIDI File whose MIDI part reads without error.
IMPORT_PART CheckImportMidi(const std::string& path);
// A ".csm" file: one "CASM" chunk that the CASM reader takes whole.
IMPORT_PART CheckImportCasm(const std::string& path);
// A ".add" file: add-on chunks that read to their end. The loaded add-on
// data is the same before and after the check.
IMPORT_PART CheckImportAddData(const std::string& path);
