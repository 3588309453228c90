// The XG memory page in the SysEx message window: the window's device
// choice, buttons, status bar, changed flag and table choice, and the
// openers of the event grids.
#include "SysExMsgTestSupport.h"
#include "XgMemoryTestSupport.h"
#include "services/FastIni.h"
#include "ui/EventListHost.h"
#include "xg/UFSelXgTable.h"
#include "xg/UFSysExMsg.h"
#include "xg/XgMemoryTab.h"
#include "xg/XgWindows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

const char* const kMemory =
    "[EFFECTS]\r\n[XGMEMORY]\r\n"
    "0=00 00 04;Master Volume;LSB;;0;127;127;0;1;1;SYSTEM;\r\n"
    "1=08 FE 08;Note Shift;LSB;semitones;40;88;64;-64;1;1;MULTI PART;\r\n"
    "2=30 FF 0C;Level;LSB;;0;127;127;0;1;1;DRUM;\r\n";

class XgMemoryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders_.Write("xgmemory.ini", kMemory);
        folders_.Write("xgtables.ini", "[TABLEONOFF]\r\nUNIT=sw\r\n0=Off\r\n1=On\r\n");
        folders_.Write("xgsys.ini", "[0]\r\nDATA=43,1v,4C,00,00,7E,00,F7\r\nNAME=XG System On\r\n");
        XgData.Load();
        form_ = new TFormSysExMsg(&owner_);
        form_->setAttribute(Qt::WA_DeleteOnClose, false);
        form_->show();
        page_ = XgMemoryPageOf(*form_);
        ASSERT_NE(page_, nullptr);
    }
    void TearDown() override
    {
        delete form_;
        CloseXgModelViews();
    }
    void ShowPage() { form_->PageControl1->setCurrentWidget(form_->TabSheetXgMemory); }
    void Select(std::initializer_list<int> rows)
    {
        page_->ListView1->clearSelection();
        for (int row : rows)
            page_->ListView1->topLevelItem(row)->setSelected(true);
    }

    TXgDataFolders folders_;
    TScriptedDialogs dialogs_;
    TRecordingSettings settings_;
    TReloadRecorder host_;
    TTestXgOwner owner_;
    TFormSysExMsg* form_ = nullptr;
    TXgMemoryPage* page_ = nullptr;
};

TEST_F(XgMemoryWindow, ThePageShowsTheModelsListAndEditsMarkTheWindowChanged)
{
    ASSERT_EQ(page_->ListView1->topLevelItemCount(), 3);
    EXPECT_EQ(page_->CellText(1, TXgMemoryPage::colAdr), "08 pn 08");
    EXPECT_EQ(page_->CellText(2, TXgMemoryPage::colAdr), "30 nn 0C");
    EXPECT_EQ(form_->StatusText(1), "XG memory: 3");
    ShowPage();
    EXPECT_FALSE(form_->ButtonInsertMidi->isEnabled());  // no row yet
    Select({0});
    EXPECT_TRUE(form_->ButtonInsertMidi->isEnabled());
    EXPECT_TRUE(form_->ButtonRemoveMidi->isEnabled());
    page_->EditParamName->setText("Volume");
    EXPECT_TRUE(form_->XgMemoryChanged);
    page_->pmXgMemAddClick();
    EXPECT_EQ(form_->StatusText(1), "XG memory: 4");

    // The close asks; No keeps the edited list in the model.
    dialogs_.ThenResult(2);
    form_->close();
    EXPECT_TRUE(dialogs_.answers.empty());
    EXPECT_EQ(XgData.MemoryItems.Count(), 4);
    EXPECT_EQ(XgData.MemoryItems.Get(1)->Name, "Volume");
}

TEST_F(XgMemoryWindow, InsertUsesTheWindowsDeviceAndRemoveWorksFromEitherPage)
{
    MIDI_EVENT* endOfTrack = owner_.List.Add();  // the row the owner's grid stands on
    endOfTrack->SetStatus(0xFF);
    endOfTrack->SetMetaType(0x2F);
    ShowPage();
    form_->ComboBoxDevice->setCurrentIndex(3);
    page_->ComboBoxPart->setCurrentIndex(2);
    Select({0, 1});
    form_->ButtonInsertMidiClick();
    ASSERT_EQ(owner_.List.Count(), 3);
    EXPECT_EQ(BodyOf(*owner_.List.Get(0)), (Bytes{0x43, 0x13, 0x4C, 0x00, 0x00, 0x04, 0x7F, 0xF7}));
    EXPECT_EQ(BodyOf(*owner_.List.Get(1)), (Bytes{0x43, 0x13, 0x4C, 0x08, 0x02, 0x08, 0x40, 0xF7}));

    // On the catalogue page the button removes the XG memory rows' changes.
    Select({1});
    form_->PageControl1->setCurrentWidget(form_->TabSheetSysEx);
    form_->ShowSysExMsg(0);
    EXPECT_TRUE(form_->ButtonRemoveMidi->isEnabled());
    form_->ButtonRemoveMidiClick();
    ASSERT_EQ(owner_.List.Count(), 2);
    EXPECT_EQ(BodyOf(*owner_.List.Get(0)), (Bytes{0x43, 0x13, 0x4C, 0x00, 0x00, 0x04, 0x7F, 0xF7}));
}

