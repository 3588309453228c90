#include "model/EventText.h"

#include "model/MidiEvent.h"
#include "model/MidiNameLookup.h"
#include "model/NoteFunc.h"
#include "model/XgLookup.h"

#include <algorithm>
#include <cstdio>
#include <utility>

const char* const KeySignatureNames[16] = {
    "7 flats",  "6 flats",  "5 flats",  "4 flats",  "3 flats",  "2 flats",  "1 flat",   "Key of C",
    "1 sharp",  "2 sharps", "3 sharps", "4 sharps", "5 sharps", "6 sharps", "7 sharps", "?",
};

namespace {

constexpr uint32_t kMaxTextBytes = 4094;  // what fits the shared data buffer with its ending

std::string Hex2(uint8_t value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

struct Body {
    const uint8_t* Bytes = nullptr;
    uint32_t Length = 0;
};

Body BodyOf(const uint8_t* block, uint32_t blockLength)
{
    if (!block || blockLength == 0)
        return {};
    BLOCK_PREFIX prefix = ReadBlockPrefix(block, blockLength);
    return {block + prefix.Size, blockLength - prefix.Size};
}

std::string HexBytes(const Body& body, char separator)
{
    std::string text;
    for (uint32_t i = 0; i < body.Length; ++i) {
        if (i)
            text += separator;
        text += Hex2(body.Bytes[i]);
    }
    return text;
}

bool MetaWithHexBody(uint8_t type)
{
    switch (type) {
    case 0x00: case 0x20: case 0x21: case 0x2F: case 0x51: case 0x54: case 0x58: case 0x59: case 0x7F:
        return true;
    default:
        return false;
    }
}

std::string PowerOfTwo(uint8_t exponent)
{
    if (exponent < 64)
        return std::to_string(uint64_t(1) << exponent);
    return "2^" + std::to_string(exponent);  // no number type holds it; say what it is
}

std::string MetaValueText(uint8_t type, const uint8_t* block, uint32_t blockLength)
{
    if (!block || blockLength == 0)
        return {};
    Body body = BodyOf(block, blockLength);
    const uint8_t* b = body.Bytes;
    switch (type) {
    case 0x00:
        return blockLength == 3 && body.Length >= 2 ? "v=" + std::to_string(b[0] * 256 + b[1]) : std::string();
    case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x7F:
        return "Len=" + std::to_string(ReadBlockPrefix(block, blockLength).Value);
    case 0x20: case 0x21:
        return body.Length ? "v=" + std::to_string(b[0]) : std::string();
    case 0x51: {
        if (blockLength != 4 || body.Length < 3)
            return {};
        uint32_t tempo = uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
        return tempo ? "BPM=" + std::to_string(60000000u / tempo) : std::string();
    }
    case 0x54: {
        if (blockLength != 6 || body.Length < 5)
            return {};
        std::string text;
        for (int i = 0; i < 5; ++i)
            text += (i ? ":" : "") + std::to_string(b[i]);
        return text;
    }
    case 0x58:
        if (blockLength != 5 || body.Length < 3)
            return {};
        return "TS=" + std::to_string(b[0]) + "/" + PowerOfTwo(b[1]) + " Met=" + std::to_string(b[2]) + " MC";
    case 0x59: {
        if (blockLength != 3 || body.Length < 2)
            return {};
        int sf = static_cast<int8_t>(b[0]);
        return std::string(KeySignatureNames[(sf + 7) & 15]) + ((b[1] & 1) ? ", Min" : ", Maj");
    }
    default:
        return {};
    }
}

}  // namespace

BLOCK_PREFIX ReadBlockPrefix(const uint8_t* block, uint32_t blockLength)
{
    BLOCK_PREFIX prefix;
    while (prefix.Size < blockLength) {
        uint8_t byte = block[prefix.Size++];
        prefix.Value = prefix.Value << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            break;
    }
    return prefix;
}

std::string EventTypeName(uint8_t status, uint8_t data1)
{
    switch (status & 0xF0) {
    case 0x80: return "Note off";
    case 0x90: return "Note on";
    case 0xA0: return "Key after-touch";
    case 0xB0: return "Control change";
    case 0xC0: return "Program (patch) change";
    case 0xD0: return "Chanel after-toch";
    case 0xE0: return "Pitch wheel change";
    default: break;
    }
    if (status == 0xF0)
        return "System Exclusive Event";
    if (status != 0xFF)
        return {};
    switch (data1) {
    case 0x00: return "Sequence Number";
    case 0x01: return "Text";
    case 0x02: return "Copyright info";
    case 0x03: return "Track name";
    case 0x04: return "Track instrument";
    case 0x05: return "Lyric";
    case 0x06: return "Marker";
    case 0x07: return "Cue point";
    case 0x08: return "Program Name";
    case 0x09: return "Device Name";
    case 0x20: return "MIDI Channel";
    case 0x21: return "MIDI Port";
    case 0x2F: return "Track end";
    case 0x51: return "Tempo";
    case 0x54: return "SMTPE Offset";
    case 0x58: return "Time Signature";
    case 0x59: return "Key Signature";
    case 0x7F: return "Sequencer specific information";
    case 0xF8: return "MIDI Clock";
    case 0xFA: return "MIDI Start";
    case 0xFC: return "MIDI Stop";
    case 0xFE: return "Active sensing";
    default: return {};
    }
}

std::string EventHexText(uint8_t status, uint8_t data1, const uint8_t* block, uint32_t blockLength)
{
    if (status != 0xFF)
        return Hex2(status);
    std::string text = "FF " + Hex2(data1);
    if (block && blockLength) {
        BLOCK_PREFIX prefix = ReadBlockPrefix(block, blockLength);
        for (uint32_t i = 0; i < prefix.Size; ++i)
            text += " " + Hex2(block[i]);
    }
    return text;
}

std::string EventDataText(uint8_t status, uint8_t data1, uint8_t data2, const uint8_t* block, uint32_t blockLength)
{
    switch (status & 0xF0) {
    case 0xC0: case 0xD0:
        return Hex2(data1);
    case 0x80: case 0x90: case 0xA0: case 0xB0: case 0xE0:
        return Hex2(data1) + " " + Hex2(data2);
    default: break;
    }
    if (status == 0xF0)
        return HexBytes(BodyOf(block, blockLength), ' ');
    if (status != 0xFF)
        return {};
    if (MetaWithHexBody(data1))
        return HexBytes(BodyOf(block, blockLength), ' ');
    if (data1 >= 0x01 && data1 <= 0x09) {
        Body body = BodyOf(block, blockLength);
        uint32_t length = body.Length < kMaxTextBytes ? body.Length : kMaxTextBytes;
        std::string text(reinterpret_cast<const char*>(body.Bytes), length);
        size_t zero = text.find('\0');
        if (zero != std::string::npos)
            text.resize(zero);
        return text;
    }
    return {};
}

std::string EventDataHex(const uint8_t* block, uint32_t blockLength, bool comma)
{
    return HexBytes(BodyOf(block, blockLength), comma ? ',' : ' ');
}

std::string EventValueText(uint8_t status, uint8_t data1, uint8_t data2, const uint8_t* block,
                           uint32_t blockLength)
{
    switch (status & 0xF0) {
    case 0x80: case 0x90:
        return NoteName(data1) + " v=" + std::to_string(data2);
    case 0xB0:
        return MidiNameLookup().ControllerName(data1) + "=" + std::to_string(data2);
    case 0xC0:
        return "Patch " + std::to_string(data1);
    case 0xE0:
        return "v=" + std::to_string(data2 * 128 + data1);
    default: break;
    }
    if (status == 0xFF)
        return MetaValueText(data1, block, blockLength);
    if (status == 0xF0) {
        Body body = BodyOf(block, blockLength);
        return body.Length ? SysExComment(body.Bytes, body.Length) : std::string();
    }
    return {};
}

std::string EventPatchName(uint8_t status, uint8_t data1, uint8_t msb, uint8_t lsb)
{
    if ((status & 0xF0) != 0xC0)
        return {};
    std::string name = MidiNameLookup().PatchName(msb * 128 + lsb, data1);
    return name.empty() ? "Patch " + std::to_string(data1 & 0x7F) : name;
}

bool IsXgParamChange(const uint8_t* body, uint32_t length)
{
    return body && length >= 3 && body[0] == 0x43 && (body[1] & 0xF0) == 0x10 && body[2] == 0x4C;
}

std::string SysExComment(const uint8_t* body, uint32_t length)
{
    const XgLookup& xg = CurrentXgLookup();
    if (!IsXgParamChange(body, length))
        return xg.FindSysExName(body, length);
    std::string text = xg.DescribeXgParamChange(body, length);
    if (text.empty())
        text = xg.FindSysExName(body, length);
    if (text.empty())
        text = xg.DescribeRawXgParamChange(body, length);
    return text;
}

// ---- the texts of one event -------------------------------------------------

std::string MIDI_EVENT::GetTypeName() const
{
    return EventTypeName(Status, Data1);
}

std::string MIDI_EVENT::GetHexText() const
{
    return EventHexText(Status, Data1, Block(), BlockLength());
}

std::string MIDI_EVENT::GetDataText() const
{
    return EventDataText(Status, Data1, Data2, Block(), BlockLength());
}

std::string MIDI_EVENT::GetDataHex(bool comma) const
{
    return EventDataHex(Block(), BlockLength(), comma);
}

std::string MIDI_EVENT::GetValueText() const
{
    return EventValueText(Status, Data1, Data2, Block(), BlockLength());
}

std::string MIDI_EVENT::GetPatchName(uint8_t msb, uint8_t lsb) const
{
    return EventPatchName(Status, Data1, msb, lsb);
}
