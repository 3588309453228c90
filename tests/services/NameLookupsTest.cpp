#include "DataFolders.h"
#include "model/EventText.h"
#include "model/MidiNameLookup.h"
#include "services/CakeIns.h"
#include "services/MidiControls.h"
#include "services/NameLookups.h"

#include <gtest/gtest.h>

TEST(NameLookups, EventTextsUseControllerAndInstrumentNames)
{
    InstallMidiNameLookup();
    MidiControllers.Unload();
    EXPECT_EQ(EventValueText(0xB0, 7, 100, nullptr, 0), "MAIN VOLUME=100");
    EXPECT_EQ(EventValueText(0xB0, 3, 1, nullptr, 0), "3=1");

    CakeIns = CAKEINS();
    EXPECT_EQ(EventPatchName(0xC0, 4, 0, 0), "Rhodes Piano");
    CakeIns.FileName = (testpaths::fixturesDir() / "keyboard.ins").string();
    EXPECT_EQ(EventPatchName(0xC0, 0, 0, 1), "Soft Piano");
    EXPECT_EQ(EventPatchName(0xC0, 3, 0, 1), "Patch 3");  // the bank lacks it
    CakeIns = CAKEINS();
    SetMidiNameLookup(nullptr);
}
