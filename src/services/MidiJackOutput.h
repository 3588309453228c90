#pragma once
// Our MIDI output on JACK, written on libjack itself.
//
// RtMidi 5.0's JACK output loses messages without a word: its process
// thread moves everything it finds in its ring buffer into the period's
// MIDI buffer and throws away what no longer fits (JACK's buffer holds
// about 32 KB per period), while sendMessage keeps refilling the ring in
// the same period. Ten of a hundred back-to-back 3,000-byte SysEx messages
// arrived. Here the process thread takes a message only when the period's
// buffer has room for it and leaves the rest for the next period, so
// nothing that was accepted is ever dropped.
#include "services/MidiBackend.h"

#include <memory>
#include <string>

// The longest message the output takes: its ring buffer (16 KiB, of which
// 16,383 bytes are usable) less the 4-byte length in front of a message.
constexpr size_t JackOutputMessageMax = 16383 - 4;

struct _jack_client;

// Opens a JACK client without ever starting a server; null when none runs.
// jackd2 now and then answers an open that comes right after another
// client closed with a communication error; such an open is tried again.
_jack_client* OpenJackClient(const char* name);

// Registers `portName` in a new client `clientName` and connects it to the
// JACK input port `device`. Null and the reason in `why` on failure.
std::unique_ptr<MidiOutputConnection> OpenJackOutput(const std::string& device, const char* clientName,
                                                     const char* portName, std::string& why);
