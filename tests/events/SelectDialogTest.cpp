// "Select Events...": the filter shown from the settings, typed bounds in
// both number bases, and the rows marked after OK.
#include "EventDialogTestSupport.h"

#include "../model/SelectTestEvents.h"
#include "ui/RadioGroup.h"
#include "events/UFSelect.h"
#include "services/FastIni.h"
#include "services/SelectEventsSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace smftest;

namespace {

class SelectDialogTest : public EventDialogTest {
protected:
    void SetUp() override
    {
        EventDialogTest::SetUp();
        SelectEventsFilter = SELECT_EVENTS_FILTER{};
        AddSelectTestMessages(list);  // rows 0 to 5
        AddShort(list, 0x90, 64, 1);     // 6 Note On ch1
        AddMeta(list, 0x51, {0x07, 0xA1, 0x20});  // 7 tempo
        marks.assign(size_t(list.Count()), 0);
    }
    void TearDown() override
    {
        SelectEventsFilter = SELECT_EVENTS_FILTER{};
        EventDialogTest::TearDown();
    }

    // Runs the dialog, drives it with the function, and presses OK.
    bool RunAndConfirm(const std::function<void(TFormSelectEvents&)>& drive)
    {
        dialogs.Then([drive](QDialog& d) {
            auto& form = static_cast<TFormSelectEvents&>(d);
            EXPECT_EQ(FormSelectEvents, &form);
            form.show();
            drive(form);
            Click(form.ButtonOK);
            return form.result();
        });
        return SelectEventsByDialog(nullptr, list, marks);
    }

    std::vector<int> Marked() const { return MarkedRows(marks); }

    MIDI_EVENT_LIST list;
    std::vector<uint8_t> marks;
};

}  // namespace

TEST_F(SelectDialogTest, TheDefaultsMarkEveryNoteOffAndAreStored)
{
    ASSERT_TRUE(RunAndConfirm([](TFormSelectEvents& form) {
        EXPECT_EQ(form.RGType->ItemIndex(), 0);
        EXPECT_EQ(form.RGSelUnsel->ItemIndex(), 0);
        EXPECT_TRUE(form.CheckBoxAnyChan->isChecked());
        EXPECT_EQ(form.Edit1L->text(), "000");
        EXPECT_EQ(form.Edit2H->text(), "255");
    }));
    EXPECT_EQ(Marked(), (std::vector<int>{0, 5}));
    for (const char* key : {"Unselect", "SelectChan", "AnyChan", "EventType", "Data1L", "Data1H", "Data2L",
                            "Data2H", "DataInHex"})
        EXPECT_TRUE(SettingsIni->ValueExists("Select", key)) << key;
}

TEST_F(SelectDialogTest, ChannelTwoVolumeMarksExactlyItsEvents)
{
    ASSERT_TRUE(RunAndConfirm([](TFormSelectEvents& form) {
        Click(form.RGType->Button(3));
        Click(form.CheckBoxAnyChan);
        TypeInto(form.UpDownChan, "2");
        TypeInto(form.Edit1L, "7");
        TypeInto(form.Edit1H, "7");
    }));
    EXPECT_EQ(Marked(), (std::vector<int>{2}));
    EXPECT_EQ(SettingsIni->ReadInteger("Select", "EventType", -1), 3);
    EXPECT_EQ(SettingsIni->ReadInteger("Select", "SelectChan", -1), 2);
    EXPECT_FALSE(SettingsIni->ReadBool("Select", "AnyChan", true));
}

TEST_F(SelectDialogTest, UnselectUnmarksTheNoteOnsOnly)
{
    marks.assign(marks.size(), 1);
    ASSERT_TRUE(RunAndConfirm([](TFormSelectEvents& form) {
        Click(form.RGSelUnsel->Button(1));
        Click(form.RGType->Button(1));
    }));
    EXPECT_EQ(Marked(), (std::vector<int>{0, 2, 3, 4, 5, 7}));
}

