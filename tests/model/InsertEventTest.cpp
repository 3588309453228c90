// A new event built from the insert dialog's choices: its exact bytes, and
// the same event read back from a Standard MIDI File written with it.
#include "model/InsertEvent.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "SmfTestUtil.h"

#include <gtest/gtest.h>

using smftest::Bytes;

namespace {

// Builds a choice for the kinds that take hex data. The channel counts from 1: channel 10 with key
// after-touch gives status A9, which is A0 plus 9.
INSERT_EVENT_CHOICE Choice(int type, std::string hex, int channel = 1)
{
    INSERT_EVENT_CHOICE choice;
    choice.Type = type;
    choice.Channel = channel;
    choice.HexData = std::move(hex);
    return choice;
}

// Only TextKind and Text are set, and the rest keeps its defaults. As the cases show, kind 4
// builds meta type 05 and kind -1 still builds a text of meta type 01.
INSERT_EVENT_CHOICE TextChoice(int kind, std::string text)
{
    INSERT_EVENT_CHOICE choice;
    choice.TextKind = kind;
    choice.Text = std::move(text);
    return choice;
}

// Delta time, status and data as the file stores the event.
Bytes EventBytes(const MIDI_EVENT& event)
{
    // ByteSize sizes the vector, so WriteTo fills it exactly with the delta time, the status and
    // the data block, in the order the expected vectors list them.
    Bytes bytes(event.ByteSize());
    event.WriteTo(bytes.data());
    return bytes;
}

// The event alone in a list, written and read back.
Bytes ReadBack(const MIDI_EVENT& event)
{
    MIDI_EVENT_LIST list;
    list.Division = 480;
    list.Add()->Assign(event);
    // The list is written as a file and read back from the start of that image. The event must
    // therefore survive both the writer and the reader of the file.
    TMemStream stream(smftest::Written(list));
    MIDI_EVENT_LIST again;
    EXPECT_EQ(again.LoadFromStream(stream), SMF_OK);
    EXPECT_EQ(again.Count(), 1);
    // If the read does not give one event, an empty vector comes back. The comparison then fails
    // instead of reaching for an event that is not there.
    return again.Count() == 1 ? EventBytes(*again.Get(0)) : Bytes{};
}

struct BuildCase {
    const char* what;
    INSERT_EVENT_CHOICE choice;
    Bytes expected;  // delta time first
};

}  // namespace

TEST(InsertEvent, BuildsEachKindByteForByteAndTheFileReadsItBack)
{
    // Control change "87,FF" on channel 16 gives BF 07 7F: the low nibble becomes F and each data
    // byte keeps its low seven bits. The SysEx proposal's eight bytes give a block length of 08
    // after F0, with the closing F7 inside the block. Track end is the only case with delta 1.
    const BuildCase cases[] = {
        {"key after-touch on channel 10", Choice(ieKeyAfterTouch, "3C,7F", 10), {0x00, 0xA9, 0x3C, 0x7F}},
        {"control change, top bits cleared", Choice(ieControlChange, "87,FF", 16), {0x00, 0xBF, 0x07, 0x7F}},
        {"program change proposal", Choice(ieProgramChange, InsertEventProposal(ieProgramChange), 2), {0x00, 0xC1, 0x00}},
        {"channel after-touch", Choice(ieChannelAfterTouch, "40"), {0x00, 0xD0, 0x40}},
        {"pitch wheel", Choice(iePitchWheel, "00,40", 3), {0x00, 0xE2, 0x00, 0x40}},
        {"SysEx proposal", Choice(ieSysEx, InsertEventProposal(ieSysEx)),
         {0x00, 0xF0, 0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}},
        {"empty SysEx: block 00", Choice(ieSysEx, ""), {0x00, 0xF0, 0x00}},
        {"MIDI Channel keeps the low nibble", Choice(ieMidiChannel, "1F"), {0x00, 0xFF, 0x20, 0x01, 0x0F}},
        {"MIDI Port clears the top bit", Choice(ieMidiPort, "8F"), {0x00, 0xFF, 0x21, 0x01, 0x0F}},
        {"track end with delta 1", Choice(ieTrackEnd, ""), {0x01, 0xFF, 0x2F, 0x00}},
        {"tempo proposal", Choice(ieTempo, InsertEventProposal(ieTempo)), {0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0}},
        {"time signature proposal", Choice(ieTimeSignature, InsertEventProposal(ieTimeSignature)),
         {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x60, 0x08}},
        {"SMPTE offset", Choice(ieSmpteOffset, "01,02,03,04,05"), {0x00, 0xFF, 0x54, 0x05, 1, 2, 3, 4, 5}},
        {"key signature", Choice(ieKeySignature, "FD,01"), {0x00, 0xFF, 0x59, 0x02, 0xFD, 0x01}},
        {"sequencer-specific", Choice(ieSequencerSpecific, "00,01,02"), {0x00, 0xFF, 0x7F, 0x03, 0, 1, 2}},
        {"lyric abc", TextChoice(4, "abc"), {0x00, 0xFF, 0x05, 0x03, 0x61, 0x62, 0x63}},
        {"text with no kind chosen", TextChoice(-1, "x"), {0x00, 0xFF, 0x01, 0x01, 0x78}},
    };
    // Each case is compared twice, as built and after the file round trip. The bytes must be ones
    // the reader parses back unchanged.
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        MIDI_EVENT event;
        ASSERT_TRUE(BuildInsertedEvent(c.choice, event));
        EXPECT_EQ(EventBytes(event), c.expected);
        EXPECT_EQ(ReadBack(event), c.expected);
    }
}

