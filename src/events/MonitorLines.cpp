#include "events/MonitorLines.h"

#include "model/HexEntry.h"
#include "model/HexFunc.h"
#include "model/NoteFunc.h"
#include "services/MidiControls.h"


namespace {

std::string Hex2(uint8_t value)
{
    return BytesToHex(&value, 1);
}

std::string MessageText(uint8_t status, uint8_t data1, uint8_t data2)
{
    using std::to_string;
    switch (status & 0xF0) {
    case 0x80:
        return "Note Off: " + NoteName(data1) + " v=" + to_string(data2);
    case 0x90:
        return "Note On: " + NoteName(data1) + " v=" + to_string(data2) + (data2 == 0 ? " OFF" : "");
    case 0xA0:
        return "Key Pressure: " + NoteName(data1) + " p=" + to_string(data2);
    case 0xB0:
        return "Control Change: " + GetControllerName(data1) + " v=" + to_string(data2);
    case 0xC0:
        return "Program Change: " + std::string(" Patch ") + to_string(data1);
    case 0xD0:
        return "Channel Pressure: " + std::string(" p=") + to_string(data1);
    case 0xE0:
        return "Pitch Wheel: " + std::string(" v=") + to_string(data2 * 128 + data1);
    default:
        return "EVENT: " + Hex2(status) + "-" + Hex2(data1) + "-" + Hex2(data2);
    }
}

}  // namespace

std::string ShortMessageLine(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2)
{
    return std::to_string(time) + "> Ch " + std::to_string((status & 0x0F) + 1) + " " +
           MessageText(status, data1, data2);
}

std::string HexBytesLine(const uint8_t* bytes, size_t length)
{
    return HexJoined(bytes, length, " ");
}

std::string SysExLine(uint32_t time, const uint8_t* bytes, size_t length)
{
    return std::to_string(time) + "> " + "SYSEX: " + HexBytesLine(bytes, length);
}
