#pragma once
// The events the section player plays: those of one section of the style's
// list, or those before the first section, as messages due at absolute
// ticks counted from the start of that stretch.
#include "model/TimedEvent.h"

#include <cstdint>
#include <optional>
#include <string>

class MIDI_EVENT_LIST;

// Appends to out the channel messages (of one channel 0..15, or all for
// 255), the non-empty SysEx messages and, for a named section, the tempo
// changes, from after the marker of that name (from the list's start when
// no name is given or the marker is missing) up to the next marker other
// than "SFF1", "SFF2" and "SInt". A tempo is packed as FF in the low byte
// and its three bytes above it in file order.
void CollectSectionEvents(const MIDI_EVENT_LIST& list, TMidiEventList& out, const std::optional<std::string>& name,
                          uint8_t channel);
