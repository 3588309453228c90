#include "model/Conv.h"

#include <cstring>

#include "model/CasmStruct.h"

const uint8_t DefaultNttTable[kNttTableSize] = {0, 1, 2, 4, 4, 5, 5, 4, 4, 4, 4};
uint8_t NttTable[kNttTableSize] = {0, 1, 2, 4, 4, 5, 5, 4, 4, 4, 4};

const char* const Sff1NttNames = "Bypass\nMelody\nChord\nBass\nMel min\nHar min\n";
const char* const Sff2NttNames =
    "Bypass\nMelody\nChord\nMel min\nMel min 5\nHar min\nHar min 5\nNat min\nNat min 5\nDorian\nDorian 5\n";

uint8_t NttTableEntry(int i)
{
    return i >= 0 && i < kNttTableSize ? NttTable[i] : 0;
}

uint8_t NttToSFF1(uint8_t sff2Ntt)
{
    if (sff2Ntt & 0x80)
        return kSff1Bass;
    return NttTableEntry(sff2Ntt & 0x0F);
}

uint8_t NttToSFF2(uint8_t sff1Ntt)
{
    switch (sff1Ntt) {
    case 1:
    case 3: return 1;
    case 2: return 2;
    case 4: return 3;
    case 5: return 5;
    default: return 0;
    }
}

// ---- one record --------------------------------------------------------------

void Ctab::FromCtb2(std::unique_ptr<Ctab>& ctab, const Ctb2& ctb2, int range)
{
    uint8_t bytes[kCtabFixedSize + 1] = {};
    // Channels, name, edit flag, note and chord mute, chord root and type.
    for (int i = 0; i < 20; ++i)
        bytes[i] = ctb2.GetByte(i);
    ctab = std::make_unique<Ctab>(bytes, int32_t(sizeof bytes));
    const CTB2_RANGE block = ctb2.GetRangeByIndex(range);
    ctab->SetNTR(block.GetNTR());
    ctab->SetNTT(NttToSFF1(block.Bytes[1]));
    ctab->SetHighKey(block.GetHighKey());
    ctab->SetNoteLow(block.GetNoteLow() >= 128 ? 0 : block.GetNoteLow());
    ctab->SetNoteHigh(block.GetNoteHigh() >= 128 ? 127 : block.GetNoteHigh());
    ctab->SetRTR(block.GetRTR());
    ctab->SetSpecialByte(0);
}

void Cntt::FromCtb2(Cntt& entry, const Ctb2& ctb2, int range)
{
    const CTB2_RANGE block = ctb2.GetRangeByIndex(range);
    entry.SetChannel(ctb2.GetSrcChannel());
    entry.SetNTT(uint8_t(block.GetNTT() | (block.GetBass() ? 0x80 : 0)));
}

void Ctb2::FromCtab(std::unique_ptr<Ctb2>& ctb2, const Ctab& ctab, uint8_t cnttNtt, uint8_t midLow,
                    uint8_t midHigh)
{
    uint8_t bytes[kCtb2FixedSize + 7] = {};
    for (int i = 0; i < 20; ++i)
        bytes[i] = ctab.GetByte(i);
    ctb2 = std::make_unique<Ctb2>(bytes, int32_t(sizeof bytes));
    ctb2->SetMidLow(midLow);
    ctb2->SetMidHigh(midHigh);

    CTB2_RANGE block;
    block.SetNTR(ctab.GetNTR());
    if (cnttNtt == 255) {
        block.SetNTT(NttToSFF2(ctab.GetNTT()));
        block.SetBass(IsBassNtt(ctab.GetNTT()));
    } else {
        block.SetNTT(cnttNtt & 0x7F);
        block.SetBass(cnttNtt & 0x80);
    }
    block.SetHighKey(ctab.GetHighKey());
    block.SetNoteLow(ctab.GetNoteLow());
    block.SetNoteHigh(ctab.GetNoteHigh());
    block.SetRTR(ctab.GetRTR());
    ctb2->SetLowRange(block);
    ctb2->SetHighRange(block);
    ctb2->SetMidRange(block);
}

// ---- one list ------------------------------------------------------------------

void Ctab_LIST::FromCtb2List(Ctab_LIST& list, const Ctb2_LIST& from, int range)
{
    list.Clear();
    for (int i = 0; i < from.Count(); ++i) {
        std::unique_ptr<Ctab> ctab;
        Ctab::FromCtb2(ctab, *from.Get(i), range);
        list.Append(std::move(ctab));
    }
}

void Cntt_LIST::FromCtb2List(Cntt_LIST& list, const Ctb2_LIST& from, int range)
{
    list.Clear();
    for (int i = 0; i < from.Count(); ++i) {
        const uint8_t none[2] = {0, 0};
        Cntt::FromCtb2(*list.Add(none), *from.Get(i), range);
    }
}

void Ctb2_LIST::FromCtabList(Ctb2_LIST& list, const Ctab_LIST& from, const Cntt_LIST& cntt, uint8_t midLow,
                             uint8_t midHigh)
{
    list.Clear();
    for (int i = 0; i < from.Count(); ++i) {
        const Ctab& ctab = *from.Get(i);
        uint8_t ntt = cntt.IsEmpty() ? 255 : cntt.GetNTT(ctab.GetSrcChannel());
        std::unique_ptr<Ctb2> ctb2;
        Ctb2::FromCtab(ctb2, ctab, ntt, midLow, midHigh);
        list.Append(std::move(ctb2));
    }
}

// ---- one group -------------------------------------------------------------------

bool CSEG::ToSFF1(int range, bool withCntt)
{
    if (Ctb2List.IsEmpty())
        return false;
    CtabList.Clear();
    CnttList.Clear();
    Ctab_LIST::FromCtb2List(CtabList, Ctb2List, range);
    if (withCntt)
        Cntt_LIST::FromCtb2List(CnttList, Ctb2List, range);
    Ctb2List.Clear();
    return true;
}

bool CSEG::ToSFF2(uint8_t midLow, uint8_t midHigh)
{
    if (CtabList.IsEmpty())
        return false;
    Ctb2_LIST::FromCtabList(Ctb2List, CtabList, CnttList, midLow, midHigh);
    CnttList.Clear();
    CtabList.Clear();
    return true;
}
