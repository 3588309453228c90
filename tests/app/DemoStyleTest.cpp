#include "app/DemoStyle.h"

#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"

#include <gtest/gtest.h>

TEST(DemoStyle, ReadsBackAsAStyleWithItsCasm)
{
    std::vector<uint8_t> bytes = BuildDemoStyle();
    TMemStream stream(bytes.data(), bytes.size());
    MIDI_EVENT_LIST events;
    ASSERT_EQ(events.LoadFromStream(stream), 0);
    EXPECT_EQ(events.Division, 480);
    EXPECT_GE(events.FindMarker("SFF2"), 0);
    EXPECT_GE(events.FindMarker("Main A"), 0);
    EXPECT_GE(events.FindMarker("Main B"), 0);

    size_t casmStart = stream.Position();
    ASSERT_LT(casmStart, bytes.size());
    CSEG_LIST casm;
    CasmLoadStatus status = ReadCasm(bytes.data() + casmStart, bytes.size() - casmStart, casm);
    ASSERT_EQ(status.Result, CasmLoadResult::Ok);
    ASSERT_EQ(casm.Count(), 1);
    EXPECT_EQ(casm.Get(0)->SdecText(), "Main A,Main B");
    EXPECT_EQ(casm.CountCtb2(), 3);
    // Written again, the CASM is the same bytes.
    EXPECT_EQ(casm.ToBytes(), std::vector<uint8_t>(bytes.begin() + long(casmStart), bytes.end()));
}
