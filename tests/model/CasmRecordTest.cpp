// Channel tables, their lists, style-part sets and chord-mute values.
#include <gtest/gtest.h>

#include "CasmTestData.h"
#include "model/CasmStruct.h"
#include "model/ChunkIO.h"

using namespace casmtest;

TEST(CasmRecord, UneditedRecordsOfAnyLengthAreWrittenByteForByte)
{
    for (int n : {1, 20, 27, 35, 40, 47, 72, 256}) {
        Bytes body = Record(n, 3);
        Ctb2 record(body.data(), n);
        TMemStream out;
        record.Write(out);
        EXPECT_EQ(out.Bytes(), Chunk("Ctb2", body)) << n;
        Ctab ctab(body.data(), n);
        TMemStream out2;
        ctab.Write(out2);
        EXPECT_EQ(out2.Bytes(), Chunk("Ctab", body)) << n;
    }
}

TEST(CasmRecord, SettersRaiseModifiedOnlyOnARealChange)
{
    Bytes body = Record(27, 2);
    Ctab ctab(body.data(), 27);
    ctab.SetNTT(ctab.GetNTT());
    ctab.SetName(ctab.GetName());
    ctab.SetNoteMute(ctab.GetNoteMute());
    ctab.SetChordMute(ctab.GetChordMute());
    EXPECT_FALSE(ctab.IsModified());
    ctab.SetNTT(uint8_t(ctab.GetNTT() + 1));
    EXPECT_TRUE(ctab.IsModified());
    EXPECT_EQ(ctab.Bytes()[21], uint8_t(body[21] + 1));
    // SetData keeps the flag as it was (undo copies are restored with it).
    ctab.SetData(body.data(), 27);
    EXPECT_TRUE(ctab.IsModified());
    EXPECT_EQ(Bytes(ctab.Bytes(), ctab.Bytes() + 27), body);
}

TEST(CasmRecord, NameShowsUnprintableBytesAsBlanksAndIsPaddedOnSet)
{
    Bytes body = Record(27, 0);
    const uint8_t name[8] = {'B', 'a', 0x00, 's', 0xE4, 0x80, 'x', 0x1F};
    std::memcpy(&body[1], name, 8);
    Ctab ctab(body.data(), 27);
    EXPECT_EQ(ctab.GetName(), "Ba s  x ");
    ctab.SetName("Pad");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ctab.Bytes()) + 1, 8), "Pad     ");
    ctab.SetName("LongerThanEight");
    EXPECT_EQ(ctab.GetName(), "LongerTh");
}

