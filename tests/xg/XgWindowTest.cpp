/*
 * Tests of the XG effect window and its effect frame, driven by clicks, keys and direct calls
 * against the test reverb model, an owner holding an event list, and window settings that record
 * error boxes. The fixture builds the reverb in the global XG data, opens the form with the test
 * owner, and keeps the active frame; each test then chooses types, inserts or removes MIDI events,
 * exports the definition or checks the layout. The reading fixture puts a fake MIDI backend and a
 * test-driven tick count in place before the form exists, so reads can be answered byte by byte
 * and timed out on demand. Tests that install a modifier query rely on TearDown to remove it.
 */
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "XgTestSupport.h"
#include "services/FakeMidiBackend.h"
#include "services/MidiBackend.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "ui/Keyboard.h"
#include "xg/UFXg.h"
#include "xg/UFrEffect.h"
#include "xg/UFrParam.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Bytes = std::vector<uint8_t>;

class XgWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lookup is installed before the reverb is built and before the form is created.
        InstallXgLookup();
        reverb_ = BuildTestReverb();
        form_ = new TFormXg(&owner_);
        // The test deletes the form itself in TearDown, so a close must not delete it as well.
        form_->setAttribute(Qt::WA_DeleteOnClose, false);
        form_->CreateEffectPages();
        form_->show();
        // The frame is taken only after CreateEffectPages and show, and every test uses it.
        frame_ = form_->ActiveFrame();
        ASSERT_NE(frame_, nullptr);
    }
    void TearDown() override
    {
        // Tests install their own modifier query; clearing it keeps one test's Ctrl state out of
        // the next.
        SetModifierQuery(nullptr);
        delete form_;
        // Clears the global model that BuildTestReverb filled, after the form that points into it
        // is gone.
        XgData.Close();
    }
    void ChooseType(int index)
    {
        // Setting the row alone is not enough: the click handler is what applies the type to the
        // knobs and the model.
        frame_->ListBoxTypeNames->setCurrentRow(index);
        frame_->ListBoxTypeNamesClick();
    }

    // The form's owner. It is built before SetUp, and the form that uses it is deleted in
    // TearDown.
    TTestXgOwner owner_;
    XGEFFECT* reverb_ = nullptr;
    TFormXg* form_ = nullptr;
    TFrameEffect* frame_ = nullptr;
    // Registers itself as the window settings for the fixture's life, so every error box the form
    // raises lands in errors.
    TRecordingSettings settings_;
};

TEST_F(XgWindow, InsertWithGreyKnobsAndCtrlUpInsertsTheTypeChangeAlone)
{
    // Chooses Hall 1, whose value 0x0100 becomes the data bytes 01 00 after the address 02 01 00.
    ChooseType(1);
    // Device index 3 shows up as the 0x13 in the second byte of the body; index 0 gives 0x10.
    form_->ComboBoxDevice->setCurrentIndex(3);
    // No knob was touched, so none is marked. With Ctrl up only marked knobs go in, which leaves
    // the type change alone.
    SetModifierQuery([] { return Qt::NoModifier; });
    QTest::mouseClick(form_->ButtonInsertMidi, Qt::LeftButton);
    ASSERT_EQ(owner_.List.Count(), 1);
    EXPECT_EQ(BodyOf(*owner_.List.Get(0)), (Bytes{0x43, 0x13, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7}));
    EXPECT_EQ(reverb_->CurrentType, reverb_->GetType(1));
}

