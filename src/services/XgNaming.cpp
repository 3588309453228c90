// The texts of SysEx events in the event grids: the XG system message, the
// effect type or effect parameter set with its value, the XG memory item,
// the catalogue name, or at least the raw XG address and value.
#include "model/EventText.h"
#include "model/NoteFunc.h"
#include "services/Xg.h"
#include "services/XgText.h"

#include <cstdio>
#include <utility>
#include <vector>

using xgtext::Hex2;

namespace {

// 43 1n 4C H M L and one data byte: the shortest body a value is read from.
constexpr size_t kMinParamChange = 7;
// Two data bytes make the value a 14-bit number only in a body longer than
// this (the second data byte is otherwise the closing F7).
constexpr size_t kOneByteBody = 8;
constexpr size_t kTypeChangeBody = 8;  // type MSB and LSB at bytes 6 and 7
constexpr size_t kMasterTuneBody = 10; // four nibbles at bytes 6 to 9

uint32_t BodyAddress(const uint8_t* body)
{
    return PackXgAddress(body[3], body[4], body[5]);
}

uint16_t BodyValue(const uint8_t* body, size_t length)
{
    return length > kOneByteBody ? static_cast<uint16_t>(body[6] * 128 + body[7]) : body[6];
}

// ": device n" for devices other than 0.
std::string DeviceSuffix(const uint8_t* body)
{
    int device = body[1] & 0x0F;
    return device ? ": device " + std::to_string(device) : std::string();
}

std::string AddressText(const uint8_t* body)
{
    return Hex2(body[3]) + " " + Hex2(body[4]) + " " + Hex2(body[5]);
}

std::string MasterTuneText(const uint8_t* body)
{
    int tune = (body[6] & 0x0F) * 4096 + (body[7] & 0x0F) * 256 + (body[8] & 0x0F) * 16 + (body[9] & 0x0F) - 1024;
    // Tenths of a cent, shown with one decimal worked out in integers.
    int magnitude = tune < 0 ? -tune : tune;
    std::string text = (tune < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
    return text + "  cent";
}

}  // namespace

std::string XG::DescribeSystem(const uint8_t* body, size_t length)
{
    if (!body || length < kMinParamChange || body[3] != 0 || body[4] != 0)
        return {};
    switch (body[5]) {
    case 0x7E:
        return "XG SYSTEM ON" + DeviceSuffix(body);
    case 0x7F:
        return "ALL PARAMETER RESET" + DeviceSuffix(body);
    case 0x7D:
        return "DRUM " + std::to_string(body[6]) + " RESET" + DeviceSuffix(body);
    case 0x06:
        return "MASTER TRANSPOSE: " + std::to_string(body[6] - 64) + " Semitones" + DeviceSuffix(body);
    case 0x04:
        return "MASTER VOLUME: " + std::to_string(body[6]) + DeviceSuffix(body);
    case 0x00:
        if (length < kMasterTuneBody)
            return {};
        return "MASTER TUNE: " + MasterTuneText(body) + DeviceSuffix(body);
    default:
        return {};
    }
}

std::string XG::Describe(const uint8_t* body, size_t length)
{
    if (!body || length < kMinParamChange || !IsXgParamChange(body, static_cast<uint32_t>(length)))
        return {};
    std::string text = DescribeSystem(body, length);
    if (!text.empty())
        return text;
    const uint32_t address = BodyAddress(body);

    XGEFFECT* effect = FindEffectByAddress(address);
    if (effect && length >= kTypeChangeBody) {
        XGEFFECT_TYPE* type = effect->FindTypeByValue(static_cast<uint16_t>(body[6] << 8 | body[7]));
        if (!type)
            return effect->Name + ": " + Hex2(body[6]) + Hex2(body[7]);
        effect->CurrentType = type;
        return effect->Name + ": " + type->Name;
    }

    const uint16_t value = BodyValue(body, length);
    XGPARAM_REF ref;
    if (Effects.FindParamByAddress(address, ref)) {
        return ref.Effect->Name + (ref.Type ? "." + ref.Type->Name : std::string(".Unknown")) + "." +
               ref.Param->Name + "=" + ref.Param->ValueText(value);
    }

    if (const XGMEMORY_ITEM* item = MemoryItems.FindByAddress(body, length)) {
        text = item->Group + "." + item->Name + "=" + item->ValueText(value);
        if (item->M == TYPE_PARAM::kNotePlaceholder)
            text += " (note " + NoteName(body[4]) + ")";
        else if (item->M == TYPE_PARAM::kPartPlaceholder)
            text += " (Part " + std::to_string(body[4]) + ")";
        return text;
    }
    return {};
}

std::string XG::FindSysExName(const uint8_t* body, size_t length) const
{
    const SYSEX_MSG* match = SysExMessages.FindMatch(body, length);
    return match ? match->Name : std::string();
}

std::string XG::DescribeRaw(const uint8_t* body, size_t length)
{
    if (!body || length < kMinParamChange)
        return {};
    return "XG MEMORY: [" + AddressText(body) + "]=" + std::to_string(BodyValue(body, length));
}

void XG::BeginNamingPass()
{
    std::vector<XGEFFECT_TYPE*> types(size_t(Effects.Count()));
    for (int i = 0; i < Effects.Count(); ++i) {
        XGEFFECT* effect = Effects.Get(i);
        types[size_t(i)] = effect->CurrentType;
        effect->CurrentType = nullptr;
    }
    keptTypes_.push_back(std::move(types));
}

void XG::EndNamingPass()
{
    if (keptTypes_.empty())
        return;
    const std::vector<XGEFFECT_TYPE*> types = std::move(keptTypes_.back());
    keptTypes_.pop_back();
    // A model loaded again meanwhile has other effects; nothing to put back.
    if (int(types.size()) != Effects.Count())
        return;
    for (int i = 0; i < Effects.Count(); ++i)
        Effects.Get(i)->CurrentType = types[size_t(i)];
}
