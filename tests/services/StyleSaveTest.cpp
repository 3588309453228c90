// Putting a style file together from its parts, the names a save and an
// export write, and the batch conversion.
#include "services/StyleSave.h"

#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using testpaths::readFile;
using testpaths::TempDir;
using testpaths::writeFile;
using Bytes = std::vector<unsigned char>;

namespace {

Bytes Slice(const Bytes& b, size_t from, size_t to)
{
    return Bytes(b.begin() + long(from), b.begin() + long(to));
}

uint32_t Be32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A style as the open leaves it: the events read, the "CASM" chunk and the
// bytes after it in the two working files.
struct OpenedStyle {
    MIDI_EVENT_LIST events;
    Bytes midi, casm, rest;
};

bool OpenAsTheProgramDoes(const Bytes& file, OpenedStyle& style)
{
    TMemStream stream(std::vector<uint8_t>(file.begin(), file.end()));
    if (style.events.LoadFromStream(stream) != SMF_OK)
        return false;
    size_t end = stream.Position();
    style.midi = Slice(file, 0, end);
    if (file.size() < end + 8 || std::memcmp(file.data() + end, "CASM", 4) != 0)
        return false;
    size_t casmEnd = end + 8 + Be32(file.data() + end + 4);
    style.casm = Slice(file, end, casmEnd);
    style.rest = Slice(file, casmEnd, file.size());
    return true;
}

MIDI_EVENT_LIST& TwoEvents(MIDI_EVENT_LIST& list)
{
    MIDI_EVENT* bank = list.Add();
    bank->Status = 0xB0;  // bank MSB 0: the batch removes it
    MIDI_EVENT* end = list.Add();
    end->Status = 0xFF;
    end->Data1 = 0x2F;
    const uint8_t block[] = {0};
    end->SetData(block, 1);
    list.Division = 480;
    return list;
}

}  // namespace