// Rows go in one after another at Current, which then moves down, so they all land between the old
// rows 0 and 1. The values are the defaults: 64 gives 0x40, and Diffusion's 100 as MSB and LSB
// gives 00 64.
TEST_F(XgWindow, InsertWithCtrlDownPutsEveryParameterBeforeTheOldRow)
{
    // Two events stand in the list; row 1 is current.
    const uint8_t first[] = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
    const uint8_t second[] = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    owner_.List.InsertSysEx(first, sizeof first, 0);
    owner_.List.InsertSysEx(second, sizeof second, 1);
    owner_.Current = 1;
    ChooseType(1);
    SetModifierQuery([] { return Qt::ControlModifier; });
    QTest::mouseClick(form_->ButtonInsertMidi, Qt::LeftButton);
    const std::vector<Bytes> expected = {
        {0x7E, 0x7F, 0x09, 0x01, 0xF7},
        {0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7},
        {0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x40, 0xF7},
        {0x43, 0x10, 0x4C, 0x02, 0x01, 0x03, 0x00, 0x64, 0xF7},
        {0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x40, 0xF7},
        {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7},
    };
    ASSERT_EQ(owner_.List.Count(), int(expected.size()));
    for (int i = 0; i < owner_.List.Count(); ++i)
        EXPECT_EQ(BodyOf(*owner_.List.Get(i)), expected[size_t(i)]) << "row " << i;

    // Remove deletes this block's events and leaves the two rows that were there before.
    QTest::mouseClick(form_->ButtonRemoveMidi, Qt::LeftButton);
    ASSERT_EQ(owner_.List.Count(), 2);
    EXPECT_EQ(BodyOf(*owner_.List.Get(0)), expected[0]);
    EXPECT_EQ(BodyOf(*owner_.List.Get(1)), expected[5]);
}

TEST_F(XgWindow, OnlyMarkedKnobsGoInWithCtrlUpAndNoTypeInsertsNothing)
{
    const uint8_t old[] = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
    owner_.List.InsertSysEx(old, sizeof old, 0);
    // The click handler is called directly, without a modifier query, while no type is chosen.
    form_->ButtonInsertMidiClick();  // no type chosen
    EXPECT_EQ(owner_.List.Count(), 1);
    ChooseType(1);
    SetModifierQuery([] { return Qt::NoModifier; });
    // Knob 1 is Diffusion. Moving it marks it, and 300 splits into the 7-bit bytes 02 (300 / 128)
    // and 2C (300 % 128 = 44). The type change goes in at row 0 and this event at row 1, ahead of
    // the old row.
    frame_->Knobs.Get(1)->TrackBar1->setValue(300);
    form_->ButtonInsertMidiClick();
    ASSERT_EQ(owner_.List.Count(), 3);
    EXPECT_EQ(BodyOf(*owner_.List.Get(1)), (Bytes{0x43, 0x10, 0x4C, 0x02, 0x01, 0x03, 0x02, 0x2C, 0xF7}));
}

TEST_F(XgWindow, TypeSelectionResetsValuesAndCommonParametersNeedTypeParameters)
{
    ChooseType(1);
    // Three knobs and three rows: the two of Hall 1 plus the common Return.
    EXPECT_EQ(frame_->Knobs.Count(), 3);
    EXPECT_EQ(frame_->RowCount(), 3);
    EXPECT_EQ(form_->StatusText(2), "Type index: 1");
    frame_->Knobs.Get(0)->TrackBar1->setValue(5);
    // Choosing the same type again resets the touched Reverb Time from 5 back to its default 64.
    ChooseType(1);
    EXPECT_EQ(reverb_->GetTypeParam(1, 0)->Value, 64);
    ChooseType(0);
    // No Effect has no parameters, so the common parameter gets no knob either.
    EXPECT_EQ(frame_->Knobs.Count(), 0);
    EXPECT_EQ(frame_->RowCount(), 0);
}

TEST_F(XgWindow, ValueComboOnlyForRangesUpTo128)
{
    // A range of 0..128 fills the combo with 129 entries, one for each value.
    ChooseType(2);  // "Room Size" 0..128
    frame_->ListView1->setCurrentItem(frame_->ListView1->topLevelItem(0));
    EXPECT_EQ(frame_->ComboBox1->count(), 129);
    EXPECT_FALSE(frame_->ComboBox1->isHidden());
    // With 130 values the range goes past the limit and the combo must hide.
    reverb_->GetTypeParam(2, 0)->Max = 129;
    // Clearing the selection first lets the same row be selected anew, so the combo is built again
    // from the changed Max.
    frame_->ListView1->clearSelection();
    frame_->ListView1->setCurrentItem(frame_->ListView1->topLevelItem(0));
    EXPECT_TRUE(frame_->ComboBox1->isHidden());
}