TEST(CasmRecord, SpecialDataOfCtab)
{
    Bytes body = Record(30, 1);
    Ctab ctab(body.data(), 30);
    EXPECT_EQ(ctab.GetSpecialLength(), 4);
    // Same count and same bytes: nothing changes.
    ctab.SetSpecialData(4, &body[26]);
    EXPECT_FALSE(ctab.IsModified());
    // n = 0 or 10 are refused.
    const uint8_t many[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ctab.SetSpecialData(0, many);
    ctab.SetSpecialData(10, many);
    EXPECT_FALSE(ctab.IsModified());
    EXPECT_EQ(ctab.Length(), 30);
    // Other bytes, same count: modified, no resize.
    ctab.SetSpecialData(4, many);
    EXPECT_TRUE(ctab.IsModified());
    EXPECT_EQ(ctab.Length(), 30);
    EXPECT_EQ(ctab.GetSpecialHex(), "01020304");
    // Another count resizes.
    ctab.SetSpecialData(9, many);
    EXPECT_EQ(ctab.Length(), 35);
    EXPECT_EQ(ctab.GetSpecialHex(), "010203040506070809");
    ctab.SetSpecialData(1, many + 5);
    EXPECT_EQ(ctab.Length(), 27);
    EXPECT_EQ(ctab.GetSpecialByte(), 6);
}

TEST(CasmRecord, SpecialDataOfCtb2)
{
    Bytes body = Record(47, 1);
    Ctb2 ctb2(body.data(), 47);
    EXPECT_EQ(ctb2.GetSpecialLength(), 7);
    ctb2.SetSpecialLength(7);
    ctb2.SetSpecialLength(33);
    EXPECT_FALSE(ctb2.IsModified());
    ctb2.SetSpecialLength(0);
    EXPECT_TRUE(ctb2.IsModified());
    EXPECT_EQ(ctb2.Length(), 40);
    EXPECT_EQ(Bytes(ctb2.Bytes(), ctb2.Bytes() + 40), Bytes(body.begin(), body.begin() + 40));
    ctb2.SetSpecialLength(2);
    EXPECT_EQ(ctb2.GetSpecialHex(), "0000");
    ctb2.SetModified(false);
    const uint8_t two[2] = {0, 0};
    ctb2.SetSpecialData(2, two);
    EXPECT_FALSE(ctb2.IsModified());
    const uint8_t three[3] = {0xAB, 0xCD, 0xEF};
    ctb2.SetSpecialData(3, three);
    EXPECT_TRUE(ctb2.IsModified());
    EXPECT_EQ(ctb2.GetSpecialHex(), "ABCDEF");
}

TEST(CasmRecord, KeyRangesAreSixByteBlocks)
{
    Bytes body = Record(47, 5);
    Ctb2 ctb2(body.data(), 47);
    CTB2_RANGE low = ctb2.GetLowRange();
    EXPECT_EQ(Bytes(low.Bytes, low.Bytes + 6), Bytes(body.begin() + 22, body.begin() + 28));
    ctb2.SetMidRange(ctb2.GetMidRange());
    EXPECT_FALSE(ctb2.IsModified());
    CTB2_RANGE range;
    range.SetNTT(0x85);  // only bits 0-6 are the table
    EXPECT_EQ(range.Bytes[1], 0x05);
    range.SetBass(true);
    range.SetNTT(9);
    EXPECT_EQ(range.Bytes[1], 0x89);
    range.SetBass(false);
    EXPECT_EQ(range.Bytes[1], 0x09);
    ctb2.SetHighRange(range);
    EXPECT_TRUE(ctb2.IsModified());
    EXPECT_TRUE(ctb2.GetHighRange().Equals(range));
    EXPECT_EQ(ctb2.Bytes()[35], 0x09);
}

TEST(CasmRecord, ChordMuteKeepsTheAutoStartBit)
{
    Bytes body = Record(27, 0);
    body[13] = 0x07;
    body[14] = body[15] = body[16] = body[17] = 0xFF;
    Ctab ctab(body.data(), 27);
    CHORDMUTE mute = ctab.GetChordMute();
    EXPECT_EQ(mute.Bytes[0], 0x03);
    EXPECT_TRUE(ctab.GetAutoStart());
    mute.Set(33, false);
    mute.Set(0, false);
    EXPECT_TRUE(ctab.SetChordMute(mute));
    EXPECT_EQ(ctab.Bytes()[13], 0x05);
    EXPECT_EQ(ctab.Bytes()[17], 0xFE);
    EXPECT_FALSE(ctab.SetChordMute(mute));
    ctab.SetAutoStart(false);
    EXPECT_EQ(ctab.Bytes()[13], 0x01);
}

TEST(CasmRecord, ChordMuteValue)
{
    CHORDMUTE a;
    a.FromHex("03FFFFFFFF");
    EXPECT_EQ(a.ToHex(), "03FFFFFFFF");
    for (const char* unchanged : {"01020304", "01020304050", ""}) {
        CHORDMUTE b;
        b.FromHex(unchanged);
        EXPECT_EQ(b.ToHex(), "03FFFFFFFF") << unchanged;
    }
    CHORDMUTE c;
    c.FromHex("010203045");
    EXPECT_EQ(c.ToHex(), "0102030450");
    // Types map to byte 4 - n / 8, types 32 and 33 to byte 0.
    CHORDMUTE d;
    d.FromHex("0000000000");
    d.Set(0, true);
    d.Set(15, true);
    d.Set(24, true);
    d.Set(33, true);
    d.Set(34, true);
    EXPECT_EQ(d.ToHex(), "0201008001");
    EXPECT_TRUE(d.Get(15));
    EXPECT_FALSE(d.Get(34));
    // Only bits 0-1 of byte 0 count.
    CHORDMUTE e = d;
    e.Bytes[0] |= 0x04;
    EXPECT_TRUE(e.Equals(d));
}

TEST(CasmRecord, ShortRecordsReadZeroAndAreNeverWrittenPastTheirEnd)
{
    Bytes body = {7, 'A', 'B'};
    Ctb2 ctb2(body.data(), 3);
    EXPECT_EQ(ctb2.GetName(), "AB      ");
    EXPECT_EQ(ctb2.GetNoteMute(), 0);
    EXPECT_EQ(ctb2.GetHighRange().Bytes[5], 0);
    EXPECT_EQ(ctb2.GetSpecialLength(), 0);
    EXPECT_EQ(ctb2.GetSpecialHex(), "");
    ctb2.SetDstChannel(4);
    ctb2.SetMidRange(CTB2_RANGE{{1, 2, 3, 4, 5, 6}});
    CHORDMUTE none;
    none.FromHex("0000000000");
    EXPECT_FALSE(ctb2.SetChordMute(none));
    ctb2.SetAutoStart(true);
    ctb2.SetName("ABCDEFGH");
    EXPECT_EQ(ctb2.Length(), 3);
    EXPECT_EQ(Bytes(ctb2.Bytes(), ctb2.Bytes() + 3), Bytes({7, 'A', 'B'}));
    Ctab ctab(body.data(), 3);
    EXPECT_EQ(ctab.GetSpecialLength(), 0);
    EXPECT_EQ(ctab.GetSpecialData(), nullptr);
    EXPECT_EQ(ctab.GetNTT(), 0);
}

TEST(CasmList, CloneChannelKeepsChannelOrder)
{
    Ctab_LIST list;
    for (uint8_t ch : {0, 2, 10})
        list.Add(Record(27, ch).data(), 27);
    int index = 99;
    Ctab* clone = list.CloneChannel(9, 2, index);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.Get(2), clone);
    EXPECT_EQ(clone->GetSrcChannel(), 9);
    EXPECT_EQ(clone->GetName(), "Chan10  ");
    EXPECT_EQ(Bytes(clone->Bytes() + 9, clone->Bytes() + 27), Bytes(list.Get(1)->Bytes() + 9, list.Get(1)->Bytes() + 27));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(list.Get(i)->IsModified()) << i;

    list.SetModified(false);
    EXPECT_EQ(list.CloneChannel(10, 0, index), nullptr);  // in use
    EXPECT_EQ(index, -1);
    index = 5;
    EXPECT_EQ(list.CloneChannel(5, 4, index), nullptr);  // no source
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(list.Get(0)->IsModified());
}