TEST(StyleSave, ExtensionRule)
{
    const struct {
        const char* name;
        int type;
        const char* written;
    } cases[] = {
        {"a.sty", 1, "a.sty.mid"}, {"x.MID", 1, "x.MID"},   {"x.mid", 1, "x.mid"},
        {"x", 2, "x.sty"},         {"Pop.STY", 2, "Pop.STY"}, {"Pop.sty", 3, "Pop.sty.bcs"},
        {"p.Prs", 4, "p.Prs"},     {"s.sst", 5, "s.sst"},     {"d.dir/p", 6, "d.dir/p.pst"},
        {"c.pcs", 7, "c.pcs"},     {"any.name", 0, "any.name"}, {"any.name", 8, "any.name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplySaveExtension(c.name, c.type), c.written) << c.name << " as " << c.type;
    EXPECT_EQ(StyleSaveTypeOfName("d/Pop.STY"), 2);
    EXPECT_EQ(StyleSaveTypeOfName("x.mid"), 1);
    EXPECT_EQ(StyleSaveTypeOfName("a.sty.txt"), 0);
    EXPECT_EQ(StyleSaveTypeOfName("noext"), 0);
    EXPECT_FALSE(SaveTypeWritesCasm(1));
    EXPECT_FALSE(SaveTypeWritesAddOn(1));
    for (int type : {2, 3, 7, 0, 9}) {
        EXPECT_TRUE(SaveTypeWritesCasm(type)) << type;
        EXPECT_TRUE(SaveTypeWritesAddOn(type)) << type;
    }
    ASSERT_EQ(StyleSaveFilters().size(), 7u);
    EXPECT_EQ(StyleSaveFilters()[6], "Piano combo styles (*.pcs)");
}

TEST(StyleSave, RealStylesSavedAsTheirOwnTypeAreUnchanged)
{
    REQUIRE_STYLES();
    TempDir dir;
    for (const auto& path : testpaths::styleFiles()) {
        const Bytes file = readFile(path);
        OpenedStyle style;
        ASSERT_TRUE(OpenAsTheProgramDoes(file, style)) << path;
        writeFile(dir / "#casm.csm", style.casm);
        writeFile(dir / "#casmadd.dat", style.rest);
        int type = StyleSaveTypeOfName(path.string());
        ASSERT_NE(type, 0) << path;

        std::string target = ApplySaveExtension((dir / path.filename()).string(), type);
        EXPECT_EQ(target, (dir / path.filename()).string()) << "its own type keeps its name";
        TStyleFileBuilder builder(target);
        ASSERT_TRUE(builder.AddMidiPart(style.events));
        ASSERT_TRUE(builder.AddFile((dir / "#casm.csm").string()));
        ASSERT_TRUE(builder.AddFile((dir / "#casmadd.dat").string()));
        ASSERT_TRUE(builder.Commit());
        EXPECT_EQ(readFile(target), file) << path;
    }
}

// What the README says a save keeps: the MIDI part is written from its
// events, so each event that used running status gets its status byte and
// the track grows by as many bytes; the CASM and the add-on chunks are
// written back byte for byte.
TEST(StyleSave, RunningStatusIsWrittenInFullAndTheChunksAfterTheTrackAsRead)
{
    const Bytes header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};
    const Bytes chunks = {'C', 'A', 'S', 'M', 0, 0, 0, 2, 0xAB, 0xCD, 'O', 'T', 'S', 'c', 0, 0, 0, 1, 0x7F};
    const Bytes track = {'M', 'T', 'r', 'k', 0, 0, 0, 18,
                         0x00, 0x90, 0x3C, 0x64, 0x60, 0x3E, 0x64,        // note on, then one by running status
                         0x60, 0x80, 0x3C, 0x40, 0x00, 0x3E, 0x40,        // note off, then one by running status
                         0x00, 0xFF, 0x2F, 0x00};
    const Bytes saved = {'M', 'T', 'r', 'k', 0, 0, 0, 20,
                         0x00, 0x90, 0x3C, 0x64, 0x60, 0x90, 0x3E, 0x64,
                         0x60, 0x80, 0x3C, 0x40, 0x00, 0x80, 0x3E, 0x40,
                         0x00, 0xFF, 0x2F, 0x00};
    Bytes file = header, expected = header;
    file.insert(file.end(), track.begin(), track.end());
    file.insert(file.end(), chunks.begin(), chunks.end());
    expected.insert(expected.end(), saved.begin(), saved.end());
    expected.insert(expected.end(), chunks.begin(), chunks.end());

    TempDir dir;
    OpenedStyle style;
    ASSERT_TRUE(OpenAsTheProgramDoes(file, style));
    writeFile(dir / "#casm.csm", style.casm);
    writeFile(dir / "#casmadd.dat", style.rest);
    TStyleFileBuilder builder((dir / "Running.sty").string());
    ASSERT_TRUE(builder.AddMidiPart(style.events));
    ASSERT_TRUE(builder.AddFile((dir / "#casm.csm").string()));
    ASSERT_TRUE(builder.AddFile((dir / "#casmadd.dat").string()));
    ASSERT_TRUE(builder.Commit());
    EXPECT_EQ(readFile(dir / "Running.sty"), expected);
}

TEST(StyleSave, AFailedPartOrWriteLeavesTheOldFileWhole)
{
    TempDir dir;
    const Bytes old = {'o', 'l', 'd'};
    writeFile(dir / "s.sty", old);

    MIDI_EVENT_LIST empty;
    TStyleFileBuilder builder((dir / "s.sty").string());
    EXPECT_FALSE(builder.AddMidiPart(empty)) << "an empty list gives no MIDI part";
    MIDI_EVENT_LIST list;
    ASSERT_TRUE(builder.AddMidiPart(TwoEvents(list)));
    EXPECT_FALSE(builder.AddFile((dir / "#casm.csm").string())) << "a missing CASM is a failure";
    EXPECT_FALSE(builder.AddFile(dir.path().string())) << "a folder is no file";
    EXPECT_FALSE(builder.AddBytes({}));
    EXPECT_EQ(readFile(dir / "s.sty"), old) << "nothing is written before Commit";

    // A target that cannot be replaced: the commit fails, no temporary file
    // stays behind and what was there is untouched.
    std::filesystem::create_directories(dir / "taken" / "s.sty" / "inside");
    TStyleFileBuilder overFolder((dir / "taken" / "s.sty").string());
    ASSERT_TRUE(overFolder.AddMidiPart(list));
    EXPECT_FALSE(overFolder.Commit());
    EXPECT_TRUE(std::filesystem::exists(dir / "taken" / "s.sty" / "inside"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "taken"), {}), 1);

    // A folder that cannot be written: the commit fails and the old file stays.
    std::filesystem::create_directory(dir / "locked");
    writeFile(dir / "locked" / "s.sty", old);
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
    if (::access((dir / "locked").c_str(), W_OK) == 0) {
        ::chmod((dir / "locked").c_str(), 0755);
        return;  // rights that ignore folder permissions: the case above stands for it
    }
    TStyleFileBuilder locked((dir / "locked" / "s.sty").string());
    ASSERT_TRUE(locked.AddMidiPart(list));
    EXPECT_FALSE(locked.Commit());
    ::chmod((dir / "locked").c_str(), 0755);
    EXPECT_EQ(readFile(dir / "locked" / "s.sty"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "locked"), {}), 1)
        << "no temporary file is left behind";
}

