#include "SysExMsgTestSupport.h"
#include "model/HexFunc.h"
#include "services/FastIni.h"
#include "services/MidiControls.h"
#include "xg/UFSysExEdit.h"
#include "xg/UFSysExMsg.h"
#include "xg/SysExTemplateFill.h"
#include "xg/UFViewDefault.h"
#include "xg/XgWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QMessageBox>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The shipped "xgsys.ini" loaded beside the least the model needs of the
// other definition files.
void LoadShippedCatalogue(TXgDataFolders& folders)
{
    std::filesystem::copy_file(testpaths::dataDir() / "xgsys.ini", folders.data / "xgsys.ini");
    folders.Write("xgmemory.ini", "[EFFECTS]\r\n[XGMEMORY]\r\n");
    folders.Write("xgtables.ini", "[TABLEONOFF]\r\n0=Off\r\n");
    XgData.Load();
}

const char* const kCatalogue =
    "[0]\r\nDATA=43,1v,4C,00,00,7E,00,F7\r\nNAME=XG System On\r\n"
    "[1]\r\nDATA=43,1v,4C,08,0M,0B,NN,F7\r\nNAME=Note shift\r\nHINT=part note\r\n"
    "[2]\r\nDATA=43,1v,1v,F7\r\nNAME=Two devices\r\nENABLE=0\r\n"
    "[3]\r\nDATA=43,1v,4C,00,RR,F7\r\nNAME=Controller\r\nOTS=0\r\n"
    "[4]\r\nDATA=43,1v,4C,00,00,7D,XX,F7\r\nNAME=Drum Setup Reset\r\n";

class SysExWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallXgLookup();
        folders_.Write("xgmemory.ini", "[EFFECTS]\r\n[XGMEMORY]\r\n");
        folders_.Write("xgtables.ini", "[TABLEONOFF]\r\n0=Off\r\n");
        folders_.Write("xgsys.ini", kCatalogue);
        folders_.Write("Control.ini", "[Controllers]\r\n7=7 Main Volume\r\n9=Undefined\r\n");
        MidiControllers.Load();  // as the program does at start
        XgData.Load();
        Open();
    }
    void TearDown() override
    {
        delete form_;
        CloseXgModelViews();
        MidiControllers.Unload();
    }
    void Open()
    {
        form_ = new TFormSysExMsg(&owner_);
        form_->setAttribute(Qt::WA_DeleteOnClose, false);
        form_->show();
    }
    // Closes the window, answering its questions in order (1 yes, 2 no).
    void CloseAnswering(std::vector<int> answers)
    {
        for (int answer : answers)
            dialogs_.ThenResult(answer);
        form_->close();
        EXPECT_TRUE(dialogs_.answers.empty());
    }
    Bytes Inserted(int row) const { return BodyOf(*owner_.List.Get(row)); }
    void Select(int row) { form_->ShowSysExMsg(row); }
    QString Cell(int row, int column) const { return form_->ListViewSysEx->topLevelItem(row)->text(column); }
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < form_->ListViewSysEx->topLevelItemCount(); ++row)
            names << Cell(row, 1);
        return names;
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* viewport = form_->ListViewSysEx->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    QPoint RowCentre(int row) const
    {
        return form_->ListViewSysEx->visualItemRect(form_->ListViewSysEx->topLevelItem(row)).center();
    }

    TXgDataFolders folders_;
    TScriptedDialogs dialogs_;
    TRecordingSettings settings_;
    TReloadRecorder host_;
    TTestXgOwner owner_;
    TFormSysExMsg* form_ = nullptr;
};

// ------------------------------------------------------------ insertion

struct InsertCase {
    int row;
    int device;
    int channel;
    int note;
    int controller;  // index into the controller choice
    Bytes expected;
};

