#include "events/EventFileCommands.h"

#include "model/MemStream.h"
#include "model/MidiEvent.h"
#include "model/TrackInsert.h"
#include "services/Lang.h"
#include "services/StyleOpen.h"
#include "ui/EventGridModel.h"

namespace {

// Reads the whole file into fresh: Done only when it read cleanly.
EventFileResult ReadWholeFile(MIDI_EVENT_LIST& fresh, const std::string& fileName, std::string& message)
{
    TMemStream stream;
    if (!stream.LoadFromFile(fileName)) {
        message = LangText(92, "Unable to read from file...");
        return EventFileResult::Failed;
    }
    if (stream.Size() == 0)
        return EventFileResult::Nothing;
    const int code = fresh.LoadFromStream(stream);
    if (code == SMF_OK)
        return EventFileResult::Done;
    message = MidiReadResultText(code, stream.Position());
    if (message.empty())
        message = LangText(92, "Unable to read from file...");
    return EventFileResult::Failed;
}

void CopySettings(const MIDI_EVENT_LIST& from, MIDI_EVENT_LIST& to)
{
    to.Division = from.Division;
    to.Tempo = from.Tempo;
    to.Numerator = from.Numerator;
}

// A Standard MIDI File's track ends with an end-of-track event (delta 0),
// which marked rows seldom include; one is added when the last is another.
void EndTrack(MIDI_EVENT_LIST& list)
{
    const MIDI_EVENT* last = list.Get(list.Count() - 1);
    if (!last || (last->Status == 0xFF && last->Data1 == 0x2F))
        return;
    MIDI_EVENT* end = list.Add();
    end->Status = 0xFF;
    end->Data1 = 0x2F;
    const uint8_t noBody = 0x00;  // the length prefix of an empty body
    end->SetData(&noBody, 1);
}

}  // namespace

EventFileResult LoadEventsFromFile(MIDI_EVENT_LIST& list, const std::string& fileName, std::string& message)
{
    MIDI_EVENT_LIST fresh;
    const EventFileResult result = ReadWholeFile(fresh, fileName, message);
    if (result == EventFileResult::Done)
        list.Assign(fresh);
    return result;
}

EventFileResult SaveEventsToFile(const MIDI_EVENT_LIST& list, const std::string& fileName)
{
    if (list.Count() == 0)
        return EventFileResult::Nothing;
    return list.SaveToFile(fileName) ? EventFileResult::Done : EventFileResult::Failed;
}

void CopyMarkedRowEvents(const TEventGridModel& grid, MIDI_EVENT_LIST& out)
{
    out.Clear();
    CopySettings(*grid.List(), out);
    for (int row : grid.MarkedRows())
        out.Add()->Assign(*grid.Event(row));
}

EventFileResult SaveMarkedEvents(const TEventGridModel& grid, const std::string& fileName)
{
    MIDI_EVENT_LIST marked;
    CopyMarkedRowEvents(grid, marked);
    EndTrack(marked);
    return SaveEventsToFile(marked, fileName);
}

EventFileResult InsertEventsFromFile(MIDI_EVENT_LIST& list, int row, const std::string& fileName,
                                     std::string& message)
{
    MIDI_EVENT_LIST fresh;
    const EventFileResult result = ReadWholeFile(fresh, fileName, message);
    if (result != EventFileResult::Done)
        return result;
    // The file's End of Track stays behind: in the middle of the track it
    // would hide every event after it.
    if (InsertIntoTrack(list, row, fresh) == 0)
        return EventFileResult::Nothing;
    return EventFileResult::Done;
}
