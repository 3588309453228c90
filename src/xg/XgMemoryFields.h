#pragma once
// The fields of an XG memory item as the XG memory page edits them: every
// edit box carries a tag that says which field it sets, and a number typed
// into one is kept inside the range that field allows. Kept apart from the
// page so the rules can be checked without a window.
#include "services/XgMemory.h"

#include <cstdint>
#include <string>

// The tags of the editor's boxes.
enum TXgMemoryField {
    xfType = 0,
    xfH = 1,
    xfName = 2,
    xfUnit = 4,
    xfMin = 5,
    xfMax = 6,
    xfDef = 7,
    xfAdd = 8,
    xfDiv = 9,
    xfMul = 10,
    xfValue = 11,
    xfPsr = 12,
    xfM = 13,
    xfL = 14
};

// Sets the tagged field from the text of its box: texts as they are (bytes
// to store), numbers trimmed and read like TextToInt, then clamped; address
// bytes as hexadecimal clamped to 00..FF, M also "nn" / "pn"; an address
// text with another character changes nothing. True when the item changed;
// for the address only when the whole address changed.
bool SetXgMemoryField(XGMEMORY_ITEM& item, int tag, const std::string& text);
// The text the tagged box shows for the item.
std::string XgMemoryFieldText(const XGMEMORY_ITEM& item, int tag);

// The data kind chosen for the item; a value table brings its unit and the
// range of its numbered entries (0..127 when it has none) and pulls def and
// the value into that range (a value of none becomes max). False when the
// kind is the item's already.
bool SetXgMemoryDataKind(XGMEMORY_ITEM& item, const std::string& kind);

// The M byte to send: the note placeholder becomes the note, the part
// placeholder the part; any other M stays.
uint8_t ResolvePlaceholderM(uint8_t m, int note, int part);
// The item's parameter change for the device with its M resolved; returns
// its length (9 or 10; 0 when an address byte is above 7F).
int BuildXgMemoryChange(const XGMEMORY_ITEM& item, int device, int note, int part, uint8_t* buffer);
// The address with M resolved, packed as H | M << 8 | L << 16.
uint32_t ResolvedXgMemoryAddress(const XGMEMORY_ITEM& item, int note, int part);