TEST_F(XgWindow, ShowingTheTableTwiceKeepsOneHint)
{
    ChooseType(1);
    // Showing the table, going back to the knobs and showing it again must not add the hint to the
    // label twice.
    frame_->PageControl1->setCurrentWidget(frame_->TabSheetTable);
    frame_->PageControl1->setCurrentWidget(frame_->ControlPanelScroll);
    frame_->PageControl1->setCurrentWidget(frame_->TabSheetTable);
    EXPECT_EQ(frame_->LabelTypeParameters->text(), "Parameters: Hall 1 (concert hall)");
    EXPECT_EQ(frame_->RowCount(), 3);
}

TEST_F(XgWindow, ParameterEventsShowOnTheKnobs)
{
    // Events from outside select the type, move the matching knob and mark it, as the recorded
    // events would.
    form_->ShowEffectEvent(reverb_, reverb_->GetType(1));
    EXPECT_EQ(frame_->TypeIndex(), 1);
    form_->ShowParamEvent(reverb_->GetTypeParam(1, 0), 90);
    EXPECT_EQ(frame_->Knobs.Get(0)->TrackBar1->value(), 90);
    EXPECT_TRUE(frame_->Knobs.IsParamMarked(reverb_->GetTypeParam(1, 0)));
}

// Answers the save dialog with a path of the test's choice.
class TSaveAnswer : public TScriptedDialogs {
public:
    // Keeps the name the export proposed and answers with the test's path in its place.
    bool SaveFile(QWidget*, TFileDialogRequest& request) override
    {
        proposed = request.FileName;
        request.FileName = QString::fromStdString(path);
        return true;
    }
    std::string path;
    QString proposed;
};

TEST_F(XgWindow, ExportWritesTheDefinitionAndReportsAFailedWrite)
{
    testpaths::TempDir folder;
    reverb_->FilePath = "/somewhere/xgreverb.ini";
    TSaveAnswer dialogs;
    dialogs.path = (folder / "copy.ini").string();
    frame_->pmExportEffectClick();
    // Only the file name of the effect's path is offered, without its folder.
    EXPECT_EQ(dialogs.proposed, "xgreverb.ini");
    XGEFFECT reread;
    ASSERT_TRUE(reread.LoadFromFile(dialogs.path));
    EXPECT_EQ(reread.Types.Count(), 3);
    // Exporting to a copy leaves the effect's own path as it was.
    EXPECT_EQ(reverb_->FilePath, "/somewhere/xgreverb.ini");
    EXPECT_TRUE(settings_.errors.empty());

    // A folder that does not exist makes the write fail. The one error must name the path it
    // tried.
    dialogs.path = (folder / "missing" / "copy.ini").string();
    frame_->pmExportEffectClick();
    ASSERT_EQ(settings_.errors.size(), 1u);
    EXPECT_NE(settings_.errors[0].find("missing/copy.ini"), std::string::npos) << settings_.errors[0];
}

TEST_F(XgWindow, KnobHintsFollowTheWindowsHintSwitch)
{
    ChooseType(1);
    EXPECT_EQ(frame_->Knobs.Get(0)->toolTip().toStdString(),
              "Reverb Time\n64\nMin: 0\nMax: 127\nDefault: 64");
    // Turning hints off takes effect on knobs built later, hence the type is chosen again.
    form_->ShowHint = false;
    ChooseType(1);
    EXPECT_TRUE(frame_->Knobs.Get(0)->toolTip().isEmpty());
}

