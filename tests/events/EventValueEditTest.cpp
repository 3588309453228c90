// Editing one event through its value dialog: what each dialog opens on
// and the exact bytes OK writes back.
#include "EventBuilders.h"
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "events/EventValueEdit.h"
#include "events/UFChan.h"
#include "events/UFKeySign.h"
#include "events/UFPitch.h"
#include "events/UFSmtpe.h"
#include "events/UFTempo.h"
#include "events/UFText.h"
#include "events/UFTickPlus.h"
#include "events/UFTimeS.h"
#include "model/MidiEvent.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/RadioGroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BodyOf(const MIDI_EVENT& e)
{
    return Bytes(e.Body(), e.Body() + e.BodyLength());
}

class EventValueEditTest : public ::testing::Test {
protected:
    MIDI_EVENT* Meta(uint8_t type, const Bytes& body)
    {
        return AddMetaEvent(list, type, std::string(body.begin(), body.end()));
    }
    MIDI_EVENT* Short(uint8_t status, uint8_t d1, uint8_t d2 = 0) { return AddShortEvent(list, status, d1, d2); }
    // Answers the next dialog: checks and changes it, then clicks OK.
    template <typename Form>
    void ThenOk(std::function<void(Form&)> drive)
    {
        dialogs.Then([drive](QDialog& dialog) {
            dialog.show();
            drive(dynamic_cast<Form&>(dialog));
            QTest::mouseClick(dynamic_cast<Form&>(dialog).ButtonOK, Qt::LeftButton);
            return dialog.result();
        });
    }

    TScriptedDialogs dialogs;
    MIDI_EVENT_LIST list;
};

TEST_F(EventValueEditTest, TimeSignatureOpensAsFourFourAndStoresTheDenominatorCode)
{
    const struct {
        int denominator;
        uint8_t code;
    } cases[] = {{8, 3}, {3, 1}, {32, 5}};
    for (const auto& c : cases) {
        MIDI_EVENT* e = Meta(0x58, {0x04, 0x02, 0x18, 0x08});
        ThenOk<TFormTimeSignature>([&](TFormTimeSignature& form) {
            EXPECT_EQ(form.windowTitle(), "Time Signature Event");
            EXPECT_EQ(form.UpDownNum->value(), 4);
            EXPECT_EQ(form.UpDownDen->value(), 4);
            EXPECT_EQ(form.UpDownMet->value(), 24);
            EXPECT_EQ(form.UpDownMC32->value(), 8);
            form.UpDownDen->setValue(c.denominator);
        });
        EXPECT_EQ(EditEventValue(nullptr, *e), eeChanged);
        EXPECT_EQ(BodyOf(*e), (Bytes{0x04, c.code, 0x18, 0x08})) << c.denominator;
    }
    EXPECT_EQ(FormTimeSignature, nullptr);
}

TEST_F(EventValueEditTest, TempoOpensInBeatsPerMinute)
{
    MIDI_EVENT* e = Meta(0x51, {0x07, 0xA1, 0x20});
    ThenOk<TFormTempo>([](TFormTempo& form) {
        EXPECT_EQ(form.UpDown->value(), 120);
        form.UpDown->setValue(100);
    });
    EXPECT_EQ(EditEventValue(nullptr, *e, &list), eeChanged);
    EXPECT_EQ(BodyOf(*e), (Bytes{0x09, 0x27, 0xC0}));
    EXPECT_EQ(list.Tempo, 600000u);
    EXPECT_EQ(e->Modified, 1);

    ThenOk<TFormTempo>([](TFormTempo& form) { form.UpDown->setValue(2); });
    EditEventValue(nullptr, *e, &list);
    EXPECT_EQ(BodyOf(*e), (Bytes{0xFF, 0xFF, 0xFF})) << "too slow for three bytes";
}

