#pragma once
// Instrument names from an instrument definition file (".ins"). No model of
// the file is kept: every look-up reads it again from the start, so an edit
// of the file is seen at once and a large file costs no memory.
//
// The parts used: ".Instrument Definitions", whose "Patch[n]=bank name" lines
// name the banks (n = MSB * 128 + LSB; "Patch[*]" names the default bank), and
// ".Patch Names", with one "[bank name]" section per bank of "program=name"
// lines.
#include "services/File.h"

#include <string>
#include <vector>

// One entry of a list filled from the file: its text and the number it stands for.
struct CAKEINS_ITEM {
    std::string Text;
    int Number;
    bool operator==(const CAKEINS_ITEM&) const = default;
};

class CAKEINS {
public:
    static constexpr int kMaxLineLength = 253;  // longer lines end the search

    // Path of the ".ins" file; empty = no file (General MIDI names are used).
    std::string FileName;
    // The last line read or value taken or name returned.
    std::string CurrentValue;
    // The bank chosen by the last bank search; empty when none.
    std::string BankName;
    // The bank named by "Patch[*]" when the last bank search passed it.
    std::string DefaultBankName;

    // The name of the program in the bank (MSB * 128 + LSB); with a file
    // that does not know the bank nor a default bank "GM: " and the General
    // MIDI name; empty when the bank's section lacks the program.
    std::string GetPatchName(int bank, int program);
    // True when a "Patch[bank]" line names the bank; it becomes BankName.
    bool SelectBank(int bank);
    // The number of the first bank of that exact name; -1 when none ("*" is 0).
    int GetBankNumber(const std::string& name);
    // The bank names in file order (not the default bank nor bank 896).
    int ListBanks(std::vector<std::string>& banks);
    // "program - name" of every program of BankName.
    int FillPatchList(std::vector<std::string>& patches);
    // Every program of every listed bank: "program - name" with the program
    // number in patches, the bank's name and number at the same index in
    // banks. Returns the number of banks; BankName is left at the last one.
    int ListAllPatches(std::vector<CAKEINS_ITEM>& patches, std::vector<CAKEINS_ITEM>& banks);

    // Steps of the searches, left open for the instrument pickers.
    bool SeekSection(const std::string& title);
    bool FindBankSection(const std::string& name);
    bool FindPatch(int program);
    bool TakeValue(const std::string& line);
    static std::string NormaliseLine(const std::string& line);

private:
    bool ReadLine(std::string& line);
    void CloseFile();
    struct BankLine {
        std::string Name;
        int Number;
        bool Listed;  // not the default bank nor bank 896
    };
    std::vector<BankLine> ReadBankLines();
    // Program lines of the open bank section up to its end: number and name.
    std::vector<CAKEINS_ITEM> ReadProgramLines();
};

extern CAKEINS CakeIns;
// The one file object every look-up of CakeIns reads through.
extern TFile CakeInsFile;
