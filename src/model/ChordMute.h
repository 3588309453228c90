#pragma once
// Which chord types a channel plays on: one bit per chord type 0..33, a set
// bit = the chord plays. Laid out as bytes 13-17 of a channel table, where
// byte 13 shares its byte with the auto-start bit.
#include <cstdint>
#include <string>

constexpr int kChordTypeCount = 34;

struct CHORDMUTE {
    // 03 FF FF FF FF: nothing muted.
    uint8_t Bytes[5] = {0x03, 0xFF, 0xFF, 0xFF, 0xFF};

    // From five bytes laid out as record bytes 13-17; only bits 0-1 of the
    // first byte belong to the value.
    void Load(const uint8_t* recordBytes13);
    // Into record bytes 13-17; the other bits of byte 13 stay.
    void Store(uint8_t* recordBytes13) const;
    bool Get(int type) const;
    void Set(int type, bool flag);
    bool Equals(const CHORDMUTE& other) const;
    bool Differs(const CHORDMUTE& other) const { return !Equals(other); }
    // Ten upper-case hex digits, byte 0 first ("03FFFFFFFF").
    std::string ToHex() const;
    // Loads the value from 9 or 10 hex digits; any other text leaves it as it was.
    void FromHex(const std::string& text);
};


// The 34 chord type names, index = chord type.
extern const char* const ChordTypeNames[kChordTypeCount];
// The 12 key names by pitch class: the note letters of NoteNames.
extern const char* const (&KeyNames)[12];

// --- Chord-mute values as five raw bytes in the CHORDMUTE layout. Bit n
// (0..39) is bit n mod 8 of byte 4 - n / 8, which extends the chord-type
// numbering over the whole first byte; chord type n is bit n.
bool ChordMuteBit(const uint8_t* value, int n);
// n above 39 is ignored.
void SetChordMuteBit(uint8_t* value, int n, bool flag);
// Bits 0-1 of byte 0 and all of bytes 1-4 set: no chord muted.
bool IsChordMuteAllOn(const uint8_t* value);
void SetChordMuteAllOn(uint8_t* value);
void ClearChordMuteValue(uint8_t* value);
// Inverts the bits of the 34 chord types; bits 34..39 stay.
void InvertChordMute(uint8_t* value);
// From record bytes 13-17: byte 0 keeps only bits 0-1 (the auto-start bit
// of byte 13 never enters the value), bytes 1-4 as they are.
void CopyChordMute(uint8_t* target, const uint8_t* recordBytes13);

// The "Min only" and "Maj only" presets the chord-mute dialog starts with.
extern const uint8_t ChordMuteMinDefault[5];  // 00 00 07 FF 00
extern const uint8_t ChordMuteMajDefault[5];  // 03 FF F8 00 FF

// --- Note-mute values: two bytes in the order of record bytes 11-12. Byte 1
// holds notes 0..7 (C..G), byte 0 bits 0-3 notes 8..11 (G#..B); bits 4-7 of
// byte 0 read as notes 12..15 here and mean nothing elsewhere. A set bit =
// the note plays: 0F FF = no note muted.
bool NoteMuteGet(const uint8_t* value, int note);
// note above 15 is ignored.
void NoteMuteSet(uint8_t* value, int note, bool on);
// The high half of byte 0 is ignored.
bool IsNoNoteMuted(const uint8_t* value);
void SetNoNoteMuted(uint8_t* value);
void SetAllNotesMuted(uint8_t* value);
// From record bytes 11-12: byte 0 keeps only its low four bits.
void CopyNoteMute(uint8_t* target, const uint8_t* source);
// The widget's 16-bit mask (bit n = note n) and back to the two bytes.
uint16_t NoteMuteToMask(const uint8_t* value);
void NoteMuteFromMask(uint8_t* value, uint16_t mask);
