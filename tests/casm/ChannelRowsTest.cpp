// The SFF1 and SFF2 channel rows of the frames editor, bound to records of
// a CASM and driven through their controls, menus and dialogs.
#include "CasmTestSupport.h"

#include "../model/CasmTestData.h"
#include "casm/UFSpecialFeatures.h"
#include "casm/UFrCtab.h"
#include "casm/UFrChordMute.h"
#include "casm/UFrCtb2.h"
#include "casm/UFrNoteMute.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "model/Conv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QPixmap>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

using Bytes = std::vector<uint8_t>;

// A Ctab record of n bytes on channel 2: name "Bass", NTT ntt, byte 10 as given.
Bytes CtabBytes(int n, uint8_t ntt, uint8_t readOnly = 0)
{
    Bytes bytes(size_t(n), 0);
    const char name[] = "Bass    ";
    bytes[0] = 2;
    std::copy(name, name + 8, bytes.begin() + 1);
    bytes[9] = 2;
    bytes[10] = readOnly;
    bytes[11] = 0x0F;
    bytes[12] = 0xFF;
    bytes[13] = 0x03;
    std::fill(bytes.begin() + 14, bytes.begin() + 18, 0xFF);
    bytes[21] = ntt;
    bytes[24] = 127;
    // Byte 26 only in a record that has it (the Ctb2 helper starts from 26).
    if (bytes.size() > 26)
        bytes[26] = 0x5A;
    return bytes;
}

// A Ctb2 record of n bytes on channel 9 whose three blocks differ.
Bytes Ctb2Bytes(int n)
{
    Bytes bytes = CtabBytes(26, 0);
    bytes[0] = 9;
    bytes.resize(size_t(n), 0);
    bytes[20] = 48;  // middle range C2..B3
    bytes[21] = 71;
    const uint8_t blocks[3][6] = {{0, 1, 3, 0, 60, 1}, {1, 0x82, 5, 24, 100, 2}, {0, 9, 7, 36, 127, 3}};
    for (int b = 0; b < 3; ++b)
        std::copy(blocks[b], blocks[b] + 6, bytes.begin() + 22 + 6 * b);
    return bytes;
}

Bytes RecordBytes(const Ctab_BASE& record)
{
    return Bytes(record.Bytes(), record.Bytes() + record.Length());
}

class ChannelRowTest : public CasmWindowTest {
protected:
    void SetUp() override
    {
        CasmWindowTest::SetUp();
        panel.resize(1400, 300);
    }
    TFrameCtab* BindCtab(const Bytes& bytes)
    {
        if (!ctabs.GetHeader())
            ctabs.CreateHeader(&panel, &panel);
        return ctabs.Add(&panel, ctabList.Add(bytes.data(), int(bytes.size())));
    }
    TFrameCtb2* BindCtb2(const Bytes& bytes)
    {
        if (!ctb2s.GetHeader())
            ctb2s.CreateHeader(&panel, &panel);
        return ctb2s.Add(&panel, ctb2List.Add(bytes.data(), int(bytes.size())));
    }
    // "Edit ..." of the row's pop-up menu, opened on the child.
    static void EditOn(TChannelRow& row, QWidget* child)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), child->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(child, &event);
        ASSERT_EQ(row.PopupComponent, child->objectName());
        row.PopupMenuEdit->close();
        row.pmEdit->trigger();
    }
    void AnswerText(const QString& text)
    {
        dialogs.Then([text](QDialog& d) {
            static_cast<QInputDialog&>(d).setTextValue(text);
            return 1;
        });
    }
    static bool UndoShown(const TChannelRow& row) { return !row.ImageChanged->isHidden(); }

    TFileScriptedDialogs dialogs;
    QWidget panel;
    Ctab_LIST ctabList;
    Ctb2_LIST ctb2List;
    TFrameCtab_List ctabs;
    TFrameCtb2_List ctb2s;
};

}  // namespace