TEST(CasmList, CnttEntries)
{
    Cntt_LIST list;
    const uint8_t a[2] = {1, 0x83}, b[2] = {4, 2};
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.Add(nullptr), nullptr);
    EXPECT_EQ(list.GetNTT(1), 0x83);
    EXPECT_EQ(list.GetNTT(7), 255);
    int index;
    Cntt* clone = list.CloneChannel(3, 1, index);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(clone->GetNTT(), 0x83);
    EXPECT_TRUE(list.Get(0)->IsModified() && list.Get(2)->IsModified());
    EXPECT_EQ(list.ChunkSize(), 30u);
    TMemStream out;
    list.Write(out);
    EXPECT_EQ(out.Bytes(), Cat({Chunk("Cntt", {1, 0x83}), Chunk("Cntt", {3, 0x83}), Chunk("Cntt", {4, 2})}));
    EXPECT_TRUE(list.DeleteChannel(3));
    EXPECT_FALSE(list.DeleteChannel(3));
    EXPECT_EQ(list.Count(), 2);
}

TEST(CasmList, DeletingAChannelMarksTheOthers)
{
    CSEG group;
    for (uint8_t ch : {0, 1, 2})
        group.CtabList.Add(Record(27, ch).data(), 27);
    const uint8_t entry[2] = {1, 3};
    group.CnttList.Add(entry);
    EXPECT_FALSE(group.IsChannelFree(1));
    EXPECT_TRUE(group.DeleteChannel(1));
    EXPECT_TRUE(group.CnttList.IsEmpty());
    EXPECT_TRUE(group.IsChannelFree(1));
    EXPECT_TRUE(group.CtabList.Get(0)->IsModified());
    EXPECT_FALSE(group.DeleteChannel(1));
    CSEG empty;
    EXPECT_FALSE(empty.IsChannelFree(0));
    EXPECT_FALSE(empty.DeleteChannel(0));
}