TEST(StyleSave, ExportNamesFromTheOpenedFile)
{
    STYLE_PART_NAMES names = ExportPartNames("/s/Pop.sty");
    EXPECT_EQ(names.Mid, "/s/#Pop.mid");
    EXPECT_EQ(names.Csm, "/s/#Pop.csm");
    EXPECT_EQ(names.Add, "/s/#Pop.add");
    EXPECT_EQ(ExportPartNames("/s/My Style.S001.prs").Mid, "/s/#My Style.S001.mid");
}

TEST(StyleSave, BatchConversionWritesTheMidiPartAndTheCasmOnlyForSty)
{
    TempDir dir;
    const Bytes casm = {'C', 'A', 'S', 'M', 0, 0, 0, 0};
    writeFile(dir / "#casm.csm", casm);
    std::string casmPath = (dir / "#casm.csm").string();
    std::filesystem::create_directory(dir / "out");
    std::string out = (dir / "out").string();

    for (const char* name : {"/in/Pop.sty", "/in/Pop.STY", "/in/Pop.prs"}) {
        MIDI_EVENT_LIST list;
        std::string written;
        ASSERT_EQ(BatchConvert(TwoEvents(list), name, out, casmPath, &written), BatchResult::Written) << name;
        EXPECT_EQ(written, out + "/_" + std::filesystem::path(name).filename().string());
        EXPECT_EQ(list.Count(), 1) << "the bank select is gone";
        TMemStream midi;
        list.SaveToStream(midi);
        Bytes expected(midi.Bytes().begin(), midi.Bytes().end());
        if (std::string(name).find(".prs") == std::string::npos)
            expected.insert(expected.end(), casm.begin(), casm.end());
        EXPECT_EQ(readFile(written), expected) << name;
    }

    // A list with nothing to write, or a ".sty" without its CASM file,
    // leaves no output, not even one of an earlier run.
    writeFile(dir / "out" / "_Pop.sty", {'x'});
    MIDI_EVENT_LIST empty;
    EXPECT_EQ(BatchConvert(empty, "Pop.sty", out, casmPath), BatchResult::NoMidiPart);
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "_Pop.sty"));
    MIDI_EVENT_LIST list;
    EXPECT_EQ(BatchConvert(TwoEvents(list), "Pop.sty", out, (dir / "none.csm").string()),
              BatchResult::CasmUnreadable);
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "_Pop.sty"));
    // The reason goes out with the result, for the message.
    std::string reason;
    EXPECT_EQ(BatchConvert(TwoEvents(list), "Pop.prs", (dir / "gone").string(), casmPath, nullptr, &reason),
              BatchResult::WriteFailed);
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_EQ(BatchConvert(TwoEvents(list), "Pop.sty", out, (dir / "none.csm").string(), nullptr, &reason),
              BatchResult::CasmUnreadable);
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_EQ(SaveFailedText("/x/_Pop.sty", reason), "Unable to save...\n/x/_Pop.sty\nNo such file or directory");
    EXPECT_EQ(SaveFailedText("/x/_Pop.sty", ""), "Unable to save...\n/x/_Pop.sty");
    EXPECT_EQ(BatchOutputName("/a/b/c.sty", ""), "_c.sty");
    EXPECT_EQ(BatchOutputName("c.sty", "/x/"), "/x/_c.sty");
}