TEST_F(ChannelRowTest, CnttOverrideSwitchedOnAndOff)
{
    struct Case {
        const char* what;
        uint8_t ntt;        // byte 21
        int loaded;         // override at binding, -1 none
        bool on;
        uint8_t override_;  // afterwards
        uint8_t byte21;     // afterwards
    };
    const Case cases[] = {
        {"on with Bass", kSff1Bass, -1, true, 0x81, kSff1Bass},
        {"on with Chord", kSff1Chord, -1, true, 0x02, kSff1Chord},
        {"off with a loaded bass override", kSff1Chord, 0x85, false, 255, kSff1Bass},
        {"off with a loaded Chord override", kSff1Melody, 0x02, false, 255, NttTable[2]},
        {"on keeps a loaded override", kSff1Melody, 0x05, true, 0x05, kSff1Melody},
    };
    for (const Case& c : cases) {
        TFrameCtab* row = BindCtab(CtabBytes(27, c.ntt));
        if (c.loaded >= 0) {
            Cntt entry;
            entry.Data[0] = 2;
            entry.Data[1] = uint8_t(c.loaded);
            row->LoadCntt(entry);
        }
        row->SetCntt(c.on);
        EXPECT_EQ(row->CnttNtt, c.override_) << c.what;
        EXPECT_EQ(row->Record->GetNTT(), c.byte21) << c.what;
        EXPECT_EQ(row->CheckBoxNTTBass->isHidden(), c.override_ == 255) << c.what;
        if (c.override_ != 255) {
            EXPECT_EQ(row->ComboBoxNTT->count(), 11) << c.what;
            EXPECT_EQ(row->ComboBoxNTT->currentIndex(), c.override_ & 0x0F) << c.what;
            EXPECT_EQ(row->CheckBoxNTTBass->isChecked(), bool(c.override_ & 0x80)) << c.what;
        }
    }
}

TEST_F(ChannelRowTest, AnOverrideAddedAfterLoadingLeavesTheBasicNtt)
{
    TFrameCtab* row = BindCtab(CtabBytes(27, kSff1HarMin));
    row->SetCntt(true);
    EXPECT_EQ(row->CnttNtt, 5);
    EXPECT_TRUE(UndoShown(*row)) << "the override differs from the bound state";
    row->ComboBoxNTT->setCurrentIndex(9);
    row->SetCntt(false);
    EXPECT_EQ(row->Record->GetNTT(), kSff1HarMin);
    EXPECT_FALSE(row->Record->IsModified());
    EXPECT_FALSE(UndoShown(*row));
    EXPECT_EQ(row->ComboBoxNTT->count(), 6);
}

TEST_F(ChannelRowTest, ChangingAnOverridesNttKeepsTheRecordAndUndoBringsItBack)
{
    const Bytes bytes = CtabBytes(27, kSff1Chord);
    TFrameCtab* row = BindCtab(bytes);
    Cntt entry;
    entry.Data[0] = 2;
    entry.Data[1] = 0x83;
    row->LoadCntt(entry);
    EXPECT_FALSE(UndoShown(*row));
    row->ComboBoxNTT->setCurrentIndex(9);
    EXPECT_EQ(row->CnttNtt, 0x89) << "the bass tick stays";
    QTest::mouseClick(row->CheckBoxNTTBass, Qt::LeftButton);
    EXPECT_EQ(row->CnttNtt, 0x09);
    EXPECT_EQ(RecordBytes(*row->Record), bytes);
    EXPECT_TRUE(UndoShown(*row));
    EXPECT_TRUE(ctabs.IsModified());
    QTest::mouseClick(row->ImageChanged, Qt::LeftButton);
    EXPECT_EQ(row->CnttNtt, 0x83);
    EXPECT_EQ(row->ComboBoxNTT->currentIndex(), 3);
    EXPECT_FALSE(UndoShown(*row));
    EXPECT_FALSE(ctabs.IsModified());
}