TEST_F(EventValueEditTest, KeySignatureOpensOnItsItem)
{
    MIDI_EVENT* e = Meta(0x59, {0xFD, 0x00});
    ThenOk<TFormKeySig>([](TFormKeySig& form) {
        EXPECT_EQ(form.ComboBox1->currentIndex(), 4);
        EXPECT_EQ(form.ComboBox1->currentText(), "3 flats");
        EXPECT_EQ(form.ComboBox1->itemText(7), "Key of C");
        EXPECT_EQ(form.ComboBox1->itemText(0), "7 flats");
        EXPECT_EQ(form.RadioGroup1->ItemIndex(), 0);
        form.ComboBox1->setCurrentIndex(9);
        QTest::mouseClick(form.RadioGroup1->Button(1), Qt::LeftButton);
    });
    EXPECT_EQ(EditEventValue(nullptr, *e), eeChanged);
    EXPECT_EQ(BodyOf(*e), (Bytes{0x02, 0x01}));
}

TEST_F(EventValueEditTest, PitchWheelOpensOnItsPosition)
{
    MIDI_EVENT* e = Short(0xE2, 0x00, 0x40);
    ThenOk<TFormPitch>([](TFormPitch&) {});
    EXPECT_EQ(EditEventValue(nullptr, *e), eeUnchanged) << "8192 handed back as it was";
    ThenOk<TFormPitch>([](TFormPitch& form) {
        EXPECT_EQ(form.UpDown1->value(), 8192);
        form.UpDown1->setValue(16383);
    });
    EXPECT_EQ(EditEventValue(nullptr, *e), eeChanged);
    EXPECT_EQ(e->Data1, 0x7F);
    EXPECT_EQ(e->Data2, 0x7F);
}

TEST_F(EventValueEditTest, BytesTheControlsCannotShowSurviveAnOkWithoutChange)
{
    const struct {
        uint8_t type;
        Bytes body;
    } cases[] = {
        {0x58, {0x04, 0x07, 0x18, 0x08}},        // denominator code 7 opens as 32
        {0x51, {0x00, 0x00, 0x00}},              // no tempo opens at 100 BPM
        {0x51, {0x07, 0xA1, 0x21}},              // 119.99 BPM opens at 119
        {0x59, {0x09, 0x03}},                    // neither key nor mode has an item
        {0x54, {0x7F, 0x70, 0x70, 0x70, 0x70}},  // every field above its range
        {0x21, {0x14}},                          // port 21 above the control's 16
    };
    for (const auto& c : cases) {
        MIDI_EVENT* e = Meta(c.type, c.body);
        e->Modified = 0;
        dialogs.Then([](QDialog& dialog) {
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
            return dialog.result();
        });
        EXPECT_EQ(EditEventValue(nullptr, *e), eeUnchanged) << int(c.type);
        EXPECT_EQ(BodyOf(*e), c.body) << int(c.type);
        EXPECT_EQ(e->Modified, 0) << int(c.type);
    }
    EXPECT_TRUE(dialogs.answers.empty());
}

TEST_F(EventValueEditTest, TickPlusOpensALongDeltaAtItsValue)
{
    MIDI_EVENT* e = Short(0x90, 60, 100);
    e->Delta = 40000;
    ThenOk<TFormTickPlus>([](TFormTickPlus& form) {
        EXPECT_EQ(form.windowTitle(), "Edit Tick+");
        EXPECT_EQ(form.UpDown->value(), 40000);
    });
    EXPECT_EQ(EditDeltaTime(nullptr, *e), eeUnchanged);
    EXPECT_EQ(e->Delta, 40000);

    ThenOk<TFormTickPlus>([](TFormTickPlus& form) { form.UpDown->setValue(120); });
    EXPECT_EQ(EditDeltaTime(nullptr, *e), eeChanged);
    EXPECT_EQ(e->Delta, 120);
}

