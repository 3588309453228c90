// Checking the parts of an import before the loaded style changes.
#include "services/StyleImport.h"

#include "model/AddData.h"
#include "model/Fnr.h"
#include "model/Mh.h"
#include "model/Ots.h"

#include "../model/CasmTestData.h"
#include "DataFolders.h"
#include "TestPaths.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>

using namespace casmtest;

namespace {

Bytes AddOn(uint8_t tag)
{
    const Bytes fnrp = Chunk("FNRP", Cat({{0x07, 0xA1, 0x20, 4, 4}, Chunk("Mnam", Text("Song")), Chunk("Gnam", {}),
                                          Chunk("Kwd1", {}), Chunk("Kwd2", {})}));
    return Cat({Chunk("OTSc", Chunk("MTrk", {tag, 0xFF, 0x2F, 0})), Chunk("FNRc", fnrp),
                Chunk("MHhd", Bytes(8, tag)), Chunk("MHtr", {tag, 2, 3}), Chunk("AASM", {tag})});
}

}  // namespace

TEST(StyleImport, AddDataCheckNeverTouchesTheLoadedAddData)
{
    ScratchDataFolders folders;
    const Bytes loaded = AddOn(1);
    ASSERT_TRUE(ReadAddData(loaded.data(), loaded.size()));
    const OTS_Track* track = OtsTrackList.Get(0);
    const FNRP* record = FnrpList.Get(0);
    std::array<uint8_t, 8> header;
    std::memcpy(header.data(), MhSection.Header, 8);

    const Bytes other = AddOn(9);
    const struct {
        const char* what;
        Bytes file;  // empty: no such file
        bool ok;
        std::string text;
    } cases[] = {
        {"another style's add-on data", other, true, ""},
        {"cut inside its MH data", Bytes(other.begin(), other.end() - 12), false, "Unable to read from file..."},
        {"an unknown chunk longer than the file", Cat({other, Text("XXXX"), {0, 0, 1, 0}}), false,
         "Unable to read from file..."},
        {"no such file", {}, false, "Unable to open the file..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folders.program / "part.add";
        std::filesystem::remove(path);
        if (!c.file.empty())
            testpaths::writeFile(path, c.file);
        IMPORT_PART part = CheckImportAddData(path.string());
        EXPECT_EQ(part.Ok, c.ok);
        EXPECT_EQ(part.Text.substr(0, c.text.size()), c.text);
        if (c.ok)
            EXPECT_EQ(part.Bytes, c.file);
        // The loaded records are the same objects with the same bytes.
        EXPECT_EQ(AddDataBytes(), loaded);
        EXPECT_EQ(OtsTrackList.Get(0), track);
        EXPECT_EQ(FnrpList.Get(0), record);
        EXPECT_EQ(std::memcmp(MhSection.Header, header.data(), 8), 0);
    }
    ClearAddData();
}