TEST_F(ChannelRowTest, UndoAfterFourSpecialBytesGivesBackTheRecord)
{
    const Bytes bytes = CtabBytes(27, kSff1Melody);
    TFrameCtab* row = BindCtab(bytes);
    EXPECT_TRUE(row->ShapeExtra->isHidden()) << "one special byte";
    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormSpecialFeatures&>(d);
        form.pmLen->trigger();
        EXPECT_EQ(form.StringGrid1->rowCount(), 5);
        form.StringGrid1->item(4, 1)->setText("C1");
        form.ButtonOKClick();
        return d.result();
    });
    AnswerText("4");
    EditOn(*row, row->EditExtra);
    EXPECT_EQ(row->Record->Length(), 30);
    EXPECT_EQ(row->EditExtra->text(), "5A0000C1");
    EXPECT_FALSE(row->ShapeExtra->isHidden());
    EXPECT_EQ(row->ShapeExtra->grab().toImage().pixelColor(0, 0), QColor(Qt::red)) << "a red line under the bytes";
    EXPECT_TRUE(UndoShown(*row));
    QTest::mouseClick(row->ImageChanged, Qt::LeftButton);
    EXPECT_EQ(RecordBytes(*row->Record), bytes);
    EXPECT_EQ(row->EditExtra->text(), "5A");
    EXPECT_FALSE(UndoShown(*row));
}

TEST_F(ChannelRowTest, ReadOnlyBoxIsTickedForEveryNonZeroFlag)
{
    for (uint8_t flag : {0, 1, 2}) {
        TFrameCtab* row = BindCtab(CtabBytes(27, 0, flag));
        EXPECT_EQ(row->CheckBoxReadOnly->isChecked(), flag != 0) << int(flag);
        EXPECT_FALSE(row->Record->IsModified());
        QTest::mouseClick(row->CheckBoxReadOnly, Qt::LeftButton);
        EXPECT_EQ(row->Record->GetReadOnly(), flag != 0 ? 0 : 1) << int(flag);
        QTest::mouseClick(row->CheckBoxReadOnly, Qt::LeftButton);
        EXPECT_EQ(row->Record->GetReadOnly(), flag != 0 ? 1 : 0) << int(flag);
    }
    // The bulk assignment writes the same, and only to the channel's rows.
    TFrameCtab* row = BindCtab(CtabBytes(27, 0, 2));
    TRowAssignment value;
    value.Flag = true;
    ctabs.Assign(2, TRowAssignment::ReadOnly, value);
    EXPECT_EQ(row->Record->GetReadOnly(), 2) << "already read-only";
    value.Flag = false;
    ctabs.Assign(3, TRowAssignment::ReadOnly, value);
    EXPECT_EQ(row->Record->GetReadOnly(), 2) << "another channel";
    ctabs.Assign(16, TRowAssignment::ReadOnly, value);
    EXPECT_EQ(row->Record->GetReadOnly(), 0);
    value.Flag = true;
    ctabs.Assign(2, TRowAssignment::ReadOnly, value);
    EXPECT_EQ(row->Record->GetReadOnly(), 1);
}

TEST_F(ChannelRowTest, EditActsOnTheChildTheMenuWasOpenedOn)
{
    TFrameCtab* row = BindCtab(CtabBytes(27, 0));
    AnswerText(" C3 ");
    EditOn(*row, row->EditLL);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(row->Record->GetNoteLow(), 60);
    EXPECT_EQ(row->EditLL->text().trimmed(), "C3");
    EXPECT_EQ(row->Record->GetNoteHigh(), 127);
    AnswerText("G8");
    EditOn(*row, row->EditHL);
    EXPECT_EQ(row->Record->GetNoteHigh(), 127) << "the same note writes nothing";
    EXPECT_TRUE(UndoShown(*row));

    dialogs.Then([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "MessageForm");
        EXPECT_TRUE(static_cast<QMessageBox&>(d).text().endsWith(":EditName"));
        return 1;
    });
    // A control without the menu of its own row, should the menu reach it.
    row->PopupMenuOn(row->EditName, QPoint());
    row->PopupMenuEdit->close();
    row->pmEdit->trigger();
    EXPECT_EQ(dialogs.shown.size(), 3u);
}