TEST_F(SysExWindow, InsertFillsEachPlaceholderFromItsChoice)
{
    const InsertCase cases[] = {
        {0, 3, 0, 0, 0, {0x43, 0x13, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}},
        {1, 0, 4, 60, 0, {0x43, 0x10, 0x4C, 0x08, 0x04, 0x0B, 0x3C, 0xF7}},
        // The second device placeholder keeps its letter, read as 0.
        {2, 5, 0, 0, 0, {0x43, 0x15, 0x10, 0xF7}},
        // "7 Main Volume" gives 7; "Undefined" has no number and gives 0.
        {3, 0, 0, 0, 0, {0x43, 0x10, 0x4C, 0x00, 0x07, 0xF7}},
        {3, 0, 0, 0, 1, {0x43, 0x10, 0x4C, 0x00, 0x00, 0xF7}},
    };
    ASSERT_EQ(form_->ComboBoxController->count(), 2);
    for (const InsertCase& c : cases) {
        owner_.List.Clear();
        Select(c.row);
        form_->ComboBoxDevice->setCurrentIndex(c.device);
        form_->ComboBoxMidiChan->setCurrentIndex(c.channel);
        form_->ComboBoxNoteSysex->setCurrentIndex(c.note);
        form_->ComboBoxController->setCurrentIndex(c.controller);
        QTest::mouseClick(form_->ButtonInsertMidi, Qt::LeftButton);
        ASSERT_EQ(owner_.List.Count(), 1) << "row " << c.row;
        EXPECT_EQ(Inserted(0), c.expected) << "row " << c.row;
    }
    EXPECT_EQ(form_->ComboBoxNoteSysex->itemText(60), "60 - C3");
}

TEST_F(SysExWindow, ChoicesShowOnlyForThePlaceholdersOfTheSelectedMessage)
{
    Select(1);
    EXPECT_TRUE(form_->ComboBoxDevice->isVisible());
    EXPECT_TRUE(form_->ComboBoxMidiChan->isVisible());
    EXPECT_TRUE(form_->ComboBoxNoteSysex->isVisible());
    EXPECT_FALSE(form_->ComboBoxPanelPart->isVisible());
    EXPECT_FALSE(form_->ComboBoxController->isVisible());
    EXPECT_TRUE(form_->ButtonInsertMidi->isEnabled());
    // Removing works on the rows of the XG memory page.
    EXPECT_TRUE(form_->ButtonRemoveMidi->isEnabled());
    Select(-1);
    EXPECT_FALSE(form_->ComboBoxDevice->isVisible());
    EXPECT_FALSE(form_->ButtonInsertMidi->isEnabled());
}

TEST_F(SysExWindow, TheXPromptInsertsOnlyATextWithoutXThatFitsTheBuffer)
{
    Select(4);
    dialogs_.Then(AnswerText("43,10,4C,00,00,7D,02,F7"));
    QTest::mouseClick(form_->ButtonInsertMidi, Qt::LeftButton);
    ASSERT_EQ(owner_.List.Count(), 1);
    EXPECT_EQ(Inserted(0), (Bytes{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7D, 0x02, 0xF7}));

    dialogs_.ThenResult(2);
    form_->ButtonInsertMidiClick();
    EXPECT_EQ(owner_.List.Count(), 1);
    EXPECT_TRUE(settings_.errors.empty());

    std::string tooLong;
    for (size_t i = 0; i <= kHexBufferSize; ++i)
        tooLong += "01,";
    dialogs_.Then(AnswerText(tooLong));
    form_->ButtonInsertMidiClick();
    EXPECT_EQ(owner_.List.Count(), 1);
    EXPECT_EQ(settings_.errors, (std::vector<std::string>{"Error: Too many bytes are entered..."}));
}

// What the user types over the Xs is inserted only as typed and only with
// data bytes: an X left in the text, a character that is no hex digit, or a
// byte above 7F (which other MIDI readers refuse the whole file for) is
// refused with a message that names it, and nothing is inserted.
TEST_F(SysExWindow, TheXPromptRefusesTextThatIsNotHexAndBytesAbove7FWithAMessage)
{
    const std::pair<const char*, std::string> refused[] = {
        {"43,10,4C,00,00,7D,XX,F7", "Error: Byte 7 is not a hex byte: \"XX\"."},
        {"43,10,4C,00,00,7D,GZ,F7", "Error: Byte 7 is not a hex byte: \"GZ\"."},
        {"43 10 4C 00 00 7D 0X F7", "Error: Byte 7 is not a hex byte: \"0X\"."},
        {"43,10,4C,00,00,7D,FF,F7",
         "Error: Byte 7 after F0 is FF: the bytes of a System Exclusive message between F0 and F7 go from 00 to 7F."},
    };
    Select(4);
    for (const auto& [typed, message] : refused) {
        settings_.errors.clear();
        dialogs_.Then(AnswerText(typed));
        QTest::mouseClick(form_->ButtonInsertMidi, Qt::LeftButton);
        EXPECT_EQ(owner_.List.Count(), 0) << typed;
        EXPECT_EQ(settings_.errors, (std::vector<std::string>{message})) << typed;
    }
    // A template with a fixed byte above 7F is refused the same way.
    XgData.SysExMessages.Get(0)->Parse("43,1v,4C,00,00,FE,00,F7");
    form_->FillCatalogue();
    Select(0);
    settings_.errors.clear();
    QTest::mouseClick(form_->ButtonInsertMidi, Qt::LeftButton);
    EXPECT_EQ(owner_.List.Count(), 0);
    ASSERT_EQ(settings_.errors.size(), 1u);
    EXPECT_EQ(settings_.errors[0].rfind("Error: Byte 6 after F0 is FE", 0), 0u) << settings_.errors[0];
}