TEST(StyleParts, NamesAndTexts)
{
    STYLE_PARTS parts;
    parts.AddName("main a");
    EXPECT_TRUE(parts.IsEmpty());
    parts.AddName("Main A");
    EXPECT_EQ(parts.Bits, 1u);
    parts.AddName("Intro A");
    parts.AddName("Intro A");
    EXPECT_EQ(parts.GetSdecText(), "Main A,Intro A");
    EXPECT_EQ(parts.GetText(), "Main A, Intro A");
    EXPECT_EQ(parts.SdecSize(), 8u + 14u);
    std::vector<std::string> names;
    parts.ToStrings(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Main A", "Intro A"}));
    STYLE_PARTS other;
    other.FromStrings({"Intro A", "Fill In DD", "Nothing"});
    EXPECT_EQ(other.Bits, (1u << 3) | (1u << 17));
    EXPECT_EQ(parts.Remove(other), 1);
    EXPECT_EQ(parts.Bits, 1u);
    EXPECT_FALSE(parts.Has(18));
    parts.Set(18, true);
    parts.Set(-1, true);
    EXPECT_EQ(parts.Bits, 1u);
    EXPECT_EQ(STYLE_PARTS::IndexOfName("Fill In DD"), 17);
    EXPECT_EQ(STYLE_PARTS::IndexOfName("Fill In D"), -1);
}

TEST(CasmGroup, EmptyPartSetIsWrittenWithAnEmptySdec)
{
    CSEG_LIST list;
    CSEG* group = list.Add();
    group->CtabList.Add(Record(27, 0).data(), 27);
    EXPECT_EQ(group->Size(), 8u + 8u + 35u);
    EXPECT_EQ(list.ToBytes(), Chunk("CASM", Chunk("CSEG", Cat({Chunk("Sdec", {}), Chunk("Ctab", Record(27, 0))}))));
}

TEST(CasmGroup, Ctb2RecordsWinOverCtabRecords)
{
    CSEG group;
    group.Parts.AddName("Main B");
    group.CtabList.Add(Record(27, 0).data(), 27);
    const uint8_t entry[2] = {0, 1};
    group.CnttList.Add(entry);
    group.Ctb2List.Add(Record(47, 1).data(), 47);
    TMemStream out;
    group.Write(out);
    EXPECT_EQ(out.Bytes(), Chunk("CSEG", Cat({Chunk("Sdec", Text("Main B")), Chunk("Ctb2", Record(47, 1))})));
    EXPECT_EQ(group.Size(), out.Size());
}

TEST(CasmGroup, SdecTextAsReadIsKeptWhileThePartsAreUnchanged)
{
    CSEG group;
    group.LoadSdecText("Main B,Main A,Main X,,Fill In BA");
    EXPECT_EQ(group.Parts.GetSdecText(), "Main A,Main B,Fill In BA");
    EXPECT_EQ(group.SavedParts, group.Parts);
    EXPECT_EQ(group.SdecText(), "Main B,Main A,Main X,,Fill In BA");
    group.Parts.Set(0, false);
    EXPECT_EQ(group.SdecText(), "Main B,Main X,Fill In BA");
    group.Parts.Set(0, true);
    EXPECT_EQ(group.SdecText(), "Main B,Main A,Main X,,Fill In BA");
}

// Names that are no style part ("Intro D", "Ending D" of newer keyboards)
// stay in the text, in their place, whatever becomes of the parts; only
// taking them out of the other names removes them.
TEST(CasmGroup, SdecNamesThatAreNoPartKeepTheirPlaceWhenThePartsChange)
{
    struct Case {
        const char* read;
        std::vector<const char*> parts;
        std::vector<std::string> others;
        const char* written;
    } cases[] = {
        {"Main B,Ending B,Ending D", {"Main B"}, {"Ending D"}, "Main B,Ending D"},
        {"Ending B,Ending D", {}, {"Ending D"}, "Ending D"},
        {"Main A,Ending D", {"Main A", "Main B"}, {"Ending D"}, "Main A,Ending D,Main B"},
        {"Intro D,Main A,Main B", {"Main B"}, {"Intro D"}, "Intro D,Main B"},
        {"Main B,Main A,Intro D,Ending D", {"Main A"}, {"Intro D", "Ending D"}, "Main A,Intro D,Ending D"},
        {"Intro D,Main A,Ending D", {"Main A"}, {"Ending D"}, "Main A,Ending D"},
        {"Main A,Ending D,Ending D", {"Main A"}, {"Ending D"}, "Main A,Ending D"},
        {"Main A,Ending D", {"Main A"}, {}, "Main A"},
        {"Main A,\xC9nde D", {"Main C"}, {"\xC9nde D"}, "\xC9nde D,Main C"},
    };
    for (const Case& c : cases) {
        CSEG group;
        group.LoadSdecText(c.read);
        STYLE_PARTS parts;
        for (const char* name : c.parts)
            parts.AddName(name);
        group.Parts = parts;
        group.OtherNames = c.others;
        EXPECT_EQ(group.SdecText(), c.written) << c.read;
        EXPECT_TRUE(group.NamesChanged()) << c.read;
        EXPECT_EQ(group.NamesNothing(), c.parts.empty() && c.others.empty()) << c.read;
    }
    CSEG group;
    group.LoadSdecText("Main A,Ending D,,Intro D");
    EXPECT_EQ(group.OtherNames, (std::vector<std::string>{"Ending D", "Intro D"}));
    EXPECT_EQ(group.SavedOtherNames, group.OtherNames);
    EXPECT_FALSE(group.NamesChanged());
    group.SaveParts();
    group.OtherNames.clear();
    EXPECT_TRUE(group.NamesChanged());
    EXPECT_EQ(group.SdecText(), "Main A");
}

TEST(CasmGroup, ATextLongerThanTheReadersTakeIsNeverWritten)
{
    // A read text of 250 bytes, nearly all of it a name the program does
    // not know, then every part added.
    const std::string other(243, 'x');
    CSEG_LIST list;
    CSEG* group = list.Add();
    group->LoadSdecText(other + ",Main A");
    group->Ctb2List.Add(Record(47, 0).data(), 47);
    EXPECT_EQ(list.Check().Fault, CasmFault::None);
    group->Parts = STYLE_PARTS(STYLE_PARTS::kAllBits);
    int index = -1;
    const CasmCheck check = list.Check(&index);
    EXPECT_EQ(check.Fault, CasmFault::SdecTooLong);
    EXPECT_EQ(check.Value, int(group->SdecText().size()));
    EXPECT_EQ(index, 0);
    testpaths::TempDir temp;
    EXPECT_FALSE(list.Write((temp / "long.csm").string()));
}

TEST(CasmGroup, ListCountsDeletionsAndCopies)
{
    CSEG_LIST list;
    CSEG* first = list.Add();
    first->Parts.AddName("Main A");
    first->Ctb2List.Add(Record(47, 0).data(), 47);
    first->Ctb2List.Get(0)->SetModified(true);
    STYLE_PARTS parts;
    parts.AddName("Main C");
    CSEG* copy = list.AddCopy(*first, parts);
    EXPECT_EQ(copy->Parts, parts);
    EXPECT_TRUE(copy->SavedParts.IsEmpty());
    EXPECT_FALSE(copy->Ctb2List.Get(0)->IsModified());
    EXPECT_EQ(list.CountCtb2(), 2);
    EXPECT_EQ(list.GetAllParts().GetSdecText(), "Main A,Main C");
    EXPECT_EQ(list.ChangeCount, 0);
    list.Add();
    list.Remove(copy);
    list.Delete(0);
    list.Delete(5);
    EXPECT_EQ(list.ChangeCount, 2);
    list.ClearModified();
    EXPECT_EQ(list.ChangeCount, 0);
}

TEST(CasmList, SwapExchangesGroupsAndChangeCounts)
{
    CSEG_LIST loaded, read;
    CSEG* kept = loaded.Add();
    loaded.Add();
    loaded.Delete(1);
    CSEG* first = read.Add();
    CSEG* second = read.Add();
    loaded.Swap(read);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.Get(0), first);
    EXPECT_EQ(loaded.Get(1), second);
    EXPECT_EQ(loaded.ChangeCount, 0);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.Get(0), kept);
    EXPECT_EQ(read.ChangeCount, 1);
}