TEST_F(ChannelRowTest, UndoAfterEditingTheHighRangeRestoresTheWholeRecord)
{
    const Bytes bytes = Ctb2Bytes(47);
    TFrameCtb2* row = BindCtb2(bytes);
    EXPECT_EQ(row->Range, TFrameCtb2::MiddleRange);
    EXPECT_FALSE(row->EditLowestMiddleNote->isHidden());
    ctb2s.SetRange(TFrameCtb2::HighRange);
    EXPECT_TRUE(row->EditLowestMiddleNote->isHidden());
    EXPECT_EQ(row->ComboBoxNotesNTT->currentIndex(), 9);
    row->ComboBoxNotesHK->setCurrentIndex(11);
    row->ComboBoxNotesRTR->setCurrentIndex(5);
    row->ComboBoxNotesNTR->setCurrentIndex(2);  // Guitar: NTT 9 has no name there
    EXPECT_EQ(row->Record->GetHighRange().GetNTT(), 0);
    AnswerText("C#1");
    EditOn(*row, row->EditNotesLL);
    EXPECT_EQ(row->Record->GetHighRange().GetNoteLow(), 37);
    EXPECT_EQ(RecordBytes(*row->Record).size(), bytes.size());
    ctb2s.SetRange(TFrameCtb2::MiddleRange);
    AnswerText("D2");
    EditOn(*row, row->EditLowestMiddleNote);
    EXPECT_EQ(row->Record->GetMidLow(), 50);
    ctb2s.SetRange(TFrameCtb2::HighRange);
    EXPECT_TRUE(UndoShown(*row));

    QTest::mouseClick(row->ImageChanged, Qt::LeftButton);
    EXPECT_EQ(RecordBytes(*row->Record), bytes);
    EXPECT_FALSE(UndoShown(*row));
    EXPECT_EQ(row->Range, TFrameCtb2::HighRange);
    EXPECT_EQ(row->ComboBoxNotesHK->currentIndex(), 7);
    EXPECT_EQ(row->ComboBoxNotesNTT->currentIndex(), 9);
    EXPECT_EQ(row->EditNotesLL->text().trimmed(), "C1");
}

TEST_F(ChannelRowTest, GuitarRuleResetsAnNttWithoutNameKeepingTheBass)
{
    Bytes bytes = Ctb2Bytes(47);
    bytes[29] = 0x89;  // middle block: Transp, Dorian with bass
    TFrameCtb2* row = BindCtb2(bytes);
    EXPECT_EQ(row->ComboBoxNotesNTT->currentIndex(), 9);
    row->ComboBoxNotesNTR->setCurrentIndex(2);
    EXPECT_EQ(row->Record->GetByte(28), 2);
    EXPECT_EQ(row->Record->GetByte(29), 0x80);
    EXPECT_EQ(row->ComboBoxNotesNTT->count(), 3);
    EXPECT_EQ(row->ComboBoxNotesNTT->currentText(), "All-Purpose");
    row->ComboBoxNotesNTR->setCurrentIndex(0);
    EXPECT_EQ(row->Record->GetByte(29), 0x80);
    EXPECT_EQ(row->ComboBoxNotesNTT->currentText(), "Bypass");
}

TEST_F(ChannelRowTest, ShowingAGuitarBlockWithoutNttNameWritesNothing)
{
    Bytes bytes = Ctb2Bytes(47);
    bytes[28] = 2;     // middle block: Guitar
    bytes[29] = 0x85;  // NTT 5 with bass
    TFrameCtb2* row = BindCtb2(bytes);
    EXPECT_EQ(row->ComboBoxNotesNTT->currentText(), "All-Purpose");
    EXPECT_TRUE(row->CheckBoxNotesNTTBass->isChecked());
    ctb2s.SetRange(3);
    ctb2s.SetRange(3);
    ctb2s.SetRange(3);
    EXPECT_EQ(RecordBytes(*row->Record), bytes);
    EXPECT_FALSE(row->Record->IsModified());
    EXPECT_FALSE(UndoShown(*row));
    // A change the user makes to the block writes it as shown.
    row->ComboBoxNotesNTT->setCurrentIndex(1);
    EXPECT_EQ(row->Record->GetByte(29), 0x81);
}