TEST_F(XgMemoryWindow, SelectTableTakesTheTableChosenInTheDialog)
{
    ShowPage();
    Select({0});
    dialogs_.Then([](QDialog& dialog) {
        auto& tables = dynamic_cast<TFormSelXgTable&>(dialog);
        EXPECT_EQ(tables.ListBox1->currentRow(), -1);  // "LSB" is no table
        tables.SelectTable("TABLEONOFF");
        return PressOk<TFormSelXgTable>(dialog);
    });
    page_->pmSelTableClick();
    const XGMEMORY_ITEM* item = XgData.MemoryItems.Get(0);
    EXPECT_EQ(item->DataKind, "TABLEONOFF");
    EXPECT_EQ(item->Max, 1);
    EXPECT_EQ(item->Def, 1);
    EXPECT_EQ(page_->CellText(0, TXgMemoryPage::colDef), "On sw");
    EXPECT_TRUE(form_->XgMemoryChanged);
}

TEST_F(XgMemoryWindow, TheNoteAndPartChoicesAreKeptInTheSettings)
{
    TFastIniFile settings((folders_.data / "Brevanto.ini").string(), true);
    SettingsIni = &settings;
    page_->ComboBoxNote->setCurrentIndex(5);
    page_->ComboBoxPart->setCurrentIndex(7);
    form_->close();
    EXPECT_EQ(settings.ReadInteger("SYSEXMSG", "Note", -1), 5);
    EXPECT_EQ(settings.ReadInteger("SYSEXMSG", "Part", -1), 7);
    EXPECT_TRUE(settings.SectionExists("SysExMsg_ListView"));
    delete form_;
    form_ = new TFormSysExMsg(&owner_);
    form_->setAttribute(Qt::WA_DeleteOnClose, false);
    form_->show();
    page_ = XgMemoryPageOf(*form_);
    EXPECT_EQ(page_->ComboBoxNote->currentIndex(), 5);
    EXPECT_EQ(page_->ComboBoxPart->currentIndex(), 7);
    SettingsIni = nullptr;
}

// An event list editor as the XG windows see it.
class TTestEventListOwner : public TTestXgOwner, public TEventListOwner {
public:
    QWidget* OwnerWindow() override { return this; }
    void ShowEffectParams(int, XGEFFECT*) override {}
    bool InsertSysExAtCurrentRow(const uint8_t* body, uint32_t length) override
    {
        return TTestXgOwner::InsertSysExAtCurrentRow(body, length);
    }
    void SelectNextRow() override { TTestXgOwner::SelectNextRow(); }
    void DeleteXgBlockEvents(const XGEFFECT* effect) override { TTestXgOwner::DeleteXgBlockEvents(effect); }
    void DeleteXgParamEvents(int device, uint32_t address) override
    {
        TTestXgOwner::DeleteXgParamEvents(device, address);
    }
};

TEST_F(XgMemoryWindow, AParameterChangeOfAnItemOpensItOnThePageFromEitherGrid)
{
    // The main grid: the body of a part's note shift.
    delete form_;
    form_ = nullptr;
    const Bytes body = {0x43, 0x10, 0x4C, 0x08, 0x05, 0x08, 0x40, 0xF7};
    ASSERT_TRUE(ShowInSysExWindow(&owner_, body.data(), uint32_t(body.size())));
    TFormSysExMsg* shown = FormSysExMsg;
    ASSERT_NE(shown, nullptr);
    auto* page = XgMemoryPageOf(*shown);
    EXPECT_EQ(shown->PageControl1->currentWidget(), shown->TabSheetXgMemory);
    EXPECT_EQ(page->SelectedRows(), (std::vector<int>{1}));
    EXPECT_EQ(page->EditParamName->text(), "Note Shift");

    // An event list editor goes through the XG windows' host.
    TTestEventListOwner editor;
    TXgEffectsWindows windows;
    windows.ShowXgMemoryItem(editor, 2);
    EXPECT_EQ(FormSysExMsg, shown);  // an open window keeps its owner
    EXPECT_EQ(page->SelectedRows(), (std::vector<int>{2}));
    EXPECT_FALSE(page->ComboBoxNote->isHidden());
}

// Choosing a row shows its fields in the editor beside the list, its value
// controls below it, and a note or part choice for some; none of it may make
// the window larger, which would push its buttons and status bar off the
// screen. Every row of the shipped XG memory list is chosen in a window as
// small as it can be.
TEST(XgMemoryWindowSize, ChoosingAnyRowOfTheShippedListKeepsTheWindowsSize)
{
    TXgDataFolders folders;
    for (const char* name : {"xgmemory.ini", "xgtables.ini", "xgsys.ini"})
        folders.Write(name, testpaths::readText(testpaths::dataDir() / name));
    XgData.Load();
    TScriptedDialogs dialogs;
    TRecordingSettings settings;
    TTestXgOwner owner;
    {
        TFormSysExMsg form(&owner);
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.show();
        TXgMemoryPage* page = XgMemoryPageOf(form);
        ASSERT_NE(page, nullptr);
        ASSERT_GT(page->ListView1->topLevelItemCount(), 10);
        form.PageControl1->setCurrentWidget(form.TabSheetXgMemory);
        QCoreApplication::processEvents();
        form.resize(form.minimumSizeHint());
        QCoreApplication::processEvents();
        const QSize size = form.size();
        for (int row = 0; row < page->ListView1->topLevelItemCount(); ++row) {
            page->ListView1->clearSelection();
            page->ListView1->topLevelItem(row)->setSelected(true);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            ASSERT_EQ(form.size(), size) << "row " << row << " \""
                                           << page->CellText(row, TXgMemoryPage::colName).toStdString() << "\"";
        }
    }
    CloseXgModelViews();
}

}  // namespace