// ------------------------------------------------------------ catalogue edits

TEST_F(SysExWindow, EditWithoutAChangeLeavesTheCatalogueUnchanged)
{
    Select(1);
    dialogs_.Then(PressOk<TFormSysExEdit>);
    form_->pmSysExEditClick();
    EXPECT_FALSE(form_->CatalogueChanged);

    dialogs_.Then([](QDialog& dialog) {
        dynamic_cast<TFormSysExEdit&>(dialog).EditName->setText("Renamed");
        return PressOk<TFormSysExEdit>(dialog);
    });
    form_->pmSysExEditClick();
    EXPECT_TRUE(form_->CatalogueChanged);
    EXPECT_EQ(Cell(1, 1), "Renamed");
    EXPECT_EQ(form_->SelectedCatalogueRow(), 1);
}

// OK refuses a template text that does not parse and names its first bad
// item; the dialog stays open with the text, and the entry keeps its bytes
// until the text is mended.
TEST_F(SysExWindow, ATemplateThatDoesNotParseIsRefusedAndTheEntryKeepsItsBytes)
{
    const std::pair<const char*, std::string> refused[] = {
        {"43 1v 4C 08 PP 07 XX F7",
         "Error: Byte 1 of the SysEx is neither hex nor a placeholder: \"43 1v 4C 08 PP 07 XX F7\". Each byte is two "
         "characters, and a \",\" separates the bytes."},
        {"43,1v,GZ,08,F7",
         "Error: Byte 3 of the SysEx is neither hex nor a placeholder: \"GZ\". Each byte is two characters, and a "
         "\",\" separates the bytes."},
        {"", "Error: The SysEx holds no byte."},
    };
    for (const auto& [typed, message] : refused) {
        settings_.errors.clear();
        Select(1);
        bool stayedOpen = false;
        dialogs_.Then([&stayedOpen, typed = typed](QDialog& dialog) {
            auto& edit = dynamic_cast<TFormSysExEdit&>(dialog);
            edit.EditSysEx->setText(typed);
            stayedOpen = PressOk<TFormSysExEdit>(dialog) != 1 && edit.EditSysEx->text() == typed;
            return dialog.result();
        });
        form_->pmSysExEditClick();
        EXPECT_TRUE(stayedOpen) << typed;
        EXPECT_EQ(settings_.errors, (std::vector<std::string>{message})) << typed;
        EXPECT_EQ(Cell(1, 2), "43,1v,4C,08,0M,0B,NN,F7") << typed;
        EXPECT_FALSE(form_->CatalogueChanged) << typed;
    }

    // Mended in the open dialog, the text is taken.
    dialogs_.Then([](QDialog& dialog) {
        auto& edit = dynamic_cast<TFormSysExEdit&>(dialog);
        edit.EditSysEx->setText("43 1v");
        PressOk<TFormSysExEdit>(dialog);
        edit.EditSysEx->setText("43,1v,4C,08,PP,07,XX,F7");
        return PressOk<TFormSysExEdit>(dialog);
    });
    form_->pmSysExEditClick();
    EXPECT_EQ(Cell(1, 2), "43,1v,4C,08,PP,07,XX,F7");
    EXPECT_TRUE(form_->CatalogueChanged);
}