TEST_F(ChannelRowTest, RangeSectionCyclesTheRangesAndOtherSectionsDoNothing)
{
    BindCtb2(Ctb2Bytes(47));
    Bytes second = Ctb2Bytes(40);
    second[0] = 10;
    BindCtb2(second);
    std::vector<Qt::KeyboardModifiers> calls;
    ctb2s.SetRangeCallback([&](TFrameCseg* frame, int range, Qt::KeyboardModifiers modifiers) {
        EXPECT_EQ(frame, nullptr) << "the panel is no section frame";
        EXPECT_EQ(range, 3);
        calls.push_back(modifiers);
        if (!(modifiers & Qt::ControlModifier))
            ctb2s.SetRange(range);
    });
    panel.show();
    TFrameCtb2Header& header = *ctb2s.GetHeader();
    header.resize(1400, header.height());
    header.HeaderControl1->resize(1400, header.height());
    auto click = [&](int section, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const int x = header.HeaderControl1->sectionViewportPosition(section) + 5;
        QTest::mouseClick(header.HeaderControl1->viewport(), Qt::LeftButton, modifiers, QPoint(x, 8));
    };
    const int expected[] = {2, 0, 1};
    for (int range : expected) {
        click(TFrameCtb2Header::RangeSection);
        EXPECT_EQ(ctb2s.GetRange(), range);
        EXPECT_EQ(ctb2s.Get(1)->Range, range);
        EXPECT_EQ(header.SectionText(TFrameCtb2Header::RangeSection), RangeSectionText(range));
    }
    for (int section = 0; section < TFrameCtb2Header::RangeSection; ++section)
        click(section);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(ctb2s.GetRange(), 1);
    click(TFrameCtb2Header::RangeSection, Qt::ControlModifier);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_TRUE(calls.back() & Qt::ControlModifier);
    EXPECT_EQ(ctb2s.GetRange(), 1) << "Ctrl is the owner's to handle";
}

TEST_F(ChannelRowTest, EveryRecordOfEveryStyleStaysByteIdentical)
{
    REQUIRE_STYLES();
    for (const auto& path : testpaths::styleFiles()) {
        casmtest::Bytes casm, rest;
        ASSERT_TRUE(casmtest::SplitStyle(testpaths::readFile(path), casm, rest)) << path;
        CSEG_LIST list;
        ASSERT_EQ(ReadCasm(casm.data(), casm.size(), list).Result, CasmLoadResult::Ok) << path;
        for (int g = 0; g < list.Count(); ++g) {
            CSEG& group = *list.Get(g);
            QWidget groupPanel;
            TFrameCtab_List rows1;
            TFrameCtb2_List rows2;
            rows1.CreateHeader(&groupPanel, &groupPanel);
            rows2.CreateHeader(&groupPanel, &groupPanel);
            for (int i = 0; i < group.Ctb2List.Count(); ++i)
                rows2.Add(&groupPanel, group.Ctb2List.Get(i));
            for (int i = 0; i < group.CtabList.Count(); ++i) {
                TFrameCtab* row = rows1.Add(&groupPanel, group.CtabList.Get(i));
                if (const Cntt* entry = group.CnttList.FindChannel(row->GetSrcChannel()))
                    row->LoadCntt(*entry);
            }
            for (int step = 0; step < 3; ++step)
                rows2.SetRange(3);
            EXPECT_FALSE(rows1.IsModified()) << path << " group " << g;
            EXPECT_FALSE(rows2.IsModified()) << path << " group " << g;
            for (int i = 0; i < rows1.Count(); ++i)
                EXPECT_FALSE(UndoShown(*rows1.Get(i))) << path;
            for (int i = 0; i < rows2.Count(); ++i)
                EXPECT_FALSE(UndoShown(*rows2.Get(i))) << path;
        }
        EXPECT_EQ(list.ToBytes(), casm) << path;
    }
}

