// The files a table editor row travels in: ".Ctab" row files, ".ctab" text
// keys, the clipboard keys and the byte editor's cell values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "TestPaths.h"
#include "model/ChunkIO.h"
#include "model/CtabReader.h"
#include "model/CtabRowFiles.h"
#include "model/SaveList.h"

#include <map>

namespace {

CTAB SampleRow(int length)
{
    CTAB row;
    InitCtabRecord(row);
    row.Bytes[ctLength] = uint8_t(length);
    row.Bytes[ctSrc] = 9;
    row.SetName("Bass");
    row.Bytes[ctDst] = 10;
    row.Bytes[ctChordRoot] = 5;
    row.Bytes[26] = 1;
    for (int byte = 27; byte < length; ++byte)
        row.Bytes[byte] = uint8_t(byte + 100);
    row.SetSection("Main A");
    row.Bytes[ctSelected] = 1;
    row.Bytes[ctModified] = 1;
    row.Bytes[ctCnttPresent] = 1;
    row.Bytes[ctCnttValue] = 130;
    row.SetColor(0x123456);
    return row;
}

std::vector<std::string> KeysOf(const CtabKeyValues& values)
{
    std::vector<std::string> keys;
    for (const auto& value : values)
        keys.push_back(value.first);
    return keys;
}

// An INI section as a map the readers look into.
struct Section {
    std::map<std::string, std::string> values;
    CtabReadString String()
    {
        return [this](const std::string& key, const std::string& defaultValue) {
            auto found = values.find(key);
            return found == values.end() ? defaultValue : found->second;
        };
    }
};

}  // namespace

TEST(CtabRowFilesTest, RowFileRoundTripAndRefusals)
{
    testpaths::TempDir temp;
    const std::string path = (temp / "row.Ctab").string();
    const CTAB saved = SampleRow(31);
    ASSERT_TRUE(WriteCtabRowFile(path, saved));
    CTAB read;
    ASSERT_EQ(ReadCtabRowFile(path, read), CtabRowFileResult::Ok);
    EXPECT_EQ(0, std::memcmp(read.Bytes, saved.Bytes, kCtabRowSize));

    struct Case {
        const char* name;
        std::vector<uint8_t> content;
        CtabRowFileResult result;
    } cases[] = {
        {"length 200", [&] { CTAB r = saved; r.Bytes[ctLength] = 200; return std::vector<uint8_t>(r.Bytes, r.Bytes + 82); }(),
         CtabRowFileResult::BadLength},
        {"short file", std::vector<uint8_t>(saved.Bytes, saved.Bytes + 20), CtabRowFileResult::BadLength},
        {"text file", [] { std::string t = "[Ctab]\r\nLen=27\r\n"; return std::vector<uint8_t>(t.begin(), t.end()); }(),
         CtabRowFileResult::TextFile},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytesReplacing(path, c.content));
        CTAB untouched = SampleRow(27);
        EXPECT_EQ(ReadCtabRowFile(path, untouched), c.result) << c.name;
        EXPECT_EQ(0, std::memcmp(untouched.Bytes, SampleRow(27).Bytes, kCtabRowSize)) << c.name;
    }
    EXPECT_EQ(ReadCtabRowFile((temp / "none.Ctab").string(), read), CtabRowFileResult::OpenError);

    // A section name without its zero byte is ended inside its 32 bytes.
    CTAB unended = saved;
    std::memset(unended.Bytes + ctSection, 'x', 33);
    ASSERT_TRUE(WriteCtabRowFile(path, unended));
    ASSERT_EQ(ReadCtabRowFile(path, read), CtabRowFileResult::Ok);
    EXPECT_EQ(read.Section(), std::string(31, 'x'));
    EXPECT_EQ(read.Bytes[67], 0);
    EXPECT_EQ(read.Bytes[68], 'x');
}