TEST(InsertEvent, BytesTheHexTextDoesNotSupplyReadZero)
{
    // Bytes the text leaves out become 00. For example, "09" as a tempo fills the other two of its
    // three bytes with zeros.
    const BuildCase cases[] = {
        {"tempo of one byte", Choice(ieTempo, "09"), {0x00, 0xFF, 0x51, 0x03, 0x09, 0x00, 0x00}},
        {"time signature of none", Choice(ieTimeSignature, ""), {0x00, 0xFF, 0x58, 0x04, 0, 0, 0, 0}},
        {"control change of one byte", Choice(ieControlChange, "07"), {0x00, 0xB0, 0x07, 0x00}},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever an earlier parse left in the shared buffer does not show.
        MIDI_EVENT earlier;
        // This build fills the shared parse buffer with 7F bytes. The next build must not take
        // them up for the bytes its own text lacks.
        ASSERT_TRUE(BuildInsertedEvent(Choice(ieSmpteOffset, "7F,7F,7F,7F,7F"), earlier));
        MIDI_EVENT event;
        ASSERT_TRUE(BuildInsertedEvent(c.choice, event));
        EXPECT_EQ(EventBytes(event), c.expected);
    }
}

TEST(InsertEvent, BodiesAndTextsStayWithinWhatABlockHolds)
{
    // hexOf gives n comma-separated "41" items, which is a text of exactly n bytes.
    auto hexOf = [](size_t bytes) {
        std::string text;
        for (size_t i = 0; i < bytes; ++i)
            text += i ? ",41" : "41";
        return text;
    };
    MIDI_EVENT fits;
    // A body of exactly kMaxInsertBodyBytes still builds and comes back unchanged from the file.
    ASSERT_TRUE(BuildInsertedEvent(Choice(ieSequencerSpecific, hexOf(kMaxInsertBodyBytes)), fits));
    EXPECT_EQ(fits.BodyLength(), kMaxInsertBodyBytes);
    EXPECT_EQ(ReadBack(fits), EventBytes(fits));

    MIDI_EVENT tooLong;
    // The status is preset to 90 so the test can see that a refused build writes nothing into the
    // event.
    tooLong.Status = 0x90;
    EXPECT_FALSE(InsertChoiceFits(Choice(ieSysEx, hexOf(kMaxInsertBodyBytes + 1))));
    EXPECT_FALSE(BuildInsertedEvent(Choice(ieSysEx, hexOf(kMaxInsertBodyBytes + 1)), tooLong));
    EXPECT_EQ(tooLong.Status, 0x90) << "a refused choice leaves the event alone";
    // A 5000-byte tempo text still passes InsertChoiceFits, because the tempo keeps only its three
    // bytes, as the short-tempo case shows.
    EXPECT_TRUE(InsertChoiceFits(Choice(ieTempo, hexOf(5000))));

    // A long text keeps its first bytes, never half a UTF-8 character.
    MIDI_EVENT text;
    // A text longer than kMaxInsertTextBytes is cut to exactly that many bytes.
    ASSERT_TRUE(BuildInsertedEvent(TextChoice(0, std::string(kMaxInsertTextBytes + 10, 'a')), text));
    EXPECT_EQ(text.BodyLength(), kMaxInsertTextBytes);
    // Limit minus 1 letters plus the three-byte euro sign come to limit plus 2 bytes. The sign
    // cannot fit whole, so the cut falls before it, at limit minus 1.
    const std::string euros = std::string(kMaxInsertTextBytes - 1, 'a') + "\xE2\x82\xAC";
    ASSERT_TRUE(BuildInsertedEvent(TextChoice(0, euros), text));
    EXPECT_EQ(text.BodyLength(), kMaxInsertTextBytes - 1);
    EXPECT_EQ(ReadBack(text), EventBytes(text));
}