// An entry of the file that did not read shows its text as the file holds
// it, keeps it through an edit of its name and a save, and refuses to be
// inserted, saying why.
TEST_F(SysExWindow, AnEntryThatDidNotReadKeepsItsTextThroughEditsAndSaves)
{
    delete form_;
    const std::string catalogue = std::string(kCatalogue) + "[5]\r\nDATA=43 10 4C 00 00 7E 00 F7\r\nNAME=Typed with blanks\r\n";
    folders_.Write("xgsys.ini", catalogue);
    XgData.Load();
    Open();
    EXPECT_EQ(Cell(5, 2), "43 10 4C 00 00 7E 00 F7");

    Select(5);
    QTest::mouseClick(form_->ButtonInsertMidi, Qt::LeftButton);
    EXPECT_EQ(owner_.List.Count(), 0);
    ASSERT_EQ(settings_.errors.size(), 1u);
    EXPECT_EQ(settings_.errors[0].rfind("Error: Byte 1 of the SysEx is neither hex nor a placeholder: \"43 10 4C", 0),
              0u)
        << settings_.errors[0];

    dialogs_.Then([](QDialog& dialog) {
        auto& edit = dynamic_cast<TFormSysExEdit&>(dialog);
        EXPECT_EQ(edit.EditSysEx->text(), "43 10 4C 00 00 7E 00 F7");
        edit.EditName->setText("Renamed");
        return PressOk<TFormSysExEdit>(dialog);
    });
    form_->pmSysExEditClick();
    EXPECT_EQ(Cell(5, 1), "Renamed");
    EXPECT_EQ(Cell(5, 2), "43 10 4C 00 00 7E 00 F7");
    form_->mSaveClick();
    std::string expected = catalogue;
    expected.replace(expected.find("NAME=Typed with blanks"), 22, "NAME=Renamed");
    EXPECT_EQ(folders_.Read("xgsys.ini"), expected);
}

TEST_F(SysExWindow, CreateInsertsBeforeTheSelectedRowOrAppends)
{
    Select(1);
    dialogs_.Then(PressOk<TFormSysExEdit>);
    form_->pmSysExAddClick();
    EXPECT_EQ(Names(), (QStringList{"XG System On", "New", "Note shift", "Two devices", "Controller",
                                    "Drum Setup Reset"}));
    EXPECT_EQ(Cell(1, 2), "43,1v,4C,00,00,7E,00,F7");
    EXPECT_EQ(form_->SelectedCatalogueRow(), 1);
    EXPECT_TRUE(form_->CatalogueChanged);

    Select(-1);
    dialogs_.Then([](QDialog& dialog) {
        dynamic_cast<TFormSysExEdit&>(dialog).EditName->setText("  ");
        return PressOk<TFormSysExEdit>(dialog);
    });
    form_->pmSysExAddClick();
    EXPECT_EQ(XgData.SysExMessages.Count(), 6);
    EXPECT_EQ(form_->StatusText(0), "SysEx: 6");
}

TEST_F(SysExWindow, ADropBelowTheLastRowMovesTheMessageToTheEnd)
{
    const int last = form_->ListViewSysEx->topLevelItemCount() - 1;
    const QPoint from = RowCentre(0);
    const QPoint below = RowCentre(last) + QPoint(0, 200);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, from + QPoint(0, 10), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, below, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Names(), (QStringList{"Note shift", "Two devices", "Controller", "Drum Setup Reset", "XG System On"}));
    EXPECT_EQ(form_->SelectedCatalogueRow(), 0);
    EXPECT_TRUE(form_->CatalogueChanged);
}

TEST_F(SysExWindow, AMoveShorterThanSixPixelsIsNoDrag)
{
    const QPoint from = RowCentre(0);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, from + QPoint(0, 3), Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, from + QPoint(0, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Names().first(), "XG System On");
    EXPECT_FALSE(form_->CatalogueChanged);
}

TEST_F(SysExWindow, DeletingTheLastRowSelectsTheNewLastRow)
{
    const int last = form_->ListViewSysEx->topLevelItemCount() - 1;
    Select(last);
    dialogs_.ThenResult(1);
    form_->pmSysExDelClick();
    EXPECT_EQ(form_->ListViewSysEx->topLevelItemCount(), last);
    EXPECT_EQ(form_->SelectedCatalogueRow(), last - 1);
    EXPECT_TRUE(form_->CatalogueChanged);
}

TEST_F(SysExWindow, RowsShowTheFlagsAndShowSysExMsgKeepsThePage)
{
    EXPECT_EQ(Cell(2, 3), "+");
    EXPECT_EQ(Cell(2, 4), "");
    EXPECT_EQ(Cell(3, 4), "+");
    EXPECT_EQ(form_->StatusText(0), "SysEx: 5");
    EXPECT_EQ(form_->StatusText(1), "XG memory: 0");
    form_->ShowXgMemoryItem(0);
    EXPECT_EQ(form_->PageControl1->currentWidget(), form_->TabSheetXgMemory);
    EXPECT_TRUE(form_->ComboBoxDevice->isVisible());
    form_->ShowSysExMsg(3);
    EXPECT_EQ(form_->PageControl1->currentWidget(), form_->TabSheetXgMemory);
    EXPECT_EQ(form_->SelectedCatalogueRow(), 3);
}