TEST(CtabRowFilesTest, TextKeysFollowTheRecordLength)
{
    const CtabKeyValues short27 = CtabTextKeys(SampleRow(27));
    EXPECT_EQ(KeysOf(short27),
              (std::vector<std::string>{"Len", "Track", "Name", "MidiChan", "ReadOnly", "NoteMute1", "NoteMute0",
                                        "ChordMute4", "ChordMute3", "ChordMute2", "ChordMute1", "ChordMute0",
                                        "ChordRoot", "ChordType", "NTR", "NTT", "HighestKey", "LowLimit",
                                        "HighLimit", "RTR", "SpecialFeatures"}));
    EXPECT_EQ(short27[2].second, "Bass    ");
    const CtabKeyValues long35 = CtabTextKeys(SampleRow(35));
    ASSERT_EQ(long35.size(), short27.size() + 8);
    EXPECT_EQ(long35[21], (std::pair<std::string, std::string>{"unkn27", "127"}));
    EXPECT_EQ(long35.back(), (std::pair<std::string, std::string>{"unkn34", "134"}));
}

TEST(CtabRowFilesTest, TextKeysReadTheChosenFields)
{
    Section file;
    file.values = {{"Len", "40"}, {"Track", "3"}, {"Name", "Strings12"}, {"ChordRoot", " 11 "},
                   {"SpecialFeatures", "2"}, {"unkn27", "7"}, {"unkn34", "9"}};
    CTAB row = SampleRow(27);
    EXPECT_FALSE(ReadCtabTextKeys(row, CtabLoadFields{}, file.String()));
    EXPECT_EQ(row.Length(), 35);
    EXPECT_EQ(row.Bytes[ctSrc], 3);
    EXPECT_EQ(row.Name(), "Strings1");
    EXPECT_EQ(row.Bytes[ctChordRoot], 11);
    EXPECT_EQ(row.Bytes[26], 2);
    EXPECT_EQ(row.Bytes[27], 7);
    EXPECT_EQ(row.Bytes[34], 9);
    EXPECT_EQ(row.Bytes[ctDst], 10);  // a missing key keeps the byte

    file.values = {{"Len", "10"}};
    ReadCtabTextKeys(row, CtabLoadFields{}, file.String());
    EXPECT_EQ(row.Length(), 27);

    // Without "SF" neither the length nor the special bytes are read.
    CtabLoadFields noSpecial;
    noSpecial.SF = false;
    noSpecial.Name = false;
    file.values = {{"Len", "31"}, {"SpecialFeatures", "9"}, {"unkn27", "1"}, {"Name", "Other"}};
    CTAB kept = SampleRow(27);
    ReadCtabTextKeys(kept, noSpecial, file.String());
    EXPECT_EQ(0, std::memcmp(kept.Bytes, SampleRow(27).Bytes, kCtabRowSize));
}

TEST(CtabRowFilesTest, ClipboardKeysRoundTripAndStopRules)
{
    CTAB row = SampleRow(31);
    row.Bytes[ctChordType] = 19;
    Section file;
    for (const auto& [key, value] : ClipboardKeys(row))
        file.values[key] = value;
    EXPECT_EQ(file.values.size(), 32u);
    CTAB pasted;
    ASSERT_TRUE(ReadClipboardKeys(pasted, file.String()));
    EXPECT_EQ(0, std::memcmp(pasted.Bytes, row.Bytes, 36));
    EXPECT_EQ(pasted.Section(), "Main A");
    EXPECT_FALSE(pasted.Selected());
    EXPECT_EQ(pasted.Bytes[ctCnttPresent], 1);
    EXPECT_EQ(pasted.Bytes[ctCnttValue], 130);
    EXPECT_EQ(pasted.Color(), 0u);

    // Missing keys read as the defaults.
    Section sparse;
    sparse.values = {{"CasmLen", "27"}, {"Section", "Main B"}, {"Name", "ab"}};
    ASSERT_TRUE(ReadClipboardKeys(pasted, sparse.String()));
    EXPECT_EQ(pasted.Name(), "ab      ");
    EXPECT_EQ(pasted.Bytes[11], 15);
    EXPECT_EQ(pasted.Bytes[12], 255);
    EXPECT_EQ(pasted.Bytes[13], 3);
    EXPECT_EQ(pasted.Bytes[ctHighLimit], 127);
    EXPECT_EQ(pasted.Bytes[ctNtt], 0);

    for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"CasmLen", "36"}, {"CasmLen", "26"}, {"Section", ""}, {"Section", std::string(32, 's')}}) {
        Section bad = sparse;
        bad.values[key] = value;
        EXPECT_FALSE(ReadClipboardKeys(pasted, bad.String())) << key << "=" << value;
    }
}