// The type list clicked with a mouse button at a type's name.
void ClickType(TFrameEffect& frame, int row, Qt::MouseButton button)
{
    // Clicks the centre of the row's rectangle in the viewport, as a user would, rather than
    // setting the row in code.
    QListWidget* list = frame.ListBoxTypeNames;
    QTest::mouseClick(list->viewport(), button, {}, list->visualItemRect(list->item(row)).center());
}

TEST_F(XgWindow, WhatInsertSendsIsTheTypeShownWhateverChangedTheTypeList)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    SetModifierQuery([] { return Qt::NoModifier; });
    // Inserts into an emptied list at row 0 and returns the label shown together with the first
    // body inserted, or empty bytes if nothing went in.
    const auto shownAndInserted = [this] {
        owner_.List.Clear();
        owner_.Current = 0;
        QTest::mouseClick(form_->ButtonInsertMidi, Qt::LeftButton);
        const std::string shown = frame_->LabelTypeParameters->text().toStdString();
        const Bytes inserted = owner_.List.Count() > 0 ? BodyOf(*owner_.List.Get(0)) : Bytes{};
        return std::make_pair(shown, inserted);
    };
    const Bytes hall = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7};
    const Bytes room = {0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x02, 0x00, 0xF7};

    ClickType(*frame_, 1, Qt::LeftButton);
    EXPECT_EQ(shownAndInserted(), std::make_pair(std::string("Parameters: Hall 1 (concert hall)"), hall));

    // The right button opens the type list's menu over Room 1; Escape
    // leaves it. Room 1 is what the list, the knobs and Insert then show.
    ClickType(*frame_, 2, Qt::RightButton);
    // The menu may not be open on every platform; Escape is sent only when a popup is active.
    if (QWidget* menu = QApplication::activePopupWidget())
        QTest::keyClick(menu, Qt::Key_Escape);
    // Two knobs: Room Size plus the common parameter.
    EXPECT_EQ(frame_->Knobs.Count(), 2);
    EXPECT_EQ(shownAndInserted(), std::make_pair(std::string("Parameters: Room 1"), room));

    // The keys move the selection too.
    QTest::keyClick(frame_->ListBoxTypeNames, Qt::Key_Up);
    EXPECT_EQ(shownAndInserted(), std::make_pair(std::string("Parameters: Hall 1 (concert hall)"), hall));
    EXPECT_EQ(frame_->Knobs.Count(), 3);
}

// A click on another type builds its knobs once: the knobs built as the
// selection changed are the ones shown after the click.
TEST_F(XgWindow, AClickOnATypeBuildsItsKnobsOnce)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    // A QPointer turns null if the knob built on the selection change is deleted, for instance by
    // a second build after the click.
    QPointer<TFrameParam> built;
    const auto connection = QObject::connect(frame_->ListBoxTypeNames, &QListWidget::itemSelectionChanged,
                                             [this, &built] { built = frame_->Knobs.Get(0); });
    // Rows 1, 2 and 1 change the selection on every click, so each click fires the signal once.
    for (int row : {1, 2, 1}) {
        built = nullptr;
        ClickType(*frame_, row, Qt::LeftButton);
        ASSERT_TRUE(built) << row;
        EXPECT_EQ(frame_->Knobs.Get(0), built.data()) << row;
        EXPECT_EQ(frame_->LabelTypeParameters->text().toStdString(),
                  row == 1 ? "Parameters: Hall 1 (concert hall)" : "Parameters: Room 1");
    }
    QObject::disconnect(connection);
}