// ------------------------------------------------------------ saving and closing

TEST_F(SysExWindow, SaveWritesTheCatalogueAndKeepsTheOldFileAsBak)
{
    Select(0);
    dialogs_.ThenResult(1);
    form_->pmSysExDelClick();
    form_->mSaveClick();
    EXPECT_FALSE(form_->CatalogueChanged);
    EXPECT_EQ(folders_.Read("xgsys.bak"), kCatalogue);
    const std::string saved = folders_.Read("xgsys.ini");
    EXPECT_EQ(saved.find("XG System On"), std::string::npos);
    EXPECT_NE(saved.find("NAME=Note shift"), std::string::npos);
    EXPECT_TRUE(settings_.errors.empty());
}

// A catalogue whose sections stop at a gap (the sections after it are not
// read) is not written over without a question: No leaves the file byte for
// byte and the edits unsaved; Yes keeps the file as ".bak", and a later save
// of the run leaves that ".bak" alone.
TEST_F(SysExWindow, ASaveOverACatalogueWithAGapAsksFirstAndKeepsItsBak)
{
    delete form_;
    const std::string gap = std::string(kCatalogue) + "[6]\r\nDATA=7E,7F,09,01,F7\r\nNAME=GM System On\r\n";
    folders_.Write("xgsys.ini", gap);
    XgData.Load();
    ASSERT_EQ(XgData.SysExMessages.Count(), 5);
    Open();
    std::vector<std::string> asked;
    const auto answer = [&](int result) {
        dialogs_.Then([&asked, result](QDialog& dialog) {
            asked.push_back(dialog.windowTitle().toStdString() + ": " +
                            static_cast<QMessageBox&>(dialog).text().toStdString());
            return result;
        });
    };
    Select(0);
    dialogs_.ThenResult(1);
    form_->pmSysExDelClick();
    answer(mrNo);
    form_->mSaveClick();
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "Attention...: \"xgsys.ini\" did not read whole:\n"
                         "\"xgsys.ini\" [5]: missing; the entries after it are not read\n"
                         "A save writes only what was read and keeps the old file as \"xgsys.bak\".\nSave it?"}));
    EXPECT_EQ(folders_.Read("xgsys.ini"), gap);
    EXPECT_FALSE(std::filesystem::exists(folders_.data / "xgsys.bak"));
    EXPECT_TRUE(form_->CatalogueChanged);
    EXPECT_TRUE(settings_.errors.empty());

    answer(mrYes);
    form_->mSaveClick();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(form_->CatalogueChanged);
    EXPECT_EQ(folders_.Read("xgsys.bak"), gap);
    EXPECT_EQ(folders_.Read("xgsys.ini").find("XG System On"), std::string::npos);
    // The file now holds what was read: the next save asks nothing and
    // leaves the ".bak" as it is.
    Select(0);
    dialogs_.ThenResult(1);
    form_->pmSysExDelClick();
    form_->mSaveClick();
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(folders_.Read("xgsys.bak"), gap);
    EXPECT_TRUE(settings_.errors.empty());
}

TEST_F(SysExWindow, SavingTheChangedMemoryListMakesTheCloseReloadTheModel)
{
    XgData.MemoryItems.Add()->Name = "Part note shift";
    form_->MarkXgMemoryChanged();
    form_->mSaveClick();
    EXPECT_FALSE(form_->XgMemoryChanged);
    EXPECT_TRUE(form_->XgMemorySaved);
    EXPECT_NE(folders_.Read("xgmemory.ini").find("Part note shift"), std::string::npos);
    EXPECT_EQ(folders_.Read("xgmemory.bak"), "[EFFECTS]\r\n[XGMEMORY]\r\n");
    CloseAnswering({});
    EXPECT_EQ(host_.reloads, (std::vector<bool>{false}));
}