TEST_F(EventValueEditTest, ChannelDialogsCountFromOne)
{
    MIDI_EVENT* note = Short(0x93, 60, 100);
    ThenOk<TFormChan>([](TFormChan& form) {
        EXPECT_EQ(form.windowTitle(), "MIDI Channel");
        EXPECT_EQ(form.UpDown->value(), 4);
        form.UpDown->setValue(16);
    });
    EXPECT_EQ(EditEventChannel(nullptr, *note), eeChanged);
    EXPECT_EQ(note->Status, 0x9F);

    MIDI_EVENT* port = Meta(0x21, {0x02});
    ThenOk<TFormChan>([](TFormChan& form) {
        EXPECT_EQ(form.windowTitle(), "MIDI Port");
        EXPECT_EQ(form.UpDown->value(), 3);
        form.UpDown->setValue(1);
    });
    EXPECT_EQ(EditEventValue(nullptr, *port), eeChanged);
    EXPECT_EQ(BodyOf(*port), (Bytes{0x00}));
    EXPECT_EQ(EditEventChannel(nullptr, *port), eeNoDialog);
}

TEST_F(EventValueEditTest, SmpteFieldsInOrder)
{
    MIDI_EVENT* e = Meta(0x54, {0x01, 0x02, 0x03, 0x04, 0x05});
    ThenOk<TFormSmtpe>([](TFormSmtpe& form) {
        EXPECT_EQ(form.windowTitle(), "SMTPE Offset");
        EXPECT_EQ(form.UpDownHour->value(), 1);
        EXPECT_EQ(form.UpDownFF->value(), 5);
        form.UpDownSec->setValue(59);
    });
    EXPECT_EQ(EditEventValue(nullptr, *e), eeChanged);
    EXPECT_EQ(BodyOf(*e), (Bytes{0x01, 0x02, 59, 0x04, 0x05}));
}

TEST_F(EventValueEditTest, CancelChangesNothingAndOtherEventsHaveNoDialog)
{
    MIDI_EVENT* e = Meta(0x51, {0x07, 0xA1, 0x20});
    dialogs.Then([](QDialog& dialog) {
        dynamic_cast<TFormTempo&>(dialog).UpDown->setValue(60);
        QTest::mouseClick(dynamic_cast<TFormTempo&>(dialog).ButtonCancel, Qt::LeftButton);
        return dialog.result();
    });
    EXPECT_EQ(EditEventValue(nullptr, *e), eeCancelled);
    EXPECT_EQ(BodyOf(*e), (Bytes{0x07, 0xA1, 0x20}));

    // No dialog is shown for these (a shown one would fail the test).
    EXPECT_EQ(EditEventValue(nullptr, *Short(0x90, 60, 100)), eeNoDialog);
    EXPECT_EQ(EditEventValue(nullptr, *Short(0xC0, 5)), eeNoDialog);
    EXPECT_EQ(EditEventValue(nullptr, *Meta(0x51, {0x07, 0xA1})), eeNoDialog) << "tempo of two bytes";
    EXPECT_EQ(EditEventValue(nullptr, *Meta(0x7F, {0x43})), eeNoDialog);
}

TEST_F(EventValueEditTest, ButtonsStandSixteenPixelsEitherSideOfTheMiddle)
{
    TFormTempo form(nullptr);
    form.resize(301, 120);
    form.show();
    const int half = form.Panel1->width() / 2;
    EXPECT_EQ(form.ButtonOK->geometry().right() + 1, half - 16);
    EXPECT_EQ(form.ButtonCancel->x(), half + 16);
    form.resize(500, 120);
    QApplication::processEvents();
    EXPECT_EQ(form.ButtonCancel->x(), form.Panel1->width() / 2 + 16);
    EXPECT_TRUE(form.ButtonOK->isDefault());
}

TEST_F(EventValueEditTest, WindowBoundsAreKeptInTheWindowsSection)
{
    testpaths::TempDir folder;
    const std::string savedDataFolder = DataFolder;
    DataFolder = folder.folderText();
    OpenSettings("Brevanto.ini");
    {
        TFormTempo form(nullptr);
        form.setGeometry(40, 50, 320, 140);
        form.show();
        form.done(mrCancel);
    }
    EXPECT_EQ(SettingsIni->ReadInteger("FormTempo", "Width", 0), 320);
    SettingsIni->WriteInteger("FormKeySig", "Left", 70);
    SettingsIni->WriteInteger("FormKeySig", "Width", 333);
    TFormKeySig form(nullptr);
    form.show();
    EXPECT_EQ(form.width(), 333);
    CloseSettings();
    DataFolder = savedDataFolder;
}

}  // namespace