TEST_F(XgWindow, EveryKnobAndLampCanBeScrolledIntoViewAndAResizeLaysThemOutAgain)
{
    // Sixteen parameters, as the insertion effects have, and the common one.
    XGEFFECT_TYPE* many = reverb_->Types.Add();
    // A fourth type, at row 3, with sixteen parameters at 02 01 20 to 02 01 2F.
    many->Name = "Many";
    many->Value = 0x0300;
    for (int i = 0; i < 16; ++i)
        AddTestParam(many->Params, uint8_t(0x20 + i), "Parameter", 0, 127, 64);
    // The type list is rebuilt from the model so that the added type appears in it.
    frame_->ReloadEffect(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    ClickType(*frame_, 3, Qt::LeftButton);
    // Sixteen type parameters plus the common one make 17 knobs.
    ASSERT_EQ(frame_->Knobs.Count(), 17);

    QScrollArea* page = frame_->ControlPanelScroll;
    ASSERT_EQ(frame_->PageControl1->currentWidget(), page);
    const QRect seen = page->viewport()->rect();
    ASSERT_GT(seen.height(), 12) << "the page shows at least a lamp's height";
    for (int i = 0; i < frame_->Knobs.Count(); ++i) {
        TFrameParam* knob = frame_->Knobs.Get(i);
        for (QWidget* part : {static_cast<QWidget*>(knob->TrackBar1), static_cast<QWidget*>(knob->Led1)}) {
            // Zero margins scroll just far enough; the centre of the slider or lamp must then lie
            // inside the visible area.
            page->ensureWidgetVisible(part, 0, 0);
            const QRect at(part->mapTo(page->viewport(), QPoint(0, 0)), part->size());
            EXPECT_TRUE(seen.contains(at.center())) << "knob " << i;
        }
    }
    // The lamp of the last knob takes a click once scrolled to.
    TFrameParam* last = frame_->Knobs.Get(16);
    page->ensureWidgetVisible(last->Led1, 0, 0);
    // A click on the lamp marks the parameter, the same as moving its knob does.
    QTest::mouseClick(last->Led1, Qt::LeftButton);
    EXPECT_TRUE(frame_->Knobs.IsParamMarked(last->Param));

    // The knobs go into as many columns as the page's width holds.
    const auto columns = [this] {
        // Counts the knobs that sit on the same line as the first one, which is the width of a
        // row.
        const int y = frame_->Knobs.Get(0)->y();
        int count = 0;
        for (int i = 0; i < frame_->Knobs.Count(); ++i)
            count += frame_->Knobs.Get(i)->y() == y ? 1 : 0;
        return count;
    };
    const int knobWidth = frame_->Knobs.Get(0)->width();
    // The window's own size comes last, so it ends as it opened. For example, a viewport 1000 wide
    // with knobs 180 wide gives 5 columns, and a viewport narrower than one knob still gives 1.
    for (const QSize size : {QSize(1500, 980), QSize(500, 560), form_->size()}) {
        form_->resize(size);
        QCoreApplication::processEvents();
        const int width = page->viewport()->width();
        EXPECT_EQ(columns(), std::max(1, width / knobWidth)) << size.width() << " x " << size.height();
    }
}

// The window opens tall enough for one whole row of knobs, each with its
// slider and lamp, where the screen allows; the type list above keeps its
// smallest height at least.
TEST_F(XgWindow, OpensShowingOneWholeRowOfKnobsWithTheirLamps)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
    // Runs the queued show, layout and resize events before the sizes are measured.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ChooseType(1);
    QCoreApplication::processEvents();
    ASSERT_GT(frame_->Knobs.Count(), 0);
    QScrollArea* page = frame_->ControlPanelScroll;
    ASSERT_EQ(frame_->PageControl1->currentWidget(), page);
    const QRect seen = page->viewport()->rect();
    for (int i = 0; i < frame_->Knobs.Count(); ++i) {
        TFrameParam* knob = frame_->Knobs.Get(i);
        // Knobs are laid out row by row, so the first one below the first row ends the check.
        if (knob->y() != frame_->Knobs.Get(0)->y())
            break;  // the first row only
        for (QWidget* part : {static_cast<QWidget*>(knob), static_cast<QWidget*>(knob->TrackBar1),
                              static_cast<QWidget*>(knob->Led1)}) {
            const QRect at(part->mapTo(page->viewport(), QPoint(0, 0)), part->size());
            // A rectangle one pixel wide at the viewport's left edge tests only the vertical span;
            // where the part sits across the page does not matter here.
            EXPECT_TRUE(seen.contains(QRect(QPoint(seen.left(), at.top()), QSize(1, at.height()))))
                << "knob " << i << " " << part->metaObject()->className() << ": rows " << at.top() << " to "
                << at.bottom() << " of " << seen.height();
        }
    }
    EXPECT_GE(frame_->ListBoxTypeNames->height(), 40);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole window, frame included, must fit the screen's available area.
    EXPECT_TRUE(area.contains(form_->frameGeometry()));
}