TEST_F(SysExWindow, AFailedSaveIsReportedKeepsTheFlagsAndTheClosePostsNothing)
{
    XgData.MemoryItems.Add()->Name = "Part note shift";
    form_->MarkXgMemoryChanged();
    Select(0);
    dialogs_.ThenResult(1);
    form_->pmSysExDelClick();
    // A data folder that cannot be written.
    DataFolder = (folders_.data / "missing").string() + "/";
    form_->mSaveClick();
    ASSERT_EQ(settings_.errors.size(), 2u);
    EXPECT_NE(settings_.errors[0].find("missing/xgmemory.ini"), std::string::npos) << settings_.errors[0];
    EXPECT_NE(settings_.errors[1].find("missing/xgsys.ini"), std::string::npos) << settings_.errors[1];
    EXPECT_TRUE(form_->XgMemoryChanged);
    EXPECT_TRUE(form_->CatalogueChanged);
    EXPECT_FALSE(form_->XgMemorySaved);
    CloseAnswering({1, 1});
    EXPECT_EQ(settings_.errors.size(), 4u);
    EXPECT_TRUE(host_.reloads.empty());
    DataFolder = folders_.data.folderText();
    EXPECT_EQ(folders_.Read("xgsys.ini"), kCatalogue);
}

TEST_F(SysExWindow, WithoutAMemoryFileTheSaveWritesNothingAndSaysSo)
{
    delete form_;
    std::filesystem::remove(folders_.data / "xgmemory.ini");
    XgData.Load();
    Open();
    XgData.MemoryItems.Add()->Name = "Part note shift";
    form_->MarkXgMemoryChanged();
    form_->SaveXgMemory();
    ASSERT_EQ(settings_.errors.size(), 1u);
    EXPECT_NE(settings_.errors[0].find("xgmemory.ini"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folders_.data / "xgmemory.ini"));
    EXPECT_TRUE(form_->XgMemoryChanged);
    EXPECT_FALSE(form_->XgMemorySaved);
}

TEST_F(SysExWindow, NoToBothQuestionsKeepsTheMemoryEditsAndReadsTheCatalogueBack)
{
    XgData.MemoryItems.Add()->Name = "Part note shift";
    form_->MarkXgMemoryChanged();
    Select(0);
    dialogs_.ThenResult(1);
    form_->pmSysExDelClick();
    CloseAnswering({2, 2});
    EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{"FormYesNo", "FormYesNo", "FormYesNo"}));
    ASSERT_EQ(XgData.MemoryItems.Count(), 1);
    EXPECT_EQ(XgData.MemoryItems.Get(0)->Name, "Part note shift");
    ASSERT_EQ(XgData.SysExMessages.Count(), 5);
    EXPECT_EQ(XgData.SysExMessages.Get(0)->Name, "XG System On");
    EXPECT_EQ(folders_.Read("xgmemory.ini"), "[EFFECTS]\r\n[XGMEMORY]\r\n");
    EXPECT_TRUE(host_.reloads.empty());
    // The edits show again in a new window.
    delete form_;
    Open();
    EXPECT_EQ(form_->StatusText(1), "XG memory: 1");
}

TEST_F(SysExWindow, TheChoicesAndColumnsComeBackInTheNextWindow)
{
    OpenSettings("Brevanto.ini");
    delete form_;
    Open();
    form_->ComboBoxDevice->setCurrentIndex(5);
    form_->ComboBoxMidiChan->setCurrentIndex(9);
    form_->ComboBoxNoteSysex->setCurrentIndex(61);
    form_->ComboBoxPanelPart->setCurrentIndex(3);
    form_->ComboBoxController->setCurrentIndex(1);
    form_->ListViewSysEx->setColumnWidth(1, 123);
    QTest::keyClick(form_, Qt::Key_Escape);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(SettingsIni->ReadInteger("SYSEXMSG", "DEVICE", -1), 5);
    EXPECT_EQ(SettingsIni->ReadInteger("SysExMsg_LVSysEx", "ListViewSysEx_col2", -1), 123);
    delete form_;
    Open();
    EXPECT_EQ(form_->ComboBoxDevice->currentIndex(), 5);
    EXPECT_EQ(form_->ComboBoxMidiChan->currentIndex(), 9);
    EXPECT_EQ(form_->ComboBoxNoteSysex->currentIndex(), 61);
    EXPECT_EQ(form_->ComboBoxPanelPart->currentIndex(), 3);
    EXPECT_EQ(form_->ComboBoxController->currentIndex(), 1);
    EXPECT_EQ(form_->ListViewSysEx->columnWidth(1), 123);
    delete form_;
    form_ = nullptr;
    CloseSettings();
}