// A channel name of eight zero bytes, as a real SFF1 style has one, goes
// through the clipboard keys and a ".ctab" file as an empty "Name" and comes
// back as the same bytes. A section without the key reads blanks as before,
// and a name whose zero byte stands before other bytes still comes back
// changed (the table editor refuses to copy it).
TEST(CtabRowFilesTest, AChannelNameOfZeroBytesComesBackAsTheSameBytes)
{
    CTAB zeros = SampleRow(27);
    std::fill_n(zeros.Bytes + ctName, kCtabNameLength, uint8_t(0));
    const CtabKeyValues values = ClipboardKeys(zeros);
    ASSERT_EQ(values[3], (std::pair<std::string, std::string>{"Name", ""}));
    Section clipboard;
    for (const auto& [key, value] : values)
        clipboard.values[key] = value;
    CTAB pasted;
    ASSERT_TRUE(ReadClipboardKeys(pasted, clipboard.String()));
    EXPECT_EQ(pasted.Name(), std::string(8, '\0'));
    EXPECT_EQ(0, std::memcmp(pasted.Bytes, zeros.Bytes, 36));

    clipboard.values.erase("Name");
    ASSERT_TRUE(ReadClipboardKeys(pasted, clipboard.String()));
    EXPECT_EQ(pasted.Name(), std::string(8, ' '));

    CTAB zeroFirst = SampleRow(27);
    zeroFirst.Bytes[ctName] = 0;
    for (const auto& [key, value] : ClipboardKeys(zeroFirst))
        clipboard.values[key] = value;
    ASSERT_TRUE(ReadClipboardKeys(pasted, clipboard.String()));
    EXPECT_NE(pasted.Name(), zeroFirst.Name());

    Section text;
    for (const auto& [key, value] : CtabTextKeys(zeros))
        text.values[key] = value;
    CTAB loaded = SampleRow(27);
    ReadCtabTextKeys(loaded, CtabLoadFields{}, text.String());
    EXPECT_EQ(loaded.Name(), std::string(8, '\0'));
    text.values.erase("Name");
    ReadCtabTextKeys(loaded, CtabLoadFields{}, text.String());
    EXPECT_EQ(loaded.Name(), std::string(8, '\0')) << "a missing key keeps the name";
}

// A cell is a byte as typed; any other text would be stored as another byte
// (its low 8 bits, or 0 for a character that is no digit).
TEST(CtabRowFilesTest, ByteEditorCellValues)
{
    struct Case {
        const char* text;
        bool hex;
        int value;  // -1: refused
    } cases[] = {{"300", false, -1}, {"-1", false, -1},  {"abc", false, -1}, {" 12x", false, -1},
                 {"256", false, -1}, {"1 2", false, -1}, {"1G", true, -1},   {"1FF", true, -1},
                 {"0x7F", true, -1}, {"-1", true, -1},   {"", true, 0},      {"ff", true, 255},
                 {"", false, 0},     {"255", false, 255}, {" 007 ", false, 7}, {"+12", false, 12},
                 {"-0", false, 0},   {"0000FF", true, 255}, {"99999999999999999999", false, -1}};
    for (const Case& c : cases) {
        const std::optional<uint8_t> value = ParseByteText(c.text, c.hex);
        EXPECT_EQ(value ? int(*value) : -1, c.value) << '"' << c.text << (c.hex ? "\" hex" : "\" dec");
    }
}