TEST_F(XgWindow, CommandsOfTheEffectDefinitionEditorAreEnabled)
{
    EXPECT_TRUE(form_->mCreateEffect->isEnabled());
    EXPECT_TRUE(frame_->pmEffectEdit->isEnabled());
    EXPECT_TRUE(form_->mEffManager->isEnabled());
}

// Reading back on the in-process MIDI system: the answers are handed in
// by the test.
class XgWindowRead : public XgWindow {
protected:
    void SetUp() override
    {
        // The fake goes in before the base SetUp, so the form opens its ports on it.
        auto fake = std::make_unique<FakeMidiBackend>();
        fake_ = fake.get();
        SetMidiBackend(std::move(fake));
        MidiIn.SetDevice(0);
        MidiOut.SetDevice(0);
        // The reader takes its time from now_, which only PassTimeLimit moves.
        SetTickCountSource([this] { return now_; });
        XgWindow::SetUp();
    }
    void TearDown() override
    {
        // The form goes before the backend and the tick source it uses.
        XgWindow::TearDown();
        SetTickCountSource(nullptr);
        SetMidiBackend(nullptr);
    }
    void Answer(const Bytes& bytes)
    {
        ASSERT_TRUE(fake_->Deliver(bytes));
        // One timer step handles the delivered bytes.
        form_->Reader.TimerStep();
    }
    void PassTimeLimit()
    {
        // Moves the clock 2000 ticks so the request now waiting counts as unanswered, and steps
        // once.
        now_ += 2000;
        form_->Reader.TimerStep();
    }
    QString DeviceCell(int row) const { return frame_->ListView1->topLevelItem(row)->text(TFrameEffect::colDevice); }

    FakeMidiBackend* fake_ = nullptr;
    uint32_t now_ = 5000;
};

TEST_F(XgWindowRead, ReadingSelectsTheInstrumentsTypeAndFillsTheDeviceColumn)
{
    ChooseType(2);
    form_->ReadEffect(frame_);
    // A request, 0x30 for device 0, for the type at 02 01 00 goes out first.
    EXPECT_EQ(fake_->Sent().back(), (Bytes{0xF0, 0x43, 0x30, 0x4C, 0x02, 0x01, 0x00, 0xF7}));
    // The instrument's Hall 1 overrides the Room 1 chosen before, and the reading goes on with
    // Hall 1's parameters.
    Answer({0xF0, 0x43, 0x15, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7});  // Hall 1, device 5
    EXPECT_EQ(frame_->TypeIndex(), 1);
    Answer({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x40, 0xF7});
    PassTimeLimit();  // "Diffusion" stays unanswered
    Answer({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x20, 0xF7});
    EXPECT_FALSE(form_->Reader.Reading());
    EXPECT_FALSE(fake_->InputOpen());
    // Reverb Time's cell shows the text of the 64 read back. The unanswered Diffusion shows "-",
    // and Return shows 0x20 as (32).
    EXPECT_EQ(DeviceCell(0), QString::fromStdString(reverb_->GetTypeParam(1, 0)->ValueText(64)));
    EXPECT_EQ(DeviceCell(1), "-");
    EXPECT_TRUE(DeviceCell(2).endsWith(" (32)")) << DeviceCell(2).toStdString();
    EXPECT_TRUE(settings_.errors.empty());
}

