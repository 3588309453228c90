#pragma once
// Editing one event's value with its dialog, the same way in both event
// grids: the dialog is created with the editing window as owner, preset
// from the event, shown modally and read back after OK; Cancel changes
// nothing. The caller refreshes its row when the result is eeChanged.
class MIDI_EVENT;
class MIDI_EVENT_LIST;
class QWidget;

enum EventEditResult {
    eeNoDialog,   // no value dialog of these for the event (notes, program changes, SysEx ...)
    eeCancelled,  // the dialog closed without OK
    eeUnchanged,  // OK, and every byte stayed
    eeChanged,    // OK, and the event changed (its modified flag is raised)
};

// Key and channel after-touch, control change, pitch wheel, MIDI channel
// and port, SMPTE offset, time and key signature, tempo and text events; a
// meta event whose body length is not its type's is not edited. A changed
// tempo also becomes the list's tempo when a list is given.
EventEditResult EditEventValue(QWidget* owner, MIDI_EVENT& event, MIDI_EVENT_LIST* list = nullptr);
// The delta time ("Edit Tick+").
EventEditResult EditDeltaTime(QWidget* owner, MIDI_EVENT& event);
// The channel of a channel message; eeNoDialog for other events.
EventEditResult EditEventChannel(QWidget* owner, MIDI_EVENT& event);
