// The "Style Instruments" window over a small event list: what each
// channel of a section plays, and changes written back into the list.
#include "InstrumentTestSupport.h"

#include "events/UFInstr.h"
#include "events/UFSelInst.h"
#include "events/UFSelPatch.h"
#include "ui/InstrumHost.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

struct TRecordingHost : TInstrumHost {
    void SetEventGridRow(int index) override { rows.push_back(index); }
    void RefreshCurrentRow() override { ++currentRowRefreshes; }
    void RefreshEventGrid() override { ++gridRefreshes; }
    std::vector<int> rows;
    int currentRowRefreshes = 0;
    int gridRefreshes = 0;
};

class StyleInstrumentsTest : public InstrumentWindowTest {
protected:
    void SetUp() override
    {
        InstrumentWindowTest::SetUp();
        AddMarker("SFF1");
        AddShort(0xB0, 0, 127);  // channel 1: drum bank 16256
        AddShort(0xB0, 32, 0);
        AddShort(0xC0, 0);
        AddShort(0xB1, 0, 64);   // channel 2: 8192
        AddShort(0xC1, 10);
        AddShort(0xB2, 0, 126);  // channel 3: 16128
        AddShort(0xC2, 3);
        AddShort(0x93, 60, 100);  // channel 4: notes only
        AddShort(0xC4, 5);        // channel 5: program 5, no bank select
        AddMarker("Main A");
        AddShort(0xC0, 40);
        AddShort(0x90, 60, 100);
    }

    void AddShort(uint8_t status, uint8_t data1, uint8_t data2 = 0)
    {
        MIDI_EVENT* event = events.Add();
        event->Status = status;
        event->Data1 = data1;
        event->Data2 = data2;
    }
    void AddMarker(const std::string& text)
    {
        MIDI_EVENT* event = events.Add();
        event->Status = 0xFF;
        event->Data1 = 0x06;
        Bytes block{uint8_t(text.size())};
        block.insert(block.end(), text.begin(), text.end());
        event->SetData(block.data(), uint32_t(block.size()));
    }
    QStringList Row(const TFormInstrum& form, int row) const
    {
        QStringList cells;
        for (int column = 0; column < TFormInstrum::kColumns; ++column)
            cells << form.Cell(row, column);
        return cells;
    }
    std::unique_ptr<TFormInstrum> Open()
    {
        auto form = std::make_unique<TFormInstrum>(nullptr, info, &events, &host);
        form->show();
        return form;
    }
    static void SelectRow(TFormInstrum& form, int row)
    {
        ClickRow(*form.StringGrid1, form.StringGrid1->model()->index(row, 1));
    }
    Bytes EventBytes(int index) const
    {
        const MIDI_EVENT* event = events.Get(index);
        return event ? Bytes{event->Status, event->Data1, event->Data2} : Bytes{};
    }

    MIDI_EVENT_LIST events;
    CHANNEL_INFO info[16];
    TRecordingHost host;
};

TEST_F(StyleInstrumentsTest, GeneralMidiShowsBankGroupAndNameButNoBankName)
{
    CakeIns.BankName = "left from an earlier look-up";
    auto form = Open();
    EXPECT_EQ(Row(*form, 0), QStringList({"Chan", "Bank", "Bank Name", "Group", "Patch GM"}));
    EXPECT_EQ(Row(*form, 1), QStringList({"1", "16256", "", "DRUMS", "Acoustic Grand Piano"}));
    EXPECT_EQ(Row(*form, 2), QStringList({"2", "8192", "", "SFX", "Music Box"}));
    EXPECT_EQ(Row(*form, 3), QStringList({"3", "16128", "", "SFX", "Honky-tonk Piano"}));
    EXPECT_EQ(Row(*form, 4), QStringList({"4", "0", "", "", ""})) << "notes only";
    EXPECT_EQ(Row(*form, 5), QStringList({"5", "0", "", "PIANO", "Chorused Piano"}));
    EXPECT_EQ(Row(*form, 6), QStringList({"6", "", "", "", ""}));
}

TEST_F(StyleInstrumentsTest, AnInstrumentFileNamesBanksAndFallsBackToItsDefaultBank)
{
    UseInstrumentFile();
    auto form = Open();
    EXPECT_EQ(form->Cell(0, 4), "Patch pickers.ins");
    EXPECT_EQ(Row(*form, 1), QStringList({"1", "16256", "Keyboard Voices", "DRUMS", "Grand Piano"}));
    EXPECT_EQ(Row(*form, 5), QStringList({"5", "0", "Keyboard Voices", "PIANO", "Warm Strings"}));
}

TEST_F(StyleInstrumentsTest, ASectionShowsWhatItsChannelsPlay)
{
    auto form = Open();
    form->ComboBox->addItems({"Main A"});
    form->ComboBox->setCurrentIndex(0);
    emit form->ComboBox->activated(0);
    EXPECT_EQ(Row(*form, 1), QStringList({"1", "0", "", "STRINGS", "Violin"}));
    EXPECT_EQ(Row(*form, 5), QStringList({"5", "", "", "", ""}));
}