// ------------------------------------------------------------ openers

TEST_F(SysExWindow, SysExMessagesClosesAnOpenWindowFirstWithItsQuestions)
{
    delete form_;
    form_ = nullptr;
    TTestXgOwner other;
    TFormSysExMsg* first = OpenSysExMessagesFor(&owner_);
    ASSERT_EQ(FormSysExMsg, first);
    first->CatalogueChanged = true;
    dialogs_.ThenResult(2);
    TFormSysExMsg* second = OpenSysExMessagesFor(&other);
    EXPECT_EQ(FormSysExMsg, second);
    EXPECT_EQ(second->Owner, &other);
    EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{"FormYesNo"}));
}

TEST_F(SysExWindow, ACatalogueEventOpensTheWindowWhichKeepsItsOwner)
{
    delete form_;
    form_ = nullptr;
    const uint8_t shift[] = {0x43, 0x12, 0x4C, 0x08, 0x03, 0x0B, 0x40, 0xF7};
    ASSERT_TRUE(ShowInSysExWindow(&owner_, shift, sizeof shift));
    ASSERT_NE(FormSysExMsg, nullptr);
    EXPECT_EQ(FormSysExMsg->SelectedCatalogueRow(), 1);
    TTestXgOwner other;
    const uint8_t on[] = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    ASSERT_TRUE(ShowInSysExWindow(&other, on, sizeof on));
    EXPECT_EQ(FormSysExMsg->Owner, &owner_);
    EXPECT_EQ(FormSysExMsg->SelectedCatalogueRow(), 0);
    const uint8_t unknown[] = {0x41, 0x10, 0x42, 0x12, 0xF7};
    EXPECT_FALSE(ShowInSysExWindow(&other, unknown, sizeof unknown));
}

TEST_F(SysExWindow, BeforeAModelReloadTheSysExWindowAndTheViewerClose)
{
    delete form_;
    form_ = nullptr;
    // Built first: it replaces the model, which closes the XG windows.
    XGEFFECT* reverb = BuildTestReverb();
    OpenSysExMessagesFor(&owner_)->CatalogueChanged = true;
    FormViewDefault = new TFormViewDefault(&owner_, reverb);
    FormViewDefault->show();
    dialogs_.ThenResult(2);
    CloseXgModelViews();
    EXPECT_EQ(FormSysExMsg, nullptr);
    EXPECT_EQ(FormViewDefault, nullptr);
    EXPECT_EQ(dialogs_.shown, (std::vector<std::string>{"FormYesNo"}));
}

TEST_F(SysExWindow, TheTemplateDialogTicksTheBoxesOfTheDisabledFlags)
{
    SYSEX_MSG message;
    message.Name = "Half";
    message.Parse("43,1v,F7");
    message.Enabled = false;
    TFormSysExEdit dialog(form_);
    dialog.LoadMessage(message);
    EXPECT_TRUE(dialog.CheckBoxDisabled->isChecked());
    EXPECT_FALSE(dialog.CheckBoxDisabledOTS->isChecked());
    EXPECT_EQ(dialog.EditSysEx->text(), "43,1v,F7");
    SYSEX_MSG stored;
    dialog.StoreMessage(stored);
    EXPECT_TRUE(stored.Equals(message));
}

// ------------------------------------------------------------ the shipped catalogue

// The placeholder letters that a filled template still holds: the insertion
// fills "v", "m", "nn", "pp" and "rr" once each, and the user replaces the
// "X"s; any other placeholder would be inserted as 0, whatever was chosen.
std::string UnfilledPlaceholders(const std::string& templateText)
{
    TSysExChoices choices;
    choices.Device = 1;
    choices.Channel = 2;
    choices.Note = 3;
    choices.PanelPart = 3;
    choices.Controller = 5;
    std::string left;
    for (char c : FillSysExPlaceholders(templateText, choices))
        if (std::string("VMNPRvmnpr").find(c) != std::string::npos)
            left += c;
    return left;
}