TEST(InsertEvent, ProposalsFollowTheKindList)
{
    const std::pair<int, const char*> proposals[] = {
        {ieText, ""}, {ieKeyAfterTouch, "3C,7F"}, {ieControlChange, "07,7F"}, {ieProgramChange, "00"},
        {ieChannelAfterTouch, "40"}, {iePitchWheel, "00,00"}, {ieSysEx, "43,10,4C,00,00,7E,00,F7"},
        {ieMidiChannel, "0F"}, {ieMidiPort, "0F"}, {ieTrackEnd, ""}, {ieTempo, "09,27,C0"},
        {ieTimeSignature, "04,02,60,08"}, {ieSmpteOffset, "00,00,00,00,00"}, {ieKeySignature, "00,00"},
        {ieSequencerSpecific, "00"}, {15, ""}, {-1, ""},
    };
    for (const auto& [type, proposal] : proposals)
        EXPECT_STREQ(InsertEventProposal(type), proposal) << type;
    MIDI_EVENT event;
    EXPECT_FALSE(BuildInsertedEvent(Choice(15, "00"), event));
}

// Hex data that does not read as typed would give other bytes than the user
// meant (a character that is no digit reads as 0, a lone digit is dropped),
// and a SysEx byte above 7F ends the message early: such a choice is named
// and never built.
TEST(InsertEvent, HexThatDoesNotReadAsTypedAndSysExBytesAbove7FAreRefused)
{
    // Bytes are numbered from 1. A SysEx F7 is refused anywhere but at the end: in "43,F7,F7" byte
    // 2 is named, while a last F7 passes.
    const std::pair<INSERT_EVENT_CHOICE, std::string> refused[] = {
        {Choice(ieProgramChange, "5"), "Byte 1 is not a hex byte: \"5\"."},
        {Choice(ieControlChange, "07,GZ"), "Byte 2 is not a hex byte: \"GZ\"."},
        {Choice(ieSysEx, "43,10,4C,00,00,7D,XX,F7"), "Byte 7 is not a hex byte: \"XX\"."},
        {Choice(ieSysEx, "43104C"), "Byte 1 is not a hex byte: \"43104C\"."},
        {Choice(ieSysEx, "43,15,4C,08,03,0B,FF,F7"),
         "Byte 7 after F0 is FF: the bytes of a System Exclusive message between F0 and F7 go from 00 to 7F."},
        {Choice(ieSysEx, "43,F7,F7"), "Byte 2 after F0 is F7: the bytes of a System Exclusive message between F0 and F7 go from 00 to 7F."},
    };
    // Each refused choice must give its message and must fail to build, and the event keeps its
    // preset status.
    for (const auto& [choice, why] : refused) {
        SCOPED_TRACE(choice.HexData);
        EXPECT_EQ(InsertChoiceFault(choice), why);
        MIDI_EVENT event;
        event.Status = 0x90;
        EXPECT_FALSE(BuildInsertedEvent(choice, event));
        EXPECT_EQ(event.Status, 0x90);
    }
    // Any one separator, blanks after the last byte, a text without hex,
    // and data bytes above 7F outside a SysEx read as typed.
    for (const INSERT_EVENT_CHOICE& fine : {Choice(ieSysEx, "43 10 4C 00 00 7E 00 F7  "), Choice(ieSysEx, "43;10;F7"),
                                            Choice(ieKeySignature, "FD,01"), Choice(ieSequencerSpecific, "FF,80"),
                                            TextChoice(0, "GZ")}) {
        // An empty fault text means the choice reads as typed.
        EXPECT_EQ(InsertChoiceFault(fine), "") << fine.HexData;
        MIDI_EVENT event;
        EXPECT_TRUE(BuildInsertedEvent(fine, event)) << fine.HexData;
    }
}
