// "Insert event...": the controls each kind enables, its proposals, and the
// event inserted after OK.
#include "EventDialogTestSupport.h"

#include "ui/RadioGroup.h"
#include "events/EventEditCommands.h"
#include "events/UFInsert.h"
#include "model/MidiEvent.h"
#include "ui/EventGridModel.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using InsertDialogTest = EventDialogTest;

namespace {

std::vector<uint8_t> EventBytes(const MIDI_EVENT& event)
{
    std::vector<uint8_t> bytes(event.ByteSize());
    event.WriteTo(bytes.data());
    return bytes;
}

}  // namespace

TEST_F(InsertDialogTest, EachKindEnablesItsControlsAndProposesItsData)
{
    struct Case {
        int type;
        bool text, channel, data;
        const char* proposal;
    };
    const Case cases[] = {
        {ieKeyAfterTouch, false, true, true, "3C,7F"},
        {ieControlChange, false, true, true, "07,7F"},
        {ieProgramChange, false, true, true, "00"},
        {ieChannelAfterTouch, false, true, true, "40"},
        {iePitchWheel, false, true, true, "00,00"},
        {ieSysEx, false, false, true, "43,10,4C,00,00,7E,00,F7"},
        {ieMidiChannel, false, false, true, "0F"},
        {ieMidiPort, false, false, true, "0F"},
        {ieTrackEnd, false, false, false, ""},
        {ieTempo, false, false, true, "09,27,C0"},
        {ieTimeSignature, false, false, true, "04,02,60,08"},
        {ieSmpteOffset, false, false, true, "00,00,00,00,00"},
        {ieKeySignature, false, false, true, "00,00"},
        {ieSequencerSpecific, false, false, true, "00"},
        {ieText, true, false, false, "00"},  // text keeps the hex text it found
    };
    TFormSelInsert form(nullptr);
    form.show();
    EXPECT_EQ(form.RGType->ItemIndex(), ieText);
    EXPECT_EQ(form.RGText->ItemIndex(), 5);
    EXPECT_FALSE(form.EditData->isEnabled());
    EXPECT_TRUE(form.EditData->text().isEmpty());
    EXPECT_FALSE(form.UpDownChan->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Click(form.RGType->Button(c.type));
        EXPECT_EQ(form.EditText->isEnabled(), c.text);
        EXPECT_EQ(form.RGText->isEnabled(), c.text);
        EXPECT_EQ(form.UpDownChan->isEnabled(), c.channel);
        EXPECT_EQ(form.EditData->isEnabled(), c.data);
        EXPECT_EQ(form.EditData->text().toStdString(), c.proposal);
    }
    EXPECT_EQ(form.windowTitle(), "Insert event...");
    EXPECT_EQ(form.RGType->Count(), kInsertEventTypeCount);
}

TEST_F(InsertDialogTest, OkInsertsTheBuiltEventBeforeTheRow)
{
    MIDI_EVENT_LIST list;
    list.Add()->Status = 0x90;
    list.Add()->Status = 0x80;
    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormSelInsert&>(d);
        EXPECT_EQ(FormSelInsert, &form);
        form.show();
        Click(form.RGType->Button(ieKeyAfterTouch));
        TypeInto(form.UpDownChan, "10");
        Click(form.ButtonOK);
        return form.result();
    });
    TEventGridModel grid(&list);
    grid.Refresh();
    ASSERT_TRUE(InsertEventAt(nullptr, grid, 1));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(EventBytes(*list.Get(1)), (std::vector<uint8_t>{0x00, 0xA9, 0x3C, 0x7F}));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(FormSelInsert, nullptr);

    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormSelInsert&>(d);
        form.show();
        Click(form.RGText->Button(4));
        TypeInto(form.EditText, "abc");
        Click(form.ButtonOK);
        return form.result();
    });
    ASSERT_TRUE(InsertEventAt(nullptr, grid, 99));
    ASSERT_EQ(list.Count(), 4) << "an index past the end appends";
    EXPECT_EQ(EventBytes(*list.Get(3)), (std::vector<uint8_t>{0x00, 0xFF, 0x05, 0x03, 'a', 'b', 'c'}));
    EXPECT_EQ(grid.RowCount(), 4);
}

TEST_F(InsertDialogTest, CancelInsertsNothing)
{
    MIDI_EVENT_LIST list;
    dialogs.Then([](QDialog& d) {
        auto& form = static_cast<TFormSelInsert&>(d);
        form.show();
        Click(form.ButtonCancel);
        EXPECT_EQ(form.result(), int(mrCancel));
        return form.result();
    });
    dialogs.Then([](QDialog& d) {
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_NE(d.result(), int(mrOk));
        return d.result();
    });
    TEventGridModel grid(&list);
    grid.Refresh();
    for (int i = 0; i < 2; ++i)
        EXPECT_FALSE(InsertEventAt(nullptr, grid, 0));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ChangeCounter, 0u);
    EXPECT_EQ(TFormSelInsert(nullptr).ButtonCancel->text(), "&Cancel");
}

TEST_F(InsertDialogTest, TooLongADataBodyKeepsTheDialogOpen)
{
    MIDI_EVENT_LIST list;
    dialogs.Then([this](QDialog& d) {
        auto& form = static_cast<TFormSelInsert&>(d);
        form.show();
        Click(form.RGType->Button(ieSysEx));
        QString hex = "F0";
        for (size_t i = 1; i <= kMaxInsertBodyBytes; ++i)
            hex += ",41";
        form.EditData->setText(hex);
        dialogs.ThenMessage();
        Click(form.ButtonOK);
        EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Too many bytes are entered..."}));
        form.EditData->setText(hex.mid(3));  // one byte fewer fits
        Click(form.ButtonOK);
        return form.result();
    });
    MIDI_EVENT event;
    ASSERT_TRUE(AskInsertedEvent(nullptr, event));
    EXPECT_EQ(event.BodyLength(), kMaxInsertBodyBytes);
}

// Hex data that would not read as typed, and a SysEx byte above 7F, keep the
// dialog open with a message that names the byte.
TEST_F(InsertDialogTest, HexThatIsNotHexAndSysExBytesAbove7FKeepTheDialogOpen)
{
    dialogs.Then([this](QDialog& d) {
        auto& form = static_cast<TFormSelInsert&>(d);
        form.show();
        Click(form.RGType->Button(ieSysEx));
        for (const char* refused : {"43,15,4C,08,03,0B,FF,F7", "43,15,4C,08,03,0B,XX,F7"}) {
            form.EditData->setText(refused);
            dialogs.ThenMessage();
            Click(form.ButtonOK);
            EXPECT_TRUE(form.isVisible()) << refused;
        }
        EXPECT_EQ(dialogs.messages,
                  (std::vector<std::string>{"Byte 7 after F0 is FF: the bytes of a System Exclusive message between F0 "
                                            "and F7 go from 00 to 7F.",
                                            "Byte 7 is not a hex byte: \"XX\"."}));
        form.EditData->setText("43,15,4C,08,03,0B,7F,F7");
        Click(form.ButtonOK);
        return form.result();
    });
    MIDI_EVENT event;
    ASSERT_TRUE(AskInsertedEvent(nullptr, event));
    EXPECT_EQ(EventBytes(event), (std::vector<uint8_t>{0x00, 0xF0, 0x08, 0x43, 0x15, 0x4C, 0x08, 0x03, 0x0B, 0x7F, 0xF7}));
}
