/*
 * Builds a small SFF2 demo style in memory and writes it to a file. DemoMessages collects timed
 * messages (title, tempo, meter, style markers, program setup and two sections of notes), sorts
 * them by tick and then by Order, and appends the end of track. FillEventList turns the absolute
 * ticks into deltas in a MIDI_EVENT_LIST. FillCasm makes one CASM group covering Main A and Main B
 * with a channel table each for drums, bass and chords. BuildDemoStyle writes the events and then
 * the CASM into one memory stream.
 */
#include "app/DemoStyle.h"

#include "model/CasmStruct.h"
#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "model/StyleParts.h"
#include "model/VarLen.h"
#include "services/File.h"

#include <algorithm>
#include <cstring>

namespace {

// The list's Division is ticks per quarter note, so a 4/4 bar is 1920 ticks and an eighth is 240;
// the channel numbers go into the low nibble of the status byte.
constexpr int kDivision = 480;
constexpr int kBar = kDivision * 4;
constexpr uint8_t kDrums = 9, kBass = 10, kChord = 11;

// Tick is absolute here; FillEventList turns it into a delta only after sorting.
struct TimedMessage {
    int Tick;
    int Order;  // keeps note-offs before note-ons on the same tick
    uint8_t Status, Data1, Data2;
    std::vector<uint8_t> Block;  // length prefix and body, for meta events
};

TimedMessage Meta(int tick, uint8_t type, const std::vector<uint8_t>& body)
{
    uint8_t prefix[5];
    // The body length is written as a variable-length quantity, at most 5 bytes; the 13-byte title
    // needs one.
    int n = EncodeVarLen(static_cast<uint32_t>(body.size()), prefix);
    std::vector<uint8_t> block(prefix, prefix + n);
    block.insert(block.end(), body.begin(), body.end());
    // Order 0 puts meta events ahead of note-offs (1) and note-ons (2) on the same tick.
    return {tick, 0, 0xFF, type, 0, block};
}

TimedMessage Marker(int tick, const std::string& text)
{
    return Meta(tick, 0x06, std::vector<uint8_t>(text.begin(), text.end()));
}

void AddNote(std::vector<TimedMessage>& out, int tick, int length, uint8_t channel, uint8_t note, uint8_t velocity)
{
    // The note ends with a note-on of velocity 0 at tick plus length, e.g. a hi-hat at 1920 ends
    // at 1980.
    out.push_back({tick, 2, uint8_t(0x90 | channel), note, velocity, {}});
    out.push_back({tick + length, 1, uint8_t(0x90 | channel), note, 0, {}});
}

// Two bars of one section: a simple pop groove over C major 7.
void AddSection(std::vector<TimedMessage>& out, int start, const std::string& name, bool busier)
{
    out.push_back(Marker(start, name));
    for (int bar = 0; bar < 2; ++bar) {
        int barStart = start + bar * kBar;
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Eighth 3 of the first bar of Main A falls on 1920 + 3 * 240 = 2640.
            int tick = barStart + eighth * kDivision / 2;
            AddNote(out, tick, 60, kDrums, 42, eighth % 2 ? 70 : 95);  // closed hi-hat
            if (eighth == 0 || eighth == 4 || (busier && eighth == 5))
                AddNote(out, tick, 60, kDrums, 36, 110);  // kick
            if (eighth == 2 || eighth == 6)
                AddNote(out, tick, 60, kDrums, 38, 105);  // snare
        }
        // Only the last beat's note differs between the two sections.
        const uint8_t bassLine[4] = {36, 36, 43, busier ? uint8_t(40) : uint8_t(36)};
        for (int beat = 0; beat < 4; ++beat)
            AddNote(out, barStart + beat * kDivision, kDivision - 40, kBass, bassLine[beat], 100);
        for (uint8_t note : {60, 64, 67, 71})
            AddNote(out, barStart, kBar - 60, kChord, note, 80);
    }
}