TEST_F(SelectDialogTest, HexBoundsKeepTheirLowEightBits)
{
    ASSERT_TRUE(RunAndConfirm([](TFormSelectEvents& form) {
        Click(form.CheckBoxHex);
        EXPECT_EQ(form.Edit1H->text(), "FF");
        TypeInto(form.Edit1H, "7f");
        TypeInto(form.Edit2L, "1FF");
    }));
    EXPECT_EQ(SelectEventsFilter.Data1H, 127);
    EXPECT_EQ(SelectEventsFilter.Data2L, 0xFF);
    EXPECT_TRUE(SelectEventsFilter.DataInHex);
    EXPECT_EQ(Marked(), (std::vector<int>{})) << "no Note Off has velocity 255";

    // The next dialog shows the stored filter in hex.
    ASSERT_TRUE(RunAndConfirm([](TFormSelectEvents& form) {
        EXPECT_TRUE(form.CheckBoxHex->isChecked());
        EXPECT_EQ(form.Edit1H->text(), "7F");
        EXPECT_EQ(form.Edit2L->text(), "FF");
    }));
}

// A bound that does not read as typed ("1G" in hex, "12x" in decimal) would
// select other events: OK names it, the dialog stays open, and nothing is
// stored until it is mended.
TEST_F(SelectDialogTest, ABoundThatIsNoNumberKeepsTheDialogOpen)
{
    std::vector<std::string> refusals;
    ASSERT_TRUE(RunAndConfirm([this, &refusals](TFormSelectEvents& form) {
        TypeInto(form.Edit1L, "12x");
        dialogs.ThenMessage();
        Click(form.ButtonOK);
        EXPECT_TRUE(form.isVisible());
        Click(form.CheckBoxHex);
        TypeInto(form.Edit2H, "1G");
        dialogs.ThenMessage();
        Click(form.ButtonOK);
        EXPECT_TRUE(form.isVisible());
        refusals = dialogs.messages;
        TypeInto(form.Edit2H, "7F");
    }));
    EXPECT_EQ(refusals, (std::vector<std::string>{"\"12x\" is not a number.", "\"1G\" is not a hex number."}));
    EXPECT_EQ(SelectEventsFilter.Data2H, 0x7F);
}

TEST_F(SelectDialogTest, TogglingHexOrAnyValueShowsTheStoredBoundsAgain)
{
    ASSERT_TRUE(RunAndConfirm([](TFormSelectEvents& form) {
        TypeInto(form.Edit1L, "10");
        Click(form.CheckBoxHex);
        EXPECT_EQ(form.Edit1L->text(), "00") << "the stored bound, not the typed one";
        Click(form.CheckBoxHex);
        EXPECT_EQ(form.Edit1L->text(), "000");

        TypeInto(form.Edit1L, "5");
        TypeInto(form.Edit2H, "9");
        Click(form.Button3);  // any data 2: both ranges shown again
        EXPECT_EQ(form.Edit1L->text(), "000");
        EXPECT_EQ(form.Edit2H->text(), "255");
        TypeInto(form.Edit1L, "61");
    }));
    EXPECT_EQ(SelectEventsFilter.Data1L, 61);
    EXPECT_EQ(Marked(), (std::vector<int>{5}));
}

TEST_F(SelectDialogTest, TheDialogOpensWithTheStoredFilterAndCancelWritesNoKey)
{
    SettingsIni->WriteInteger("Select", "EventType", 19);
    SettingsIni->WriteBool("Select", "Unselect", true);
    SettingsIni->WriteInteger("Select", "Data2H", 16);
    SettingsIni->WriteBool("Select", "DataInHex", true);
    SettingsIni->WriteInteger("Select", "SelectChan", 12);
    SettingsIni->WriteBool("Select", "AnyChan", false);
    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormSelectEvents&>(d);
        form.show();
        EXPECT_EQ(form.RGType->ItemIndex(), 19);
        EXPECT_EQ(form.RGSelUnsel->ItemIndex(), 1);
        EXPECT_EQ(form.Edit2H->text(), "10");
        EXPECT_EQ(form.UpDownChan->value(), 12);
        EXPECT_FALSE(form.CheckBoxAnyChan->isChecked());
        Click(form.RGType->Button(0));
        Click(form.Button2);
        Click(form.ButtonCancel);
        return form.result();
    });
    SettingsIni->Modified = false;
    EXPECT_FALSE(SelectEventsByDialog(nullptr, list, marks));
    EXPECT_EQ(Marked(), (std::vector<int>{}));
    const TIniSection* select = SettingsIni->FindSection("Select");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->Params.size(), 6u) << "no key written";
    EXPECT_EQ(SettingsIni->ReadInteger("Select", "EventType", -1), 19);
    EXPECT_EQ(SelectEventsFilter.EventType, 19) << "the filter as loaded, not as edited";
}