TEST_F(StyleInstrumentsTest, ARowClickMovesTheMainGridAndEnablesChangeForUsedChannels)
{
    auto form = Open();
    EXPECT_FALSE(form->ButtonChange->isEnabled());
    SelectRow(*form, 5);
    EXPECT_TRUE(form->ButtonChange->isEnabled());
    SelectRow(*form, 4);
    EXPECT_TRUE(form->ButtonChange->isEnabled());
    SelectRow(*form, 6);
    EXPECT_FALSE(form->ButtonChange->isEnabled());
    EXPECT_EQ(host.rows, (std::vector<int>{9, 0}));
}

TEST_F(StyleInstrumentsTest, ABankChangeWritesBothBankSelectsBeforeTheProgramChange)
{
    UseInstrumentFile();
    auto form = Open();
    SelectRow(*form, 5);
    dialogs.Then([](QDialog& d) {
        auto& picker = dynamic_cast<TFormSelInst&>(d);
        EXPECT_EQ(picker.Bank, 0);
        EXPECT_EQ(picker.Program, 5);
        d.show();
        ClickLine(*picker.BankList, 1);  // Sweet Voices, bank 104
        ClickLine(*picker.InstList, 0);  // 1 - Sweet Piano
        QTest::mouseClick(picker.ButtonOK, Qt::LeftButton);
        return d.result();
    });
    const int count = events.Count();
    QTest::mouseClick(form->ButtonChange, Qt::LeftButton);
    ASSERT_EQ(events.Count(), count + 2);
    EXPECT_EQ(EventBytes(9), (Bytes{0xB4, 32, 104}));
    EXPECT_EQ(EventBytes(10), (Bytes{0xB4, 0, 0}));
    EXPECT_EQ(EventBytes(11), (Bytes{0xC4, 1, 0}));
    EXPECT_EQ(host.currentRowRefreshes, 1);
    EXPECT_EQ(host.gridRefreshes, 1);
    EXPECT_EQ(Row(*form, 5), QStringList({"5", "104", "Sweet Voices", "PIANO", "Sweet Piano"}));
    EXPECT_EQ(info[4].ProgramIndex, 11u) << "the records follow the moved event";
}

TEST_F(StyleInstrumentsTest, AProgramAloneIsEditedInPlace)
{
    struct Case {
        bool instrumentFile;
        uint8_t program;
    };
    for (const Case& c : {Case{true, 48}, Case{false, 8}}) {
        SCOPED_TRACE(c.instrumentFile ? "instrument file" : "General MIDI");
        if (c.instrumentFile)
            UseInstrumentFile();
        else
            settings.SetInsFile("");
        host = TRecordingHost();
        const uint8_t preset = events.Get(9)->Data1;
        auto form = Open();
        SelectRow(*form, 5);
        dialogs.Then([&](QDialog& d) {
            d.show();
            if (auto* picker = dynamic_cast<TFormSelInst*>(&d)) {
                ClickLine(*picker->InstList, 3);  // 48 - Orchestra Strings
                QTest::mouseClick(picker->ButtonOK, Qt::LeftButton);
            } else {
                auto& tree = dynamic_cast<TFormSelPatch&>(d);
                EXPECT_EQ(tree.Program, preset);
                tree.TreeView1->setCurrentItem(tree.Node(TFormSelPatch::NodeOfProgram(c.program)));
                QTest::mouseClick(tree.ButtonOK, Qt::LeftButton);
            }
            return d.result();
        });
        const int count = events.Count();
        QTest::mouseClick(form->ButtonChange, Qt::LeftButton);
        EXPECT_EQ(events.Count(), count);
        EXPECT_EQ(EventBytes(9), (Bytes{0xC4, c.program, 0}));
        EXPECT_EQ(host.currentRowRefreshes, 1);
        EXPECT_EQ(host.gridRefreshes, 0);
    }
}

TEST_F(StyleInstrumentsTest, ChangeDoesNothingForAChannelWithoutProgramChange)
{
    auto form = Open();
    SelectRow(*form, 4);
    QTest::mouseClick(form->ButtonChange, Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown.empty());
}

class TInsFileDialogs : public TScriptedDialogs {
public:
    bool OpenFile(QWidget*, TFileDialogRequest& request) override
    {
        asked = request;
        request.FileName = answer;
        return !answer.isEmpty();
    }
    TFileDialogRequest asked;
    QString answer;
};

TEST_F(StyleInstrumentsTest, InsFileSetsTheSettingAndTheReader)
{
    auto form = Open();
    TInsFileDialogs files;
    files.answer = QString::fromStdString((temp / "missing.ins").string());
    QTest::mouseClick(form->ButtonIns, Qt::LeftButton);
    EXPECT_EQ(settings.InsFile(), "") << "a file that does not exist is not taken";
    EXPECT_EQ(files.asked.Folder.toStdString(), GetExeFolder());
    EXPECT_EQ(files.asked.Filters, QStringList({"Cakewalk instruments (*.ins)"}));

    const std::string path = (testpaths::fixturesDir() / "pickers.ins").string();
    files.answer = QString::fromStdString(path);
    QTest::mouseClick(form->ButtonIns, Qt::LeftButton);
    EXPECT_EQ(settings.InsFile(), path);
    EXPECT_EQ(CakeIns.FileName, path);
    EXPECT_EQ(form->Cell(0, 4), "Patch pickers.ins");
    EXPECT_EQ(form->Cell(5, 4), "Warm Strings");
}

}  // namespace
