#include "services/CakeIns.h"

#include "services/FastIni.h"
#include "services/File.h"
#include "services/MidiControls.h"
#include "services/TextFunc.h"

#include <cctype>
#include <cstdio>

CAKEINS CakeIns;
TFile CakeInsFile;

namespace {

const char* const kDefinitionsTitle = ".Instrument Definitions";
const char* const kPatchNamesTitle = ".Patch Names";
const char* const kBankKeyPrefix = "Patch[";
const char* const kDefaultBankKey = "Patch[*]";
const char* const kHiddenBankKey = "Patch[896]";  // left out of the bank lists

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Text after the first "=", when there is one.
bool ValueOf(const std::string& line, std::string& value)
{
    size_t equals = line.find('=');
    if (equals == std::string::npos)
        return false;
    value = line.substr(equals + 1);
    return true;
}

// A program line: decimal digits directly followed by "=".
bool ProgramLine(const std::string& line, int& program, std::string& name)
{
    size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
        ++digits;
    if (digits == 0 || digits >= line.size() || line[digits] != '=' || digits > 9)
        return false;
    program = std::stoi(line.substr(0, digits));
    name = line.substr(digits + 1);
    return true;
}

}  // namespace

std::string CAKEINS::NormaliseLine(const std::string& line)
{
    std::string text = TrimControls(line);
    size_t equals = text.find('=');
    std::string head = text.substr(0, equals);
    std::erase(head, ' ');
    return equals == std::string::npos ? head : head + text.substr(equals);
}

bool CAKEINS::TakeValue(const std::string& line)
{
    CurrentValue.clear();
    return ValueOf(line, CurrentValue);
}

bool CAKEINS::ReadLine(std::string& line)
{
    // Room for the longest line, its CR LF and the ending zero.
    char buffer[kMaxLineLength + 3];
    if (!CakeInsFile.IsOpen() || !CakeInsFile.ReadLine(buffer, sizeof buffer))
        return false;
    line = buffer;
    CurrentValue = line;
    return true;
}

void CAKEINS::CloseFile()
{
    if (CakeInsFile.IsOpen())
        CakeInsFile.Close();
}

bool CAKEINS::SeekSection(const std::string& title)
{
    if (FileName.empty())
        return false;
    CloseFile();
    if (!FileExists(FileName) ||
        !CakeInsFile.Open(FileName, TFile::Access::Read, TFile::Disposition::OpenExisting, TFile::Share::None))
        return false;
    std::string line;
    while (ReadLine(line))
        if (TrimControls(line) == title)
            return true;
    CloseFile();
    return false;
}

bool CAKEINS::FindBankSection(const std::string& name)
{
    if (SeekSection(kPatchNamesTitle)) {
        std::string header = "[" + name + "]";
        std::string line;
        while (ReadLine(line)) {
            line = TrimControls(line);
            if (StartsWith(line, header))
                return true;
            if (StartsWith(line, "."))
                break;
        }
    }
    CloseFile();
    CurrentValue.clear();
    return false;
}

bool CAKEINS::FindPatch(int program)
{
    if (!FindBankSection(BankName))
        return false;
    std::string key = std::to_string(program) + "=";
    std::string line;
    bool found = false;
    while (ReadLine(line)) {
        line = NormaliseLine(line);
        if (StartsWith(line, "[") || StartsWith(line, "."))
            break;
        if (StartsWith(line, key)) {
            found = TakeValue(line);
            break;
        }
    }
    CloseFile();
    if (!found)
        CurrentValue.clear();
    return found;
}

bool CAKEINS::SelectBank(int bank)
{
    DefaultBankName.clear();
    if (!SeekSection(kDefinitionsTitle)) {
        BankName.clear();
        return false;
    }
    std::string key = kBankKeyPrefix + std::to_string(bank) + "]";
    std::string line;
    while (ReadLine(line)) {
        line = NormaliseLine(line);
        if (StartsWith(line, kDefaultBankKey)) {
            DefaultBankName.clear();
            if (TakeValue(line))
                DefaultBankName = CurrentValue;
        }
        if (StartsWith(line, key) && TakeValue(line)) {
            BankName = CurrentValue;
            CloseFile();
            return true;
        }
    }
    CloseFile();
    BankName.clear();
    return false;
}

std::string CAKEINS::GetPatchName(int bank, int program)
{
    const char* gmName = GmPatchNames[program & 0x7F];
    if (FileName.empty()) {
        CurrentValue = gmName;
        return CurrentValue;
    }
    if (SelectBank(bank)) {
        FindPatch(program);
        return CurrentValue;
    }
    if (!DefaultBankName.empty()) {
        BankName = DefaultBankName;
        FindPatch(program);
        return CurrentValue;
    }
    CurrentValue = std::string("GM: ") + gmName;
    return CurrentValue;
}

std::vector<CAKEINS::BankLine> CAKEINS::ReadBankLines()
{
    std::vector<BankLine> banks;
    if (!SeekSection(kDefinitionsTitle))
        return banks;
    std::string line;
    while (ReadLine(line)) {
        line = NormaliseLine(line);
        std::string name;
        if (!StartsWith(line, kBankKeyPrefix) || !ValueOf(line, name))
            continue;
        std::string number = line.substr(std::char_traits<char>::length(kBankKeyPrefix));
        bool listed = !StartsWith(line, kDefaultBankKey) && !StartsWith(line, kHiddenBankKey);
        banks.push_back({name, IniTextToInt(number), listed});  // "*" reads as 0
    }
    CloseFile();
    return banks;
}

int CAKEINS::GetBankNumber(const std::string& name)
{
    for (const BankLine& bank : ReadBankLines())
        if (bank.Name == name)
            return bank.Number;
    return -1;
}

int CAKEINS::ListBanks(std::vector<std::string>& banks)
{
    banks.clear();
    for (const BankLine& bank : ReadBankLines())
        if (bank.Listed)
            banks.push_back(bank.Name);
    return static_cast<int>(banks.size());
}

std::vector<CAKEINS_ITEM> CAKEINS::ReadProgramLines()
{
    std::vector<CAKEINS_ITEM> programs;
    std::string line;
    while (ReadLine(line)) {
        line = NormaliseLine(line);
        if (StartsWith(line, "[") || StartsWith(line, "."))
            break;
        int program;
        std::string name;
        if (ProgramLine(line, program, name))
            programs.push_back({name, program});
    }
    CloseFile();
    return programs;
}

int CAKEINS::FillPatchList(std::vector<std::string>& patches)
{
    patches.clear();
    if (!FindBankSection(BankName))
        return 0;
    for (const CAKEINS_ITEM& program : ReadProgramLines())
        patches.push_back(std::to_string(program.Number) + " - " + program.Text);
    return static_cast<int>(patches.size());
}

int CAKEINS::ListAllPatches(std::vector<CAKEINS_ITEM>& patches, std::vector<CAKEINS_ITEM>& banks)
{
    patches.clear();
    banks.clear();
    int count = 0;
    for (const BankLine& bank : ReadBankLines()) {
        if (!bank.Listed)
            continue;
        ++count;
        BankName = bank.Name;
        if (!FindBankSection(bank.Name))
            continue;
        for (const CAKEINS_ITEM& program : ReadProgramLines()) {
            patches.push_back({std::to_string(program.Number) + " - " + program.Text, program.Number});
            banks.push_back({bank.Name, bank.Number});
        }
    }
    return count;
}