TEST_F(ChannelRowTest, RowsAndHeadersAreNamedFromTheirKindsCounter)
{
    TFrameCtab* first = BindCtab(CtabBytes(27, 0));
    TFrameCtab* second = ctabs.Add(&panel, ctabList.Add(CtabBytes(28, 0).data(), 28));
    const int n = first->objectName().mid(6).toInt();
    EXPECT_TRUE(first->objectName().startsWith("FrCtab"));
    EXPECT_EQ(second->objectName(), QString("FrCtab%1").arg(n + 1));
    EXPECT_TRUE(ctabs.GetHeader()->objectName().startsWith("FrCtabHeader"));
    EXPECT_FALSE(second->ShapeExtra->isHidden());
    EXPECT_TRUE(ctabs.DeleteChannel(2));
    EXPECT_EQ(ctabs.Count(), 1);
    EXPECT_FALSE(ctabs.DeleteChannel(5));
}

TEST_F(ChannelRowTest, NamesAreReadAndWrittenAsTheTableEditorDoes)
{
    for (const TNameCase& c : NameCases()) {
        SCOPED_TRACE(c.typed.toStdString());
        // Typed into a row's name entry.
        TFrameCtab* typed = BindCtab(CtabBytes(27, 0));
        TypeInto(*typed->EditName, c.typed);
        EXPECT_EQ(typed->Record->NameBytes(), c.bytes);
        // The same bytes, as the table editor stores them, read by a row.
        Bytes bytes = CtabBytes(27, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + 1);
        TFrameCtab* read = BindCtab(bytes);
        EXPECT_EQ(read->EditName->text(), c.shown);
        EXPECT_FALSE(read->Record->IsModified()) << "showing a name writes nothing";
    }
}

TEST_F(ChannelRowTest, AssignmentWritesEveryKindAndShowsIt)
{
    TFrameCtab* ctab = BindCtab(CtabBytes(27, 0));
    TFrameCtb2* ctb2 = BindCtb2(Ctb2Bytes(47));
    TRowAssignment value;
    value.Text = "Pad";
    value.Chords.Bytes[4] = 0xFE;
    value.Mask = 0x0F0F;
    value.Value = 7;
    value.Flag = true;
    for (TChannelRow* row : {static_cast<TChannelRow*>(ctab), static_cast<TChannelRow*>(ctb2)}) {
        for (int kind = TRowAssignment::Name; kind <= TRowAssignment::AutoStart; ++kind)
            row->Assign(16, kind, value);
        const Ctab_BASE& record = row == ctab ? static_cast<const Ctab_BASE&>(*ctab->Record) : *ctb2->Record;
        EXPECT_EQ(record.GetName(), "Pad     ");
        EXPECT_TRUE(record.GetChordMute().Equals(value.Chords));
        EXPECT_TRUE(row->FrameChordMute->ChordMute.Equals(value.Chords));
        EXPECT_EQ(record.GetNoteMute(), 0x0F0F);
        EXPECT_EQ(row->FrameNoteMute->NoteMute, 0x0F0F);
        EXPECT_EQ(record.GetDstChannel(), 7);
        EXPECT_EQ(row->ComboBoxDstChan->currentIndex(), 7);
        EXPECT_EQ(record.GetChordRoot(), 7);
        EXPECT_EQ(record.GetChordType(), 7);
        EXPECT_EQ(row->ComboBoxChordType->currentIndex(), 7);
        EXPECT_TRUE(record.GetAutoStart());
        EXPECT_TRUE(row->CheckBoxAutoStart->isChecked());
        EXPECT_TRUE(UndoShown(*row));
    }
}
