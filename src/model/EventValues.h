#pragma once
// What the one-event value dialogs show for an event, and the bytes they
// write back. Both event grids use these, so an event reads and writes the
// same in either window.
//
// Every Apply... writes only what differs from the value the event itself
// presets: an OK without a change leaves every byte as it was, even bytes
// that a dialog cannot show exactly (a tempo of 0, a denominator code above
// 5, a delta time above the Tick+ range). Apply... return true when a byte
// of the event changed; the setters raise its modified flag.
#include <array>
#include <cstdint>
#include <string>

class MIDI_EVENT;

// Data bytes are 7 bits: a typed value outside 0..127 is held at the nearest end.
int ClampDataByte(int value);

// --- Key and channel after-touch (A0..AF: note and pressure; D0..DF: pressure).
struct AFTER_TOUCH_VALUES {
    int Value;  // pressure 0..127
    int Note;   // 0..127; -1 for channel after-touch
};
AFTER_TOUCH_VALUES AfterTouchValues(const MIDI_EVENT& event);
bool ApplyAfterTouch(MIDI_EVENT& event, const AFTER_TOUCH_VALUES& values);

// --- Control change (B0..BF): controller and value, each clamped to 0..127.
bool ApplyControlChange(MIDI_EVENT& event, int controller, int value);

// --- Pitch wheel (E0..EF): data 2 x 128 + data 1, 0..16383.
int PitchPosition(const MIDI_EVENT& event);
bool ApplyPitchPosition(MIDI_EVENT& event, int position);

// --- Delta time: the Tick+ dialog counts 0..32767, or up to the event's own
// delta when that is larger, so such a delta opens at its value.
constexpr int kTickPlusMaximum = 32767;
int TickPlusMaximum(const MIDI_EVENT& event);
bool ApplyDeltaTime(MIDI_EVENT& event, int delta);

// --- Channel of a channel message, counted from 1.
int ChannelPosition(const MIDI_EVENT& event);
bool ApplyChannelPosition(MIDI_EVENT& event, int position);

// --- Meta events. Each of these meta types has a fixed body length; an
// event of another length is not edited by its dialog.
constexpr uint8_t kMetaText = 0x01, kMetaCuePoint = 0x07, kMetaChannelPrefix = 0x20, kMetaPort = 0x21,
                  kMetaTempo = 0x51, kMetaSmpte = 0x54, kMetaTimeSignature = 0x58, kMetaKeySignature = 0x59;
// True for an FF event of the type whose body has exactly length bytes.
bool IsMetaOfLength(const MIDI_EVENT& event, uint8_t type, uint32_t length);

// MIDI channel (FF 20) and port (FF 21): the data byte + 1.
int MetaChannelPosition(const MIDI_EVENT& event);
bool ApplyMetaChannelPosition(MIDI_EVENT& event, int position);

// Set Tempo (FF 51): three bytes of microseconds per quarter note.
constexpr int kMinBpm = 1, kMaxBpm = 480;
constexpr int kBpmForNoTempo = 100;  // a tempo of 0 has no BPM of its own
uint32_t MetaTempo(const MIDI_EVENT& event);
// 60000000 / tempo within 1..480; 100 for a tempo of 0.
int TempoBpm(const MIDI_EVENT& event);
// 60000000 / BPM, at most FFFFFF: BPM 1 to 3 would not fit in three bytes.
uint32_t TempoFromBpm(int bpm);
bool ApplyTempoBpm(MIDI_EVENT& event, int bpm);

// Time signature (FF 58): numerator, denominator code (a power of two),
// MIDI clocks per metronome tick, 1/32 notes per 24 MIDI clocks.
struct TIME_SIGNATURE_VALUES {
    int Numerator;      // 1..32
    int Denominator;    // the note value 2..32
    int Metronome;      // 1..128
    int ThirtySeconds;  // 1..256
};
constexpr int kMaxDenominatorCode = 5;  // 2 to the 5th: 1/32 notes
TIME_SIGNATURE_VALUES TimeSignatureValues(const MIDI_EVENT& event);
// How often the note value can be halved before it reaches 1: 2 gives 1,
// 3 gives 1, 8 gives 3, 32 gives 5.
int DenominatorCode(int denominator);
bool ApplyTimeSignature(MIDI_EVENT& event, const TIME_SIGNATURE_VALUES& values);

// Key signature (FF 59): the combo item is sharps (or -flats) + 7, 0..14,
// -1 for a byte outside -7..7; the mode 0 major, 1 minor, -1 for another byte.
struct KEY_SIGNATURE_VALUES {
    int KeyItem;
    int Mode;
};
KEY_SIGNATURE_VALUES KeySignatureValues(const MIDI_EVENT& event);
// A value of -1 leaves its byte alone.
bool ApplyKeySignature(MIDI_EVENT& event, const KEY_SIGNATURE_VALUES& values);

// SMPTE offset (FF 54): hours, minutes, seconds, frames, fractional frames.
// The hours byte also carries the frame rate in bits 5 and 6: the dialog
// shows the hours alone and a changed hour keeps the rate.
using SMPTE_VALUES = std::array<int, 5>;
SMPTE_VALUES SmpteValues(const MIDI_EVENT& event);
bool ApplySmpte(MIDI_EVENT& event, const SMPTE_VALUES& values);

// Text events (FF 01..07): the kind item is the meta type - 1.
constexpr uint32_t kMaxTextEventBytes = 4091;  // the whole block stays within DataBufferSize
int TextKindItem(const MIDI_EVENT& event);
// The body as stored, every byte of it.
std::string TextEventBytes(const MIDI_EVENT& event);
// Meta type := kind item + 1 when that is 1..7; the body := text when it
// differs and holds at most kMaxTextEventBytes bytes.
bool ApplyTextEvent(MIDI_EVENT& event, int kindItem, const std::string& text);
