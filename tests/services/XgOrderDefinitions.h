#pragma once
// A small XG model on disk for the tests of naming in list order: one
// variation block (type-select address 02 01 40) whose three types give the
// parameter at 02 01 42 names of their own, default type ECHO.
#include "TestPaths.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace xgorder {

inline const char* const kEffectFile =
    "[TYPE]\r\nADR=02 01 40\r\nNAME=VARIATION\r\nDEF=1\r\n"
    "[COMMON]\r\n0=02 01 56;Return;LSB;;0;127;64;0;1;1;16;\r\n"
    "[0]\r\nVALUE=0100\r\nNAME=HALL\r\n0=02 01 42;Time;LSB;;0;127;0;0;1;1;0;\r\n"
    "[1]\r\nVALUE=0200\r\nNAME=ECHO\r\n0=02 01 42;Lch Delay1;LSB;;0;127;0;0;1;1;0;\r\n"
    "[2]\r\nVALUE=0300\r\nNAME=DELAY L,C,R\r\n0=02 01 42;Lch Delay;LSB;;0;127;0;0;1;1;0;\r\n";

// The effect file, a memory list naming only it, and a value-table file,
// written into a folder the XG model reads.
inline void WriteDefinitions(const std::filesystem::path& folder)
{
    testpaths::writeText(folder / "xgtestfx.ini", kEffectFile);
    testpaths::writeText(folder / "xgmemory.ini", "[EFFECTS]\r\n0=xgtestfx.ini\r\n[XGMEMORY]\r\n");
    testpaths::writeText(folder / "xgtables.ini", "[TABLE_NONE]\r\n");
}

// Bodies after F0: a type change to type msb 00, a parameter change of 02 01 42.
inline std::vector<uint8_t> TypeChange(uint8_t msb)
{
    return {0x43, 0x10, 0x4C, 0x02, 0x01, 0x40, msb, 0x00, 0xF7};
}
inline std::vector<uint8_t> Param(uint8_t value)
{
    return {0x43, 0x10, 0x4C, 0x02, 0x01, 0x42, value, 0xF7};
}

}  // namespace xgorder