std::vector<TimedMessage> DemoMessages()
{
    std::vector<TimedMessage> out;
    out.push_back(Meta(0, 0x03, {'B', 'r', 'e', 'v', 'a', 'n', 't', 'o', ' ', 'D', 'e', 'm', 'o'}));
    out.push_back(Meta(0, 0x51, {0x07, 0xA1, 0x20}));        // 120 BPM
    out.push_back(Meta(0, 0x58, {0x04, 0x02, 0x18, 0x08}));  // 4/4
    out.push_back(Marker(0, "SFF2"));
    out.push_back(Marker(0, "SInt"));
    out.push_back({0, 0, 0xB9, 0, 127, {}});  // drum kit bank
    out.push_back({0, 0, 0xC9, 0, 0, {}});
    out.push_back({0, 0, 0xCA, 33, 0, {}});  // finger bass
    out.push_back({0, 0, 0xCB, 4, 0, {}});   // electric piano
    // Bar 0 holds only setup; Main A covers ticks 1920 to 5759 and Main B 5760 to 9599.
    AddSection(out, kBar, "Main A", false);
    AddSection(out, 3 * kBar, "Main B", true);
    // Stable, so messages with equal tick and Order, such as the tick-0 metas, stay in the order
    // pushed.
    std::stable_sort(out.begin(), out.end(), [](const TimedMessage& a, const TimedMessage& b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order;
    });
    // Added after sorting so it stays last; the last chord ends at 7680 + 1860 = 9540, before
    // 9600.
    out.push_back(Meta(5 * kBar, 0x2F, {}));
    return out;
}

void FillEventList(MIDI_EVENT_LIST& list)
{
    list.Division = kDivision;
    int previous = 0;
    for (const TimedMessage& message : DemoMessages()) {
        MIDI_EVENT* event = list.Add();
        // Non-negative only because the messages are sorted by tick.
        event->Delta = message.Tick - previous;
        previous = message.Tick;
        event->Status = message.Status;
        event->Data1 = message.Data1;
        event->Data2 = message.Data2;
        // Only meta events carry a block; channel messages leave the data empty.
        if (!message.Block.empty())
            event->SetData(message.Block.data(), static_cast<uint32_t>(message.Block.size()));
    }
}

// A channel table of the newer layout: the channel plays in every range,
// transposed with the chord (drums and bass are not).
std::vector<uint8_t> Ctb2Record(uint8_t channel, const char* name, uint8_t ntr, uint8_t ntt)
{
    // 22 fixed bytes plus three ranges of 6 bytes fill the 40 exactly; the name is space-padded
    // and cut to 8 characters.
    std::vector<uint8_t> record(40, 0);
    record[0] = channel;
    std::memset(&record[1], ' ', 8);
    std::memcpy(&record[1], name, std::min<size_t>(8, std::strlen(name)));
    record[9] = channel;
    record[11] = 0x0F;  // no note muted
    record[12] = 0xFF;
    record[13] = 0x03;  // no chord muted
    std::memset(&record[14], 0xFF, 4);
    record[18] = 0;     // source chord C
    record[19] = 0x0A;  // maj7
    record[20] = 0;     // middle range 0..127
    record[21] = 127;
    for (int range = 0; range < 3; ++range) {
        uint8_t* r = &record[22 + range * 6];
        r[0] = ntr;
        r[1] = ntt;
        r[2] = 127;  // high key
        r[3] = 0;    // note limits
        r[4] = 127;
        r[5] = 0;  // retrigger: stop
    }
    return record;
}

void FillCasm(CSEG_LIST& casm)
{
    CSEG* group = casm.Add();
    STYLE_PARTS parts;
    parts.Set(STYLE_PARTS::IndexOfName("Main A"), true);
    parts.Set(STYLE_PARTS::IndexOfName("Main B"), true);
    group->SetParts(parts);
    const struct {
        uint8_t Channel;
        const char* Name;
        uint8_t Ntr, Ntt;
    } tables[] = {{kDrums, "Drums", 0, 0}, {kBass, "Bass", 1, 0x80 | 1}, {kChord, "Chord", 1, 1}};
    for (const auto& table : tables) {
        std::vector<uint8_t> record = Ctb2Record(table.Channel, table.Name, table.Ntr, table.Ntt);
        group->Ctb2List.Add(record.data(), static_cast<int32_t>(record.size()));
    }
}

}  // namespace

std::vector<uint8_t> BuildDemoStyle()
{
    MIDI_EVENT_LIST events;
    FillEventList(events);
    CSEG_LIST casm;
    FillCasm(casm);
    TMemStream stream;
    // The CASM is appended right after the MIDI data in the same stream.
    events.SaveToStream(stream);
    casm.Write(stream);
    return std::vector<uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

bool WriteDemoStyle(const std::string& path)
{
    return WriteFileReplacing(path, BuildDemoStyle());
}
