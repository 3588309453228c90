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

