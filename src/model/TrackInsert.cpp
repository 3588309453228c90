#include "model/TrackInsert.h"

#include "model/MidiEvent.h"

#include <algorithm>
#include <cstdint>

namespace {

// The largest delta time a track's four-byte variable-length number holds.
constexpr int64_t kLongestDelta = 0x0FFFFFFF;

int32_t AddDeltas(int32_t a, int32_t b)
{
    return static_cast<int32_t>(std::min<int64_t>(int64_t(a) + b, kLongestDelta));
}

bool HoldsEndOfTrack(const MIDI_EVENT_LIST& source)
{
    for (int i = 0; i < source.Count(); ++i)
        if (IsEndOfTrack(*source.Get(i)))
            return true;
    return false;
}

bool ComesIn(const MIDI_EVENT_LIST& source, int i, bool atEnd)
{
    return !IsEndOfTrack(*source.Get(i)) || (atEnd && i == source.Count() - 1);
}

}  // namespace

bool IsEndOfTrack(const MIDI_EVENT& event)
{
    return event.Status == 0xFF && event.Data1 == 0x2F;
}

int CountIntoTrack(const MIDI_EVENT_LIST& source, bool atEnd)
{
    int count = 0;
    for (int i = 0; i < source.Count(); ++i)
        count += ComesIn(source, i, atEnd) ? 1 : 0;
    return count;
}

int TrackInsertionPoint(const MIDI_EVENT_LIST& list, int index)
{
    if (index >= 0 && index < list.Count())
        return index;
    const int last = list.Count() - 1;
    return last >= 0 && IsEndOfTrack(*list.Get(last)) ? last : list.Count();
}

int InsertIntoTrack(MIDI_EVENT_LIST& list, int index, const MIDI_EVENT_LIST& source)
{
    const int at = TrackInsertionPoint(list, index);
    if (!HoldsEndOfTrack(source)) {
        list.InsertCopies(at, source);
        return source.Count();
    }
    const bool atEnd = at == list.Count();
    MIDI_EVENT_LIST coming;
    int32_t carried = 0;
    for (int i = 0; i < source.Count(); ++i) {
        const MIDI_EVENT& event = *source.Get(i);
        if (!ComesIn(source, i, atEnd)) {
            carried = AddDeltas(carried, event.Delta);
            continue;
        }
        MIDI_EVENT* copy = coming.Add();
        copy->Assign(event);
        copy->Delta = AddDeltas(copy->Delta, carried);
        carried = 0;
    }
    if (coming.Count() == 0)
        return 0;
    list.InsertCopies(at, coming);
    MIDI_EVENT* next = list.Get(at + coming.Count());
    if (next && carried > 0) {
        next->Delta = AddDeltas(next->Delta, carried);
        next->Modified = 1;
    }
    return coming.Count();
}