TEST(ShippedSysExCatalogue, EveryPlaceholderIsOneTheInsertionFills)
{
    // The rule itself: the forms it fills, and forms it leaves behind.
    const struct {
        const char* text;
        const char* left;
    } forms[] = {
        {"43,1v,4C,08,PP,0B,XX,F7", ""}, {"43,1v,4C,08,0M,NN,RR,F7", ""}, {"43,1v,4C,08,0P,0B,XX,F7", "P"},
        {"43,1v,1v,F7", "v"},           {"43,1v,4C,0N,F7", "N"},          {"43,1v,4C,RR,RR,F7", "RR"},
    };
    for (const auto& form : forms)
        EXPECT_EQ(UnfilledPlaceholders(form.text), form.left) << form.text;

    SYSEX_MSG_LIST catalogue;
    catalogue.LoadFromFile((testpaths::dataDir() / "xgsys.ini").string());
    ASSERT_GT(catalogue.Count(), 20);
    int panelParts = 0;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const SYSEX_MSG& message = *catalogue.Get(i);
        const std::string text = message.ToText();
        ASSERT_FALSE(text.empty()) << message.Name;
        EXPECT_EQ(UnfilledPlaceholders(text), "") << message.Name << ": " << text;
        panelParts += message.HasP() ? 1 : 0;
    }
    EXPECT_EQ(panelParts, 2);
}

// "Part Volume" and "Part Mode" insert the part chosen under "Panel part".
TEST(ShippedSysExCatalogue, PartTemplatesInsertTheChosenPanelPart)
{
    TXgDataFolders folders;
    LoadShippedCatalogue(folders);
    TScriptedDialogs dialogs;
    TRecordingSettings settings;
    TReloadRecorder host;
    TTestXgOwner owner;
    auto* form = new TFormSysExMsg(&owner);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    const struct {
        const char* name;
        uint8_t address;
    } templates[] = {{"Part Volume", 0x0B}, {"Part Mode", 0x07}};
    for (const auto& t : templates) {
        int row = -1;
        for (int r = 0; r < form->ListViewSysEx->topLevelItemCount(); ++r)
            if (form->ListViewSysEx->topLevelItem(r)->text(1) == t.name)
                row = r;
        ASSERT_GE(row, 0) << t.name;
        form->ShowSysExMsg(row);
        ASSERT_TRUE(form->ComboBoxPanelPart->isVisible()) << t.name;
        for (int part = 0; part < 4; ++part) {
            owner.List.Clear();
            form->ComboBoxDevice->setCurrentIndex(0);
            form->ComboBoxPanelPart->setCurrentIndex(part);
            // The user replaces the X of the value with 64.
            dialogs.Then([](QDialog& dialog) {
                auto& input = dynamic_cast<QInputDialog&>(dialog);
                input.setTextValue(input.textValue().replace("XX", "64"));
                return 1;
            });
            QTest::mouseClick(form->ButtonInsertMidi, Qt::LeftButton);
            ASSERT_EQ(owner.List.Count(), 1) << t.name;
            EXPECT_EQ(BodyOf(*owner.List.Get(0)), (Bytes{0x43, 0x10, 0x4C, 0x08, uint8_t(part), t.address, 0x64, 0xF7}))
                << t.name << ", " << form->ComboBoxPanelPart->currentText().toStdString();
        }
    }
    delete form;
    CloseXgModelViews();
}

// Choosing a catalogue message shows the device box and the choices its
// placeholders need; none of it may make the window larger, which would
// push its buttons and status bar off a small screen. Every message of the
// shipped catalogue is chosen in a window as small as it can be.
TEST(SysExWindowSize, ChoosingAnyMessageOfTheShippedCatalogueKeepsTheWindowsSize)
{
    TXgDataFolders folders;
    LoadShippedCatalogue(folders);
    TScriptedDialogs dialogs;
    TRecordingSettings settings;
    TTestXgOwner owner;
    {
        TFormSysExMsg form(&owner);
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.show();
        ASSERT_GT(form.ListViewSysEx->topLevelItemCount(), 20);
        form.ShowSysExMsg(-1);
        QCoreApplication::processEvents();
        form.resize(form.minimumSizeHint());
        QCoreApplication::processEvents();
        const QSize size = form.size();
        bool deviceShown = false, partShown = false;
        for (int row = 0; row < form.ListViewSysEx->topLevelItemCount(); ++row) {
            form.ShowSysExMsg(row);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            deviceShown = deviceShown || form.ComboBoxDevice->isVisible();
            partShown = partShown || form.ComboBoxPanelPart->isVisible();
            ASSERT_EQ(form.size(), size) << "row " << row << " \""
                                         << form.ListViewSysEx->topLevelItem(row)->text(1).toStdString() << "\"";
        }
        EXPECT_TRUE(deviceShown && partShown);
    }
    CloseXgModelViews();
}

}  // namespace
