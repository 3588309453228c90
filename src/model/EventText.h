#pragma once
// The texts of one event as the event grids show them: type, status bytes,
// data and value (the event's comment). Each works on the event's fields:
// status, data 1 (the meta type of an FF event), data 2 and the data block of
// F0/FF events (variable-length length prefix, then the body).
#include <cstdint>
#include <string>
#include <vector>

class MIDI_EVENT_LIST;

// Key-signature names indexed by (sf + 7) & 15, sf the signed key byte.
extern const char* const KeySignatureNames[16];

// Length prefix of a data block: its byte count (up to the first byte below
// 80; the whole block when there is none) and the length it gives.
struct BLOCK_PREFIX {
    uint32_t Size = 0;
    uint32_t Value = 0;
};
BLOCK_PREFIX ReadBlockPrefix(const uint8_t* block, uint32_t blockLength);

std::string EventTypeName(uint8_t status, uint8_t data1);
std::string EventHexText(uint8_t status, uint8_t data1, const uint8_t* block, uint32_t blockLength);
std::string EventDataText(uint8_t status, uint8_t data1, uint8_t data2, const uint8_t* block, uint32_t blockLength);
// The body bytes as hex, separated by "," or by a blank.
std::string EventDataHex(const uint8_t* block, uint32_t blockLength, bool comma);
std::string EventValueText(uint8_t status, uint8_t data1, uint8_t data2, const uint8_t* block,
                           uint32_t blockLength);
// The instrument of a program change in the bank msb/lsb; "Patch n" when
// no name is known; empty for other events.
std::string EventPatchName(uint8_t status, uint8_t data1, uint8_t msb, uint8_t lsb);

// True when a SysEx body (the bytes after F0) is an XG parameter change of
// any device: 43 1n 4C.
bool IsXgParamChange(const uint8_t* body, uint32_t length);
// The name of a System Exclusive event by its body (the bytes after F0, F7
// included), asked of the XG model: for an XG parameter change its
// description, else its catalogue name, else its raw address and value; for
// any other body its catalogue name. Empty when nothing names it.
std::string SysExComment(const uint8_t* body, uint32_t length);

