#pragma once
// Removing the bank selects of a MIDI part, for instruments that know only
// the General MIDI sounds.
#include <vector>

class MIDI_EVENT_LIST;

// Visits the control changes of controllers 0 and 32 in list order, one
// "keep" flag per channel: a bank MSB other than 0 is kept and sets its
// channel's flag; a bank MSB of 0 is deleted; a bank LSB is kept only when
// its channel's flag is set. A deleted event's delta time goes to the event
// after it, so every other event keeps its tick. Returns the number deleted.
int RemoveBankEvents(MIDI_EVENT_LIST& events);
// The first half of RemoveBankEvents, for a caller that deletes the rows
// itself: the rows of the bank selects it would delete, in order, their
// delta times already added to the events after them.
std::vector<int> BankEventRowsToRemove(MIDI_EVENT_LIST& events);
