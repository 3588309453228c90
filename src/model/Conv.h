#pragma once
// Conversion of a CASM between the SFF1 layout (Ctab with Cntt overrides)
// and the SFF2 layout (Ctb2 with three key ranges), and the table that maps
// the eleven SFF2 note transposition tables to the six SFF1 ones.
//
// The record and list conversions are members of the CASM classes
// (model/CasmStruct.h: Ctab::FromCtb2, Ctb2::FromCtab, Cntt::FromCtb2,
// Ctab_LIST::FromCtb2List, Ctb2_LIST::FromCtabList, Cntt_LIST::FromCtb2List,
// CSEG::ToSFF1/ToSFF2, CSEG_LIST::ToSFF1/ToSFF2); they are defined in Conv.cpp.
#include <cstdint>

constexpr int kNttTableSize = 11;
// Entry i: the SFF1 NTT that SFF2 NTT i becomes.
extern uint8_t NttTable[kNttTableSize];
extern const uint8_t DefaultNttTable[kNttTableSize];
// The name the NTT dialogs use for the built-in table.
inline const uint8_t (&NttTableDefault)[kNttTableSize] = DefaultNttTable;

// The SFF1 NTT numbers.
enum : uint8_t { kSff1Bypass = 0, kSff1Melody = 1, kSff1Chord = 2, kSff1Bass = 3, kSff1MelMin = 4, kSff1HarMin = 5 };

// NttTable entry i for i = 0..10, else 0.
uint8_t NttTableEntry(int i);
// SFF2 NTT byte (bit 7 = bass on) to SFF1: bass on gives Bass, else the table
// entry of the low four bits (11..15 give Bypass).
uint8_t NttToSFF1(uint8_t sff2Ntt);
// SFF1 NTT to SFF2 NTT (bits 0-6 only; Bass becomes Melody, the bass bit is set apart).
uint8_t NttToSFF2(uint8_t sff1Ntt);
inline bool IsBassNtt(uint8_t sff1Ntt) { return sff1Ntt == kSff1Bass; }

// Display texts of the two NTT numberings, one per line.
extern const char* const Sff1NttNames;
extern const char* const Sff2NttNames;