// A value of "CasmCopy.ini" or of a ".ctab" file that is no byte would be
// taken as another ("Track=264" as 8, "HighLimit=-1" as 255, a word as the
// default): the section is refused with the key and its value, and the row
// keeps every byte.
TEST(CtabRowFilesTest, AValueThatIsNoByteRefusesTheSectionAndNamesItsKey)
{
    const CTAB source = SampleRow(31);
    struct Case {
        const char* key;
        const char* value;
        const char* message;
    } cases[] = {
        {"Track", "264", "Track: \"264\" is not a number from 0 to 255."},
        {"HighLimit", "-1", "HighLimit: \"-1\" is not a number from 0 to 255."},
        {"NTT", "abc", "NTT: \"abc\" is not a number."},
        {"ChordRoot", "3x", "ChordRoot: \"3x\" is not a number."},
        {"MidiChan", "", "MidiChan: \"\" is not a number."},
        {"unkn28", "1e3", "unkn28: \"1e3\" is not a number."},
    };
    for (const Case& c : cases) {
        Section clipboard;
        for (const auto& [key, value] : ClipboardKeys(source))
            clipboard.values[key] = value;
        clipboard.values[c.key] = c.value;
        CTAB pasted = SampleRow(27);
        std::optional<CtabKeyFault> fault;
        EXPECT_FALSE(ReadClipboardKeys(pasted, clipboard.String(), &fault)) << c.key;
        ASSERT_TRUE(fault) << c.key;
        EXPECT_EQ(fault->Key, c.key);
        EXPECT_EQ(fault->Value, c.value);
        EXPECT_EQ(CtabKeyFaultText(*fault), c.message);
        EXPECT_EQ(0, std::memcmp(pasted.Bytes, SampleRow(27).Bytes, kCtabRowSize)) << c.key;

        Section text;
        for (const auto& [key, value] : CtabTextKeys(source))
            text.values[key] = value;
        text.values[c.key] = c.value;
        CTAB loaded = SampleRow(27);
        const std::optional<CtabKeyFault> textFault = ReadCtabTextKeys(loaded, CtabLoadFields{}, text.String());
        ASSERT_TRUE(textFault) << c.key;
        EXPECT_EQ(CtabKeyFaultText(*textFault), c.message);
        EXPECT_EQ(0, std::memcmp(loaded.Bytes, SampleRow(27).Bytes, kCtabRowSize)) << c.key;
    }
    // The record length likewise: 283 is no length 27 in disguise.
    Section clipboard;
    for (const auto& [key, value] : ClipboardKeys(source))
        clipboard.values[key] = value;
    clipboard.values["CasmLen"] = "283";
    CTAB pasted;
    std::optional<CtabKeyFault> fault;
    EXPECT_FALSE(ReadClipboardKeys(pasted, clipboard.String(), &fault));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->Key, "CasmLen");
    Section text;
    text.values = {{"Len", "283"}};
    CTAB loaded = SampleRow(27);
    ASSERT_TRUE(ReadCtabTextKeys(loaded, CtabLoadFields{}, text.String()));
    EXPECT_EQ(loaded.Length(), 27);
    // A key the load does not take is not read.
    CtabLoadFields noTrack;
    noTrack.Track = false;
    text.values = {{"Track", "264"}, {"MidiChan", "4"}};
    EXPECT_FALSE(ReadCtabTextKeys(loaded, noTrack, text.String()));
    EXPECT_EQ(loaded.Bytes[ctDst], 4);
    EXPECT_EQ(loaded.Bytes[ctSrc], 9);
    // A length refused as no record length is no value fault.
    clipboard.values["CasmLen"] = "36";
    fault.reset();
    EXPECT_FALSE(ReadClipboardKeys(pasted, clipboard.String(), &fault));
    EXPECT_FALSE(fault);
}

// The written CASM of rows collected as the table editor's save does, and
// the rows its reader makes of it.
std::vector<uint8_t> SavedCasm(const std::vector<CTAB>& rows)
{
    SAVE_LIST sections;
    for (const CTAB& row : rows)
        EXPECT_TRUE(sections.AddCtab(row.Section(), row.Bytes, uint8_t(row.Length())));
    sections.Group();
    std::vector<uint8_t> casm;
    sections.BuildCasm(casm);
    return casm;
}