TEST_F(XgWindowRead, ANineByteTypeAnswerIsIgnoredAndTheReadEndsWithAnError)
{
    form_->ReadEffect(frame_);
    // A type needs two data bytes; this answer has one, so it does not count and the read stays
    // waiting.
    Answer({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0xF7});
    EXPECT_TRUE(form_->Reader.Reading());
    PassTimeLimit();
    EXPECT_FALSE(form_->Reader.Reading());
    EXPECT_EQ(settings_.errors, (std::vector<std::string>{"Error: Unable read XG Device ..."}));
}

TEST_F(XgWindowRead, ATypeTheEffectLacksLeavesNoneSelected)
{
    ChooseType(1);
    form_->ReadEffect(frame_);
    // 7F 7F matches none of the reverb's types. The read ends with no type selected and no error.
    Answer({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x7F, 0x7F, 0xF7});
    EXPECT_EQ(frame_->TypeIndex(), -1);
    EXPECT_FALSE(form_->Reader.Reading());
    EXPECT_TRUE(settings_.errors.empty());
}

// A value the parameter's range lacks, as an event of the style may carry
// it, goes to the instrument and into the MIDI data as the nearest value
// of the range.
TEST_F(XgWindowRead, AValueOutsideTheRangeGoesOutAsTheNearestOneInIt)
{
    // Reverb Time's range narrows to 10..52, so 127 goes out as 52 (0x34).
    TYPE_PARAM* time = reverb_->GetTypeParam(1, 0);  // 02 01 02, 0..127
    time->Min = 10;
    time->Max = 52;
    TYPE_PARAM* diffusion = reverb_->GetTypeParam(1, 1);  // 02 01 03, two data bytes
    // 5000 goes out as Max 1000, split into 07 (1000 / 128) and 68 (1000 % 128 = 104).
    diffusion->Max = 1000;
    form_->ShowEffectEvent(reverb_, reverb_->GetType(1));
    form_->ShowParamEvent(time, 127);
    form_->ShowParamEvent(diffusion, 5000);
    reverb_->CommonParams.Get(0)->Value = 3;  // "Return" 0..127: sent as it is
    frame_->pmWriteParamstoPSRClick();
    const std::vector<Bytes> all = fake_->Sent();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(std::vector<Bytes>(all.end() - 3, all.end()), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x34, 0xF7},
                                        {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x03, 0x07, 0x68, 0xF7},
                                        {0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x03, 0xF7}}));

    // Below Min, 2 goes in as 10 (0x0A).
    time->Value = 2;
    SetModifierQuery([] { return Qt::ControlModifier; });
    QTest::mouseClick(form_->ButtonInsertMidi, Qt::LeftButton);
    std::vector<Bytes> inserted;
    for (int i = 0; i < owner_.List.Count(); ++i)
        inserted.push_back(BodyOf(*owner_.List.Get(i)));
    // Sorting makes the check independent of the order in which the events go in.
    std::sort(inserted.begin(), inserted.end());
    EXPECT_EQ(inserted, (std::vector<Bytes>{{0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7},
                                            {0x43, 0x10, 0x4C, 0x02, 0x01, 0x02, 0x0A, 0xF7},
                                            {0x43, 0x10, 0x4C, 0x02, 0x01, 0x03, 0x07, 0x68, 0xF7},
                                            {0x43, 0x10, 0x4C, 0x02, 0x01, 0x0C, 0x03, 0xF7}}));
}

TEST_F(XgWindowRead, AFailingOutputIsReportedAndNothingIsRead)
{
    // The fake's output fails to open, so the read stops before a request goes out and one error
    // names the device.
    fake_->SetOpenResult(1);
    form_->ReadEffect(frame_);
    EXPECT_FALSE(form_->Reader.Reading());
    EXPECT_EQ(settings_.errors, (std::vector<std::string>{"Error: Unable open MIDI OUT device:\nFake MIDI Out"}));
}

} // namespace