// A row of every record length the row formats carry, taken in through a
// ".Ctab" file, the clipboard or a ".ctab" file, is saved as it is and read
// back byte for byte; a length no record has never gets in.
TEST(CtabRowFilesTest, EveryLengthARowFormatTakesIsSavedAndReadBack)
{
    testpaths::TempDir temp;
    const std::string path = (temp / "row.Ctab").string();
    for (int length = 26; length <= 36; ++length) {
        const bool legal = length >= 27 && length <= 35;
        CTAB source = SampleRow(length);
        // The fixture: the row file as the byte editor or a foreign program left it.
        ASSERT_TRUE(WriteFileBytesReplacing(path, std::vector<uint8_t>(source.Bytes, source.Bytes + kCtabRowSize)));
        CTAB fromFile;
        EXPECT_EQ(ReadCtabRowFile(path, fromFile) == CtabRowFileResult::Ok, legal) << length;

        Section clipboard;
        for (const auto& [key, value] : ClipboardKeys(source))
            clipboard.values[key] = value;
        CTAB pasted;
        EXPECT_EQ(ReadClipboardKeys(pasted, clipboard.String()), legal) << length;

        // ".ctab" maps its "Len" to a record length.
        Section text;
        text.values = {{"Len", std::to_string(length)}};
        CTAB loaded = SampleRow(27);
        ReadCtabTextKeys(loaded, CtabLoadFields{}, text.String());
        EXPECT_TRUE(IsCtabLength(loaded.Length())) << length;
        if (!legal)
            continue;

        pasted.SetSection("Main B");
        const std::vector<uint8_t> casm = SavedCasm({fromFile, pasted});
        ASSERT_FALSE(casm.empty()) << length;
        CtabLoadData read;
        ASSERT_EQ(ReadCtabRows(casm.data(), casm.size(), {}, read, nullptr).Result, CtabLoadResult::Ok) << length;
        // The same record in two sections: one group "Main A,Main B", two rows.
        ASSERT_EQ(read.Rows.size(), 2u) << length;
        for (const auto& row : read.Rows) {
            EXPECT_EQ(row->Length(), length);
            EXPECT_EQ(0, std::memcmp(row->Bytes, source.Bytes, size_t(length))) << length;
        }
    }
}

// A section name holding the "," that separates names in a CASM would come
// back from a save as two sections: no row format takes one in, and the
// save refuses a row that has one.
TEST(CtabRowFilesTest, ASectionNameWithACommaNeverBecomesTwoSections)
{
    testpaths::TempDir temp;
    const std::string path = (temp / "row.Ctab").string();
    CTAB comma = SampleRow(27);
    comma.SetSection("Main A,Main B");
    // The fixture: 82 bytes whose section bytes read "Main A,Main B".
    std::vector<uint8_t> file(comma.Bytes, comma.Bytes + kCtabRowSize);
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(&file[ctSection])), "Main A,Main B");
    ASSERT_TRUE(WriteFileBytesReplacing(path, file));
    CTAB read = SampleRow(31);
    EXPECT_EQ(ReadCtabRowFile(path, read), CtabRowFileResult::BadSection);
    EXPECT_EQ(read.Section(), "Main A");

    Section clipboard;
    for (const auto& [key, value] : ClipboardKeys(comma))
        clipboard.values[key] = value;
    EXPECT_FALSE(ReadClipboardKeys(read, clipboard.String()));

    // An empty name is refused as well; it could not be saved.
    CTAB empty = SampleRow(27);
    empty.SetSection("");
    ASSERT_TRUE(WriteFileBytesReplacing(path, std::vector<uint8_t>(empty.Bytes, empty.Bytes + kCtabRowSize)));
    EXPECT_EQ(ReadCtabRowFile(path, read), CtabRowFileResult::BadSection);

    // However the name got into a row, the save writes nothing.
    EXPECT_TRUE(SavedCasm({comma}).empty());
    CTAB plain = SampleRow(27);
    const std::vector<uint8_t> casm = SavedCasm({plain});
    CtabLoadData rows;
    ASSERT_EQ(ReadCtabRows(casm.data(), casm.size(), {}, rows, nullptr).Result, CtabLoadResult::Ok);
    EXPECT_EQ(rows.Rows.size(), 1u);
}

// The Cntt (bytes 75 and 76) travels as two keys after the ones the file
// always had; a file written before them reads as it did: without a Cntt.
TEST(CtabRowFilesTest, ClipboardCarriesTheCnttAfterTheFormerKeys)
{
    const std::vector<std::string> former = {
        "CasmLen",   "Section",    "Track",      "Name",       "MidiChan",   "ReadOnly",  "NoteMute1",
        "NoteMute0", "ChordMute4", "ChordMute3", "ChordMute2", "ChordMute1", "ChordMute0", "ChordRoot",
        "ChordType", "NTR",        "NTT",        "HighestKey", "LowLimit",   "HighLimit", "RTR",
        "unkn26",    "unkn27",     "unkn28",     "unkn29",     "unkn30",     "unkn31",    "unkn32",
        "unkn33",    "unkn34"};
    std::vector<std::string> keys = former;
    keys.push_back("CnttPresent");
    keys.push_back("CnttValue");
    const CTAB row = SampleRow(29);
    const CtabKeyValues values = ClipboardKeys(row);
    ASSERT_EQ(KeysOf(values), keys);
    EXPECT_EQ(values[30].second, "1");
    EXPECT_EQ(values[31].second, "130");

    struct Case {
        const char* name;
        uint8_t present, value;
    } cases[] = {{"none", 0, 0}, {"value 130", 1, 130}, {"flag off, value kept", 0, 7}, {"value 255", 1, 255}};
    for (const Case& c : cases) {
        CTAB source = row;
        source.Bytes[ctCnttPresent] = c.present;
        source.Bytes[ctCnttValue] = c.value;
        Section file;
        for (const auto& [key, value] : ClipboardKeys(source))
            file.values[key] = value;
        CTAB pasted;
        ASSERT_TRUE(ReadClipboardKeys(pasted, file.String())) << c.name;
        EXPECT_EQ(pasted.Bytes[ctCnttPresent], c.present) << c.name;
        EXPECT_EQ(pasted.Bytes[ctCnttValue], c.value) << c.name;

        // The same section without the two keys: a file of an earlier version.
        file.values.erase("CnttPresent");
        file.values.erase("CnttValue");
        ASSERT_TRUE(ReadClipboardKeys(pasted, file.String())) << c.name;
        EXPECT_EQ(0, std::memcmp(pasted.Bytes, source.Bytes, 68)) << c.name;
        EXPECT_EQ(pasted.Bytes[ctCnttPresent], 0) << c.name;
        EXPECT_EQ(pasted.Bytes[ctCnttValue], 0) << c.name;
    }
}

// A CR or LF in a section name would not survive the clipboard file, whose
// values are one line each: the row would come back in another section.
// No name with a control character gets into a row from outside a CASM.
TEST(CtabRowFilesTest, ASectionNameWithAControlCharacterIsRefusedWhereverItEnters)
{
    struct Case {
        std::string name;
        bool taken;
    } cases[] = {
        {"Main A", true},
        {std::string(31, '\xE9'), true},  // Windows-1252 letters
        {"Main A\r\nIntro", false},
        {"Main\tA", false},
        {"Main A\n", false},
        {std::string("Main") + char(0x7F), false},
        {std::string(1, char(0x1F)), false},
        {"Main A,Main B", false},
        {"", false},
        {std::string(32, 'x'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsEnteredSectionName(c.name), c.taken) << c.name;
        EXPECT_EQ(EnteredSectionNameFault(c.name).empty(), c.taken) << c.name;
        CTAB row = SampleRow(27);
        row.SetSection(c.name);
        Section clipboard;
        for (const auto& [key, value] : ClipboardKeys(row))
            clipboard.values[key] = value;
        clipboard.values["Section"] = c.name;
        CTAB pasted;
        EXPECT_EQ(ReadClipboardKeys(pasted, clipboard.String()), c.taken) << c.name;
    }
    EXPECT_NE(EnteredSectionNameFault("A\nB").find("control character"), std::string::npos);

    // The row file whose section name holds CR LF: refused, the row unchanged.
    CTAB read = SampleRow(31);
    EXPECT_EQ(ReadCtabRowFile((testpaths::fixturesDir() / "section-crlf.Ctab").string(), read),
              CtabRowFileResult::BadSection);
    EXPECT_EQ(0, std::memcmp(read.Bytes, SampleRow(31).Bytes, kCtabRowSize));
}
