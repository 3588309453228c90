// The effect definition editor on an effect loaded from a data folder of the
// test's own: its layout settings, the header fields, saving and closing,
// the type list and its commands, and the XG effects window's two commands
// that open it.
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "XgTestSupport.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "xg/EffectDeletes.h"
#include "xg/EffectEditorParts.h"
#include "xg/EffectParams.h"
#include "xg/UFEffectEdit.h"
#include "xg/UFSelXgTable.h"
#include "xg/UFViewDefault.h"
#include "xg/UFXg.h"
#include "xg/UFrEffect.h"
#include "ui/UFMess.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Window options that answer the yes/no and text questions from a script
// and record every question and error box.
class TScriptedSettings : public TRecordingSettings {
public:
    bool YesNoDialog(QWidget*, const std::string& text, const std::string& title) override
    {
        questions.push_back(title + ": " + text);
        if (yesNo.empty()) {
            ADD_FAILURE() << "unexpected question " << text;
            return false;
        }
        const bool answer = yesNo.front();
        yesNo.pop_front();
        return answer;
    }
    bool InputText(QWidget*, const std::string& caption, const std::string& prompt, std::string& text) override
    {
        inputs.push_back(caption + ": " + prompt + " [" + text + "]");
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected text question " << prompt;
            return false;
        }
        const std::string answer = answers.front();
        answers.pop_front();
        if (answer == "\x1b")  // Cancel
            return false;
        text = answer;
        return true;
    }
    std::deque<bool> yesNo;
    std::deque<std::string> answers;
    std::vector<std::string> questions;
    std::vector<std::string> inputs;
};

class TSaveAs : public TScriptedDialogs {
public:
    bool SaveFile(QWidget*, TFileDialogRequest& request) override
    {
        proposed = request.FileName.toStdString();
        request.FileName = QString::fromStdString(chosen);
        return !chosen.empty();
    }
    std::string chosen;
    std::string proposed;
};

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void FreeDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class EffectEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDataFolder_ = DataFolder;
        DataFolder = data_.folderText();
        SetExeFolderOverride(program_.folderText());
        settingsStore_ = std::make_unique<TFastIniFile>((data_ / "Brevanto.ini").string());
        SettingsIni = settingsStore_.get();
        // The test reverb as a definition file of the data folder.
        BuildTestReverb()->SaveToFile((data_ / "rev.ini").string());
        Write(data_ / "xgmemory.ini", "[EFFECTS]\r\n0=rev.ini\r\n[XGMEMORY]\r\n");
        XgData.Load();
        effect_ = XgData.Effects.Get(0);
        ASSERT_NE(effect_, nullptr);
        effect_->FilePath = DataFolder + "rev.ini";
    }
    void TearDown() override
    {
        delete editor_.data();
        delete xg_.data();
        FreeDeferred();
        EXPECT_EQ(FormEffectEditor, nullptr);
        XgData.Close();
        SettingsIni = nullptr;
        settingsStore_->Modified = false;
        DataFolder = savedDataFolder_;
        SetExeFolderOverride("");
    }
    TFormEffectEditor* Open()
    {
        editor_ = ShowEffectEditor(&owner_, effect_);
        editor_->activateWindow();
        QApplication::setActiveWindow(editor_);
        return editor_;
    }
    void OpenXgWindow()
    {
        xg_ = new TFormXg(&owner_);
        xg_->CreateEffectPages();
        xg_->show();
        FormXg = xg_;
    }
    void Close()
    {
        editor_->close();
        FreeDeferred();
    }
    // Types as the user does, key by key, after emptying the field.
    static void TypeInto(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    QStringList TypeNames() const
    {
        QStringList names;
        for (int i = 0; i < editor_->ListBoxTypeNames->count(); ++i)
            names << editor_->ListBoxTypeNames->item(i)->text();
        return names;
    }

    testpaths::TempDir data_;
    testpaths::TempDir program_;
    std::string savedDataFolder_;
    std::unique_ptr<TFastIniFile> settingsStore_;
    TSaveAs dialogs_;
    TScriptedSettings settings_;
    TReloadRecorder host_;
    TTestXgOwner owner_;
    XGEFFECT* effect_ = nullptr;
    QPointer<TFormEffectEditor> editor_;
    QPointer<TFormXg> xg_;
};

TEST_F(EffectEditor, OpensOnItsEffectAndFreesTheLoadingNotice)
{
    Open();
    EXPECT_EQ(editor_->windowTitle(), "XG Effect Editor");
    EXPECT_EQ(editor_->EditEffectName->text(), "Reverb");
    EXPECT_EQ(editor_->EditEffectAdrH->text(), "02");
    EXPECT_EQ(editor_->EditEffectAdrM->text(), "01");
    EXPECT_EQ(editor_->EditEffectAdrL->text(), "00");
    EXPECT_EQ(TypeNames(), (QStringList{"No Effect", "Hall 1", "Room 1"}));
    EXPECT_EQ(editor_->ComboBoxDefault->count(), 3);
    EXPECT_EQ(editor_->StatusText(0), "Effect types: 3");
    EXPECT_EQ(editor_->StatusText(2).toStdString(), DataFolder + "rev.ini");
    EXPECT_FALSE(editor_->Modified);
    // The notice stands until the queued call after the show.
    ASSERT_NE(FormMess, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(FormMess, nullptr);
    // A second opener shows the same editor on its own effect.
    EXPECT_EQ(ShowEffectEditor(&owner_, XgData.Effects.Get(0)), editor_.data());
}

// The tree watches the parameter lists of the parameter panel, which may
// go first when the editor is freed: the tree's filter never asks a list
// that is going for its parts (it did, which the undefined behaviour
// sanitizer reports).
TEST_F(EffectEditor, GoesWithoutItsTreeReadingTheListsOfItsPanel)
{
    Open();
    ASSERT_NE(EffectEditorParts(*editor_), nullptr);
    delete editor_.data();
    EXPECT_EQ(FormEffectEditor, nullptr);
}

// An editor opened again before the first one's queued removal of its
// notice ran: that removal leaves the new notice alone (it took whatever
// notice was shown, so the outcome hung on the order of the tests).
TEST_F(EffectEditor, ALoadingNoticeGoesOnlyWithItsOwnEditorsCall)
{
    Open();
    delete editor_.data();
    FreeDeferred();
    Open();
    ASSERT_NE(FormMess, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(FormMess, nullptr);
}

TEST_F(EffectEditor, StoredTypePanelHeightIsKeptBetween100And500)
{
    const struct {
        int stored;
        int shown;
    } cases[] = {{50, 100}, {900, 500}, {230, 230}};
    for (const auto& c : cases) {
        SettingsIni->WriteInteger("EFFECTEDITOR", "Height", 800);
        SettingsIni->WriteInteger("EFFECTEDITOR", "PanelType", c.stored);
        Open();
        QCoreApplication::processEvents();
        EXPECT_EQ(editor_->PanelTypesHeight(), c.shown) << c.stored;
        Close();
        EXPECT_EQ(SettingsIni->ReadInteger("EFFECTEDITOR", "PanelType", 0), c.shown);
    }
}

TEST_F(EffectEditor, HeaderFieldsEditTheEffectInPlace)
{
    Open();
    TypeInto(editor_->EditEffectAdrH, "1F");
    EXPECT_EQ(effect_->H, 0x1F);
    EXPECT_TRUE(editor_->Modified);
    TypeInto(editor_->EditEffectAdrL, "zz");
    EXPECT_EQ(effect_->L, 0x00);
    TypeInto(editor_->EditEffectName, "Big Reverb");
    EXPECT_EQ(effect_->Name, "Big Reverb");
    editor_->ComboBoxDefault->setCurrentIndex(2);
    EXPECT_EQ(effect_->DefaultType, 2);
}

// An XG message carries only bytes 00 to 7F: the address fields and the
// type value refuse the key that would make a byte above 7F, and a text set
// another way is not stored.
TEST_F(EffectEditor, TypedBytesAbove7FAreRefused)
{
    Open();
    editor_->SelectType(1);
    const struct Case {
        const char* field;
        const char* typed;
        const char* shown;  // what the field holds after the keys
        int stored;         // the byte or type value the effect keeps
    } cases[] = {
        {"EditEffectAdrH", "7F", "7F", 0x7F}, {"EditEffectAdrH", "80", "8", 0x08},
        {"EditEffectAdrH", "1FF", "1F", 0x1F}, {"EditEffectAdrM", "FF", "F", 0x0F},
        {"EditEffectAdrL", "0080", "008", 0x08}, {"EditTypeValueHL", "7F7F", "7F7F", 0x7F7F},
        {"EditTypeValueHL", "0080", "000", 0x7F7F},  {"EditTypeValueHL", "0170", "0170", 0x0170},
        {"EditTypeValueHL", "01F0", "010", 0x0170},  {"EditTypeValueHL", "9", "", 0x0170},
    };
    for (const Case& c : cases) {
        auto* edit = editor_->findChild<QLineEdit*>(c.field);
        ASSERT_NE(edit, nullptr) << c.field;
        TypeInto(edit, c.typed);
        EXPECT_EQ(edit->text().toStdString(), c.shown) << c.field << " " << c.typed;
        const int stored = edit == editor_->EditTypeValueHL ? effect_->Types.Get(1)->Value
                           : edit == editor_->EditEffectAdrH ? effect_->H
                           : edit == editor_->EditEffectAdrM ? effect_->M
                                                             : effect_->L;
        EXPECT_EQ(stored, c.stored) << c.field << " " << c.typed;
    }
    // A text that comes without keys (a paste, a text set by code) is not stored.
    editor_->EditEffectAdrH->setFocus();
    editor_->EditEffectAdrH->setText("90");
    EXPECT_EQ(effect_->H, 0x1F);
    editor_->EditTypeValueHL->setFocus();
    editor_->EditTypeValueHL->setText("8100");
    EXPECT_EQ(effect_->Types.Get(1)->Value, 0x0170);

    // The address of a parameter likewise.
    editor_->SelectType(1);
    auto* area = dynamic_cast<TEffectParamPanel*>(editor_->ParamArea());
    ASSERT_NE(area, nullptr);
    area->SelectRow(TEffectParamPanel::plType, 0);
    area->ListView1Click();
    QLineEdit* paramL = area->EditParaXgAdrL;
    TypeInto(paramL, "7F");
    EXPECT_EQ(effect_->Types.Get(1)->Params.Get(0)->L, 0x7F);
    TypeInto(paramL, "80");
    EXPECT_EQ(paramL->text(), "8");
    EXPECT_EQ(effect_->Types.Get(1)->Params.Get(0)->L, 0x08);

    // "Change Adr.H in effect ..." refuses an answer above 7F, with a message.
    settings_.answers = {"80"};
    editor_->mChangeAdrHClick();
    EXPECT_EQ(effect_->H, 0x1F);
    EXPECT_EQ(effect_->Types.Get(1)->Params.Get(0)->H, 0x02);
    ASSERT_EQ(settings_.errors.size(), 1u);
    EXPECT_EQ(settings_.errors[0], "Error: \"80\" is above 7F: XG addresses and data go from 00 to 7F.");
}

// A character that is no hex digit would read as another byte ("4G" as 04,
// a type value "4G00" as 0000): the address fields and the type value refuse
// its key, a text set another way is not stored, and "Change Adr.H" names it.
TEST_F(EffectEditor, TypedCharactersThatAreNoHexDigitsAreRefused)
{
    Open();
    editor_->SelectType(1);
    auto* area = dynamic_cast<TEffectParamPanel*>(editor_->ParamArea());
    ASSERT_NE(area, nullptr);
    area->SelectRow(TEffectParamPanel::plType, 0);
    area->ListView1Click();
    const struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* shown;  // what the field holds after the keys
        int stored;         // the byte or type value kept
    } cases[] = {
        {editor_->EditEffectAdrH, "4G", "4", 0x04},      {editor_->EditEffectAdrM, "G4", "4", 0x04},
        {editor_->EditEffectAdrL, "x1y2", "12", 0x12},   {editor_->EditTypeValueHL, "01Z02", "0102", 0x0102},
        {editor_->EditTypeValueHL, "7F7F9", "7F7F", 0x7F7F}, {area->EditParaXgAdrL, "4G", "4", 0x04},
        {area->EditParaXgAdrH, "-1", "1", 0x01},
    };
    auto stored = [&](QLineEdit* edit) {
        TYPE_PARAM* param = effect_->Types.Get(1)->Params.Get(0);
        return edit == editor_->EditTypeValueHL ? effect_->Types.Get(1)->Value
               : edit == editor_->EditEffectAdrH ? effect_->H
               : edit == editor_->EditEffectAdrM ? effect_->M
               : edit == editor_->EditEffectAdrL ? effect_->L
               : edit == area->EditParaXgAdrH    ? param->H
                                                 : param->L;
    };
    for (const Case& c : cases) {
        TypeInto(c.edit, c.typed);
        EXPECT_EQ(c.edit->text().toStdString(), c.shown) << c.typed;
        EXPECT_EQ(stored(c.edit), c.stored) << c.edit->objectName().toStdString() << " " << c.typed;
    }
    // A text that comes without keys (a paste, a text set by code) is not stored.
    for (const auto& [edit, text] : std::vector<std::pair<QLineEdit*, const char*>>{
             {editor_->EditEffectAdrH, "4G"}, {editor_->EditTypeValueHL, "4G00"}, {area->EditParaXgAdrL, "1Z"}}) {
        const int before = stored(edit);
        edit->setFocus();
        edit->setText(text);
        EXPECT_EQ(stored(edit), before) << text;
    }

    // "Change Adr.H in effect ..." names an answer that is no hex number.
    settings_.answers = {"4G"};
    editor_->mChangeAdrHClick();
    EXPECT_EQ(effect_->H, 0x04);
    EXPECT_EQ(effect_->Types.Get(1)->Params.Get(0)->H, 0x01);
    ASSERT_EQ(settings_.errors.size(), 1u);
    EXPECT_EQ(settings_.errors[0], "Error: \"4G\" is not a hex number.");
}

TEST_F(EffectEditor, WithNoTypesTheListHasOneColumn)
{
    Open();
    EXPECT_GT(editor_->TypeColumnCount(), 1);
    effect_->Types.Clear();
    editor_->ShowEffect();
    EXPECT_EQ(editor_->TypeColumnCount(), 1);
    EXPECT_EQ(editor_->StatusText(0), "Effect types: 0");
}

TEST_F(EffectEditor, SaveWithoutAChangeWritesTheFileAndItsBackupAndTheClosePostsNothing)
{
    Write(data_ / "rev.ini", "old file\r\n");
    Open();
    EXPECT_TRUE(editor_->mSaveClick());
    EXPECT_EQ(Read(data_ / "rev.bak"), "old file\r\n");
    EXPECT_NE(Read(data_ / "rev.ini").find("NAME=Reverb"), std::string::npos);
    Close();
    EXPECT_TRUE(host_.reloads.empty());
    EXPECT_TRUE(settings_.questions.empty());
}

TEST_F(EffectEditor, SaveAfterAChangeMakesTheCloseAskForAReload)
{
    Open();
    TypeInto(editor_->EditEffectName, "Hall Reverb");
    EXPECT_TRUE(editor_->mSaveClick());
    EXPECT_FALSE(editor_->Modified);
    EXPECT_TRUE(editor_->Saved);
    Close();
    EXPECT_EQ(host_.reloads, (std::vector<bool>{true}));
    EXPECT_TRUE(settings_.questions.empty());
}

TEST_F(EffectEditor, SaveAsWritesElsewhereAndKeepsTheCloseQuestion)
{
    Open();
    TypeInto(editor_->EditEffectName, "Copy");
    dialogs_.chosen = (data_ / "copy.ini").string();
    editor_->mSaveAs->trigger();
    EXPECT_EQ(dialogs_.proposed, DataFolder + "rev.ini");
    EXPECT_NE(Read(data_ / "copy.ini").find("NAME=Copy"), std::string::npos);
    EXPECT_EQ(Read(data_ / "rev.ini").find("NAME=Copy"), std::string::npos);
    EXPECT_EQ(effect_->FilePath, DataFolder + "rev.ini");
    EXPECT_TRUE(editor_->Modified);
    EXPECT_FALSE(editor_->Saved);
    settings_.yesNo = {false};
    Close();
    ASSERT_EQ(settings_.questions.size(), 1u);
    EXPECT_EQ(settings_.questions[0], "Attention...: Effect is changed ...\nDo you want to save changes?");
    EXPECT_TRUE(host_.reloads.empty());
}

TEST_F(EffectEditor, NoToTheCloseQuestionClosesTheXgWindowAndPostsNothing)
{
    OpenXgWindow();
    Open();
    TypeInto(editor_->EditEffectName, "Changed");
    settings_.yesNo = {false};
    Close();
    EXPECT_EQ(settings_.questions.size(), 1u);
    EXPECT_TRUE(xg_.isNull());
    EXPECT_EQ(FormXg, nullptr);
    EXPECT_TRUE(host_.reloads.empty());
    EXPECT_EQ(Read(data_ / "rev.ini").find("Changed"), std::string::npos);
    // The edit stays in the model until it is reloaded.
    EXPECT_EQ(effect_->Name, "Changed");
}

TEST_F(EffectEditor, YesToTheCloseQuestionWritesTheFileAndAsksForAReload)
{
    Write(data_ / "rev.ini", "old file\r\n");
    Open();
    TypeInto(editor_->EditEffectName, "Changed");
    settings_.yesNo = {true};
    Close();
    EXPECT_EQ(Read(data_ / "rev.bak"), "old file\r\n");
    EXPECT_NE(Read(data_ / "rev.ini").find("NAME=Changed"), std::string::npos);
    EXPECT_EQ(host_.reloads, (std::vector<bool>{true}));
}

TEST_F(EffectEditor, AFailedSaveIsReportedAndKeepsTheEdits)
{
    // A data folder that cannot be written to, whoever runs the test.
    Write(data_ / "blocked", "a file, not a folder");
    effect_->FilePath = (data_ / "blocked" / "rev.ini").string();
    Open();
    TypeInto(editor_->EditEffectName, "Changed");
    EXPECT_FALSE(editor_->mSaveClick());
    ASSERT_EQ(settings_.errors.size(), 1u);
    EXPECT_NE(settings_.errors[0].find(effect_->FilePath), std::string::npos) << settings_.errors[0];
    EXPECT_TRUE(editor_->Modified);
    EXPECT_FALSE(editor_->Saved);
    // Nor does a failed write at the close ask for a reload.
    settings_.yesNo = {true};
    Close();
    EXPECT_EQ(settings_.errors.size(), 2u);
    EXPECT_TRUE(host_.reloads.empty());
}

TEST_F(EffectEditor, SaveAlsoWritesTheUnsavedListOfEffectFiles)
{
    XgData.AddEffectFile("new.ini");
    Open();
    EXPECT_TRUE(editor_->mSaveClick());
    EXPECT_NE(Read(data_ / "xgmemory.ini").find("1=new.ini"), std::string::npos);
    EXPECT_FALSE(XgData.MemoryStore()->Modified);
}

TEST_F(EffectEditor, XgDeviceMenuIsThereAndEveryCommandIsEnabled)
{
    Open();
    for (QAction* action : {editor_->mXGSystemOn, editor_->mAllParameterReset, editor_->mDrumSetupReset,
                            editor_->mSendGM, editor_->mSave, editor_->mSaveAs, editor_->mChangeAdrH,
                            editor_->mChangeAdrM, editor_->mViewDefault, editor_->mEditTables,
                            editor_->mCheckEffect, editor_->pmReadPSR, editor_->mExportTypes})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    EXPECT_EQ(editor_->mSendGM->text(), "Send General MIDI System On");
    EXPECT_EQ(editor_->mChangeAdrH->text(), "Change Adr.H in effect  ...");
}

TEST_F(EffectEditor, ViewDefaultShowsTheEffectAndEditTablesRunsTheTableManager)
{
    Open();
    editor_->mViewDefault->trigger();
    ASSERT_NE(FormViewDefault, nullptr);
    EXPECT_EQ(FormViewDefault->Effect, effect_);
    QPointer<TFormViewDefault> first = FormViewDefault;
    editor_->mViewDefault->trigger();
    EXPECT_NE(FormViewDefault, nullptr);
    // The first viewer is gone (a new one may well take its freed address).
    EXPECT_TRUE(first.isNull());
    bool managerMode = false;
    dialogs_.Then([&](QDialog& dialog) {
        managerMode = static_cast<TFormSelXgTable&>(dialog).ManagerMode;
        EXPECT_EQ(FormSelXgTable, &dialog);
        return int(mrCancel);
    });
    editor_->mEditTables->trigger();
    EXPECT_TRUE(managerMode);
    EXPECT_EQ(FormSelXgTable, nullptr);
    CloseDefaultsViewer();
}

// ------------------------------------------------------------ types

TEST_F(EffectEditor, ChoosingATypeFillsItsFieldsAndTheParameterCount)
{
    Open();
    editor_->SelectType(1);
    EXPECT_EQ(editor_->EditTypeName->text(), "Hall 1");
    EXPECT_EQ(editor_->EditTypeValueHL->text(), "0100");
    EXPECT_EQ(editor_->MemoTypeHint->toPlainText(), "concert hall");
    EXPECT_EQ(editor_->StatusText(1), "Parameters count: 2");
    EXPECT_FALSE(editor_->Modified);
}

TEST_F(EffectEditor, TypeNameEditsShowInTheListAndTheDefaultCombo)
{
    Open();
    editor_->SelectType(2);
    TypeInto(editor_->EditTypeName, "Room 2");
    EXPECT_EQ(effect_->Types.Get(2)->Name, "Room 2");
    EXPECT_EQ(editor_->ListBoxTypeNames->item(2)->text(), "Room 2");
    EXPECT_EQ(editor_->ComboBoxDefault->itemText(2), "Room 2");
    EXPECT_TRUE(editor_->Modified);
}

TEST_F(EffectEditor, TypeValueTextsShortOrNotHex)
{
    Open();
    editor_->SelectType(1);
    TypeInto(editor_->EditTypeValueHL, "7");
    EXPECT_EQ(effect_->Types.Get(1)->Value, 0x0100);
    EXPECT_TRUE(editor_->Modified);
    TypeInto(editor_->EditTypeValueHL, "01Z0");  // Z is refused: three digits
    EXPECT_EQ(editor_->EditTypeValueHL->text(), "010");
    EXPECT_EQ(effect_->Types.Get(1)->Value, 0x0100);
    TypeInto(editor_->EditTypeValueHL, "4a01");
    EXPECT_EQ(effect_->Types.Get(1)->Value, 0x4A01);
}

TEST_F(EffectEditor, TypeFieldsFilledByCodeChangeNothing)
{
    Open();
    editor_->EditTypeName->setText("not typed");
    editor_->SelectType(1);
    editor_->EditTypeName->clearFocus();
    editor_->EditTypeName->setText("not typed");
    EXPECT_EQ(effect_->Types.Get(1)->Name, "Hall 1");
    EXPECT_FALSE(editor_->Modified);
}

TEST_F(EffectEditor, CreateInsertsBeforeTheSelectionOrAppendsAnEmptyType)
{
    Open();
    editor_->pmTypeNewClick();
    EXPECT_EQ(TypeNames(), (QStringList{"No Effect", "Hall 1", "Room 1", ""}));
    EXPECT_EQ(editor_->SelectedType(), 3);
    editor_->SelectType(1);
    QTest::keyClick(editor_->ListBoxTypeNames, Qt::Key_Insert);
    EXPECT_EQ(TypeNames(), (QStringList{"No Effect", "NEW TYPE", "Hall 1", "Room 1", ""}));
    EXPECT_EQ(editor_->SelectedType(), 1);
    EXPECT_EQ(editor_->EditTypeValueHL->text(), "0000");
    EXPECT_TRUE(editor_->Modified);
}

TEST_F(EffectEditor, CloneCopiesTheTypeAfterItUnderTheNextName)
{
    effect_->Types.Get(0)->Name = "Chorus 9";
    Open();
    editor_->SelectType(1);
    editor_->pmTypeCloneClick();
    EXPECT_EQ(TypeNames(), (QStringList{"Chorus 9", "Hall 1", "Hall 2", "Room 1"}));
    EXPECT_EQ(editor_->SelectedType(), 2);
    const XGEFFECT_TYPE* clone = effect_->Types.Get(2);
    EXPECT_EQ(clone->Value, 0x0100);
    EXPECT_EQ(clone->Hint, "concert hall");
    ASSERT_EQ(clone->Params.Count(), 2);
    EXPECT_NE(clone->Params.Get(0), effect_->Types.Get(1)->Params.Get(0));
    EXPECT_EQ(clone->Params.Get(1)->Name, "Diffusion");
    editor_->SelectType(0);
    editor_->pmTypeCloneClick();
    EXPECT_EQ(editor_->ListBoxTypeNames->item(1)->text(), "Chorus 10");
    editor_->SelectType(4);
    editor_->pmTypeCloneClick();
    EXPECT_EQ(TypeNames().back(), "Room 2");
    EXPECT_EQ(editor_->SelectedType(), 5);
}

TEST_F(EffectEditor, DeletingAsksAndSelectsTheNextOrTheNewLast)
{
    Open();
    editor_->SelectType(2);
    settings_.yesNo = {false};
    QTest::keyClick(editor_->ListBoxTypeNames, Qt::Key_Delete);
    EXPECT_EQ(effect_->Types.Count(), 3);
    EXPECT_FALSE(editor_->Modified);
    effect_->CurrentType = effect_->Types.Get(2);
    settings_.yesNo = {true};
    editor_->pmTypeDeleteClick();
    EXPECT_EQ(TypeNames(), (QStringList{"No Effect", "Hall 1"}));
    EXPECT_EQ(editor_->SelectedType(), 1);
    EXPECT_EQ(editor_->EditTypeName->text(), "Hall 1");
    EXPECT_EQ(effect_->CurrentType, nullptr);
    EXPECT_TRUE(editor_->Modified);
    settings_.yesNo = {true, true};
    editor_->SelectType(0);
    editor_->pmTypeDeleteClick();
    editor_->pmTypeDeleteClick();
    EXPECT_EQ(effect_->Types.Count(), 0);
    EXPECT_EQ(editor_->SelectedType(), -1);
    EXPECT_EQ(editor_->StatusText(1), "");
}

// The XG effects window may show the effect the editor deletes from: its
// frame is filled again, so no row or knob keeps a deleted parameter.
TEST_F(EffectEditor, DeletionsRefillTheXgWindowsFrameOfTheEffect)
{
    OpenXgWindow();
    TFrameEffect* frame = effect_->Frame;
    ASSERT_NE(frame, nullptr);
    const auto rowParams = [&] {
        std::vector<void*> params;
        for (int row = 0; row < frame->ListView1->topLevelItemCount(); ++row)
            params.push_back(frame->ListView1->topLevelItem(row)->data(0, Qt::UserRole).value<void*>());
        return params;
    };
    XGEFFECT_TYPE* hall = effect_->Types.Get(1);
    XGEFFECT_TYPE* room = effect_->Types.Get(2);
    frame->SelectType(hall);
    ASSERT_EQ(frame->ListView1->topLevelItemCount(), 3) << "two of the type and the common one";

    DeleteEffectParams(*effect_, hall->Params, {0});
    EXPECT_EQ(frame->ShownType(), hall);
    EXPECT_EQ(rowParams(), (std::vector<void*>{hall->Params.Get(0), effect_->CommonParams.Get(0)}));
    EXPECT_EQ(frame->Knobs.Count(), 2);

    // A type before the shown one goes: the same type stays shown.
    frame->SelectType(room);
    DeleteEffectType(*effect_, 1);
    EXPECT_EQ(frame->ShownType(), room);
    EXPECT_EQ(frame->ListBoxTypeNames->count(), 2);

    // The shown type goes: nothing of it stays.
    effect_->CurrentType = room;
    DeleteEffectType(*effect_, 1);
    EXPECT_EQ(frame->ShownType(), nullptr);
    EXPECT_EQ(frame->ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(frame->Knobs.Count(), 0);
    EXPECT_EQ(effect_->CurrentType, nullptr);
}

TEST_F(EffectEditor, ThePopupOffersCloneAndDeleteOnlyWithASelectedType)
{
    Open();
    editor_->PopupMenuTypesPopup();
    EXPECT_FALSE(editor_->pmTypeClone->isEnabled());
    EXPECT_FALSE(editor_->pmTypeDelete->isEnabled());
    EXPECT_TRUE(editor_->pmTypeNew->isEnabled());
    editor_->SelectType(0);
    editor_->PopupMenuTypesPopup();
    EXPECT_TRUE(editor_->pmTypeClone->isEnabled());
    EXPECT_TRUE(editor_->pmTypeDelete->isEnabled());
}

TEST_F(EffectEditor, ChangeAdrHMovesTheEffectAndEveryParameterOnce)
{
    Open();
    editor_->SelectType(1);
    settings_.answers = {"03"};
    editor_->mChangeAdrH->trigger();
    EXPECT_EQ(settings_.inputs.back(), "XG address: Enter new H hex value [02]");
    EXPECT_EQ(effect_->H, 0x03);
    EXPECT_EQ(editor_->EditEffectAdrH->text(), "03");
    for (int t = 0; t < effect_->Types.Count(); ++t)
        for (int p = 0; p < effect_->Types.Get(t)->Params.Count(); ++p)
            EXPECT_EQ(effect_->Types.Get(t)->Params.Get(p)->H, 0x03);
    EXPECT_EQ(effect_->CommonParams.Get(0)->H, 0x03);
    EXPECT_EQ(effect_->CommonParams.Get(0)->M, 0x01);
    EXPECT_EQ(effect_->CommonParams.Get(0)->L, 0x0C);
    EXPECT_TRUE(editor_->Modified);
    EXPECT_EQ(editor_->SelectedType(), 1);

    // The same byte again changes nothing, Modified included.
    editor_->Modified = false;
    settings_.answers = {"03", "\x1b"};
    editor_->mChangeAdrHClick();
    editor_->mChangeAdrMClick();
    EXPECT_FALSE(editor_->Modified);
    settings_.answers = {"7"};
    editor_->mChangeAdrMClick();
    EXPECT_EQ(effect_->M, 0x07);
    EXPECT_EQ(effect_->Types.Get(2)->Params.Get(0)->M, 0x07);
    EXPECT_EQ(effect_->Types.Get(2)->Params.Get(0)->L, 0x02);
}

// ------------------------------------------------------------ the XG effects window's commands

TEST_F(EffectEditor, EditEffectOpensTheEditorWithItsFileInTheDataFolder)
{
    OpenXgWindow();
    effect_->FilePath = program_.folderText() + "rev.ini";
    TFrameEffect* frame = xg_->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->pmEffectEdit->isEnabled());
    frame->pmEffectEdit->trigger();
    editor_ = FormEffectEditor;
    ASSERT_FALSE(editor_.isNull());
    EXPECT_EQ(editor_->Effect, effect_);
    EXPECT_EQ(effect_->FilePath, DataFolder + "rev.ini");
    EXPECT_TRUE(editor_->isVisible());
}

TEST_F(EffectEditor, CreatingANewEffectAddsItToTheListAndWritesNothingUntilSave)
{
    OpenXgWindow();
    ASSERT_TRUE(xg_->mCreateEffect->isEnabled());
    settings_.answers = {" x "};
    xg_->mCreateEffect->trigger();
    EXPECT_EQ(settings_.inputs.back(), "Name: Enter new effect name [effect]");
    ASSERT_EQ(XgData.Effects.Count(), 2);
    XGEFFECT* created = XgData.Effects.Get(1);
    EXPECT_EQ(created->Name, "x");
    EXPECT_EQ(created->FilePath, DataFolder + "x.ini");
    ASSERT_EQ(created->Types.Count(), 1);
    EXPECT_EQ(created->Types.Get(0)->Name, "No Effect");
    EXPECT_TRUE(XgData.HasEffectFile("x.ini"));
    EXPECT_FALSE(fs::exists(data_ / "x.ini"));
    EXPECT_EQ(Read(data_ / "xgmemory.ini").find("x.ini"), std::string::npos);
    editor_ = FormEffectEditor;
    ASSERT_FALSE(editor_.isNull());
    EXPECT_EQ(editor_->Effect, created);
    EXPECT_EQ(xg_->PageControl1->count(), 1);

    TypeInto(editor_->EditEffectAdrH, "03");
    editor_->mSaveClick();
    Close();
    EXPECT_EQ(host_.reloads, (std::vector<bool>{true}));
    EXPECT_TRUE(fs::exists(data_ / "x.ini"));
    // What the main window does on that request.
    XgData.Load();
    OpenXgWindow();
    QStringList tabs;
    for (int i = 0; i < xg_->PageControl1->count(); ++i)
        tabs << xg_->PageControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Reverb", "x"}));
}

// A new effect is unsaved until its file is written: closing asks, and No leaves no entry
// naming a file that was never written.
TEST_F(EffectEditor, ANewEffectClosedUnsavedLeavesNoEntryInTheListOfEffectFiles)
{
    OpenXgWindow();
    settings_.answers = {"y"};
    xg_->mCreateEffect->trigger();
    editor_ = FormEffectEditor;
    ASSERT_FALSE(editor_.isNull());
    ASSERT_TRUE(XgData.HasEffectFile("y.ini"));
    settings_.yesNo = {false};
    Close();
    EXPECT_TRUE(settings_.yesNo.empty()) << "the close asked";
    EXPECT_FALSE(XgData.HasEffectFile("y.ini"));
    EXPECT_TRUE(XgData.HasEffectFile("rev.ini"));
    EXPECT_FALSE(fs::exists(data_ / "y.ini"));
    EXPECT_TRUE(host_.reloads.empty());
}

// Where the effect's file lies and whether it was changed decide the close:
// the question comes only after a change or for a new effect never written,
// and No takes only such a new effect out of the list of effect files.
TEST_F(EffectEditor, TheCloseAsksOnlyAfterAChangeAndNoKeepsEveryEffectWithAFile)
{
    enum Where { inDataFolder, besideProgram, nowhere };
    const struct Case {
        Where where;
        bool changed;
        bool asked;
        bool listed;  // the file is still in the list after No
    } cases[] = {
        {inDataFolder, false, false, true},  {inDataFolder, true, true, true},
        {besideProgram, false, false, true}, {besideProgram, true, true, true},
        {nowhere, false, true, false},
    };
    const std::string shipped = Read(data_ / "rev.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "where " << c.where << ", changed " << c.changed);
        fs::remove(data_ / "rev.ini");
        fs::remove(program_ / "rev.ini");
        if (c.where != nowhere)
            Write((c.where == inDataFolder ? data_ : program_) / "rev.ini", shipped);
        XgData.Load();
        if (c.where == nowhere) {
            // A new effect: listed, its path in the data folder, no file yet.
            effect_ = XgData.Effects.Add();
            effect_->Name = "rev";
            effect_->FilePath = DataFolder + "rev.ini";
            XgData.AddEffectFile(effect_->FilePath);
            Open();
        } else {
            effect_ = XgData.Effects.Get(0);
            ASSERT_NE(effect_, nullptr);
            OpenXgWindow();
            xg_->ActiveFrame()->pmEffectEdit->trigger();
            editor_ = FormEffectEditor;
            ASSERT_FALSE(editor_.isNull());
        }
        if (c.changed)
            TypeInto(editor_->EditEffectName, "Edited");
        settings_.questions.clear();
        settings_.yesNo = {false};
        Close();
        delete xg_.data();
        FreeDeferred();
        EXPECT_EQ(settings_.questions.size(), c.asked ? 1u : 0u);
        settings_.yesNo.clear();
        EXPECT_EQ(XgData.HasEffectFile("rev.ini"), c.listed);
        EXPECT_EQ(XgData.MemoryStore()->Modified, !c.listed);
        // No writes nothing, in neither folder.
        EXPECT_EQ(fs::exists(data_ / "rev.ini"), c.where == inDataFolder);
        if (c.where == besideProgram)
            EXPECT_EQ(Read(program_ / "rev.ini"), shipped);
        EXPECT_TRUE(host_.reloads.empty());
    }
}

// The XG effects window shows the effects whose files were written: a new
// one gets no tab while unsaved, and none after the user declined to save.
TEST_F(EffectEditor, ANewEffectWhoseSaveWasDeclinedGetsNoTab)
{
    const auto tabs = [this] {
        QStringList names;
        for (int i = 0; i < xg_->PageControl1->count(); ++i)
            names << xg_->PageControl1->tabText(i);
        return names;
    };
    OpenXgWindow();
    settings_.answers = {"z"};
    xg_->mCreateEffect->trigger();
    editor_ = FormEffectEditor;
    ASSERT_FALSE(editor_.isNull());
    ASSERT_EQ(XgData.Effects.Count(), 2);
    delete xg_.data();
    OpenXgWindow();
    EXPECT_EQ(tabs(), (QStringList{"Reverb"}));

    settings_.yesNo = {false};
    Close();
    EXPECT_TRUE(settings_.yesNo.empty()) << "the close asked";
    EXPECT_TRUE(xg_.isNull());
    ASSERT_EQ(XgData.Effects.Count(), 1);
    EXPECT_EQ(XgData.Effects.Get(0), effect_);
    EXPECT_FALSE(XgData.HasEffectFile("z.ini"));
    EXPECT_TRUE(host_.reloads.empty());
    OpenXgWindow();
    EXPECT_EQ(tabs(), (QStringList{"Reverb"}));
    EXPECT_EQ(xg_->StatusText(0), "Effects: 1");
}

// Over its own file that did not read whole, the editor's save asks first:
// No leaves the file byte for byte, Yes keeps it as the ".bak".
TEST_F(EffectEditor, SavingOverAFileThatDidNotReadWholeAsksFirst)
{
    const fs::path damaged = testpaths::fixturesDir() / "damaged" / "xgreverb-cut-at-7000.ini";
    fs::copy_file(damaged, data_ / "rev.ini", fs::copy_options::overwrite_existing);
    const std::string before = Read(data_ / "rev.ini");
    XgData.Load();
    effect_ = XgData.Effects.Get(0);
    ASSERT_NE(effect_, nullptr);
    ASSERT_EQ(effect_->Types.Count(), 11);
    Open();
    TypeInto(editor_->EditEffectName, "Changed");
    settings_.yesNo = {false};
    EXPECT_FALSE(editor_->mSaveClick());
    ASSERT_EQ(settings_.questions.size(), 1u);
    EXPECT_EQ(settings_.questions[0],
              "Attention...: \"rev.ini\" did not read whole:\n"
              "\"rev.ini\": line 171 is neither a section, a key nor a comment\n"
              "A save writes only what was read and keeps the old file as \"rev.bak\".\nSave it?");
    EXPECT_TRUE(settings_.errors.empty());
    EXPECT_EQ(Read(data_ / "rev.ini"), before);
    EXPECT_FALSE(fs::exists(data_ / "rev.bak"));
    EXPECT_TRUE(editor_->Modified);

    settings_.yesNo = {true};
    EXPECT_TRUE(editor_->mSaveClick());
    EXPECT_EQ(Read(data_ / "rev.bak"), before);
    XGEFFECT written;
    ASSERT_TRUE(written.LoadFromFile((data_ / "rev.ini").string()));
    EXPECT_EQ(written.Name, "Changed");
    EXPECT_EQ(written.Types.Count(), 11);
    EXPECT_TRUE(written.ReadFault.empty());
    // The file now reads whole: a further save asks nothing, and the
    // ".bak" keeps the file as it stood before the first write.
    EXPECT_TRUE(editor_->mSaveClick());
    EXPECT_EQ(settings_.questions.size(), 2u);
    EXPECT_EQ(Read(data_ / "rev.bak"), before);
    settings_.yesNo = {};
    Close();
}

// "Export effect ..." onto the effect's own file that did not read whole
// asks as the editor's save does. After its Yes the file reads whole: the
// editor's saves ask nothing more, and the ".bak" keeps the original.
TEST_F(EffectEditor, ExportOverItsOwnFileThatDidNotReadWholeAsksFirstAndTheBakKeepsTheOriginal)
{
    const fs::path damaged = testpaths::fixturesDir() / "damaged" / "xgreverb-cut-at-7000.ini";
    fs::copy_file(damaged, data_ / "rev.ini", fs::copy_options::overwrite_existing);
    const std::string before = Read(data_ / "rev.ini");
    XgData.Load();
    effect_ = XgData.Effects.Get(0);
    ASSERT_NE(effect_, nullptr);
    ASSERT_FALSE(effect_->ReadFault.empty());
    OpenXgWindow();
    TFrameEffect* frame = xg_->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    dialogs_.chosen = (data_ / "rev.ini").string();
    const std::string question = "Attention...: \"rev.ini\" did not read whole:\n"
                                 "\"rev.ini\": line 171 is neither a section, a key nor a comment\n"
                                 "A save writes only what was read and keeps the old file as \"rev.bak\".\nSave it?";
    settings_.yesNo = {false};
    frame->pmExportEffectClick();
    EXPECT_EQ(settings_.questions, (std::vector<std::string>{question}));
    EXPECT_EQ(Read(data_ / "rev.ini"), before);
    EXPECT_FALSE(fs::exists(data_ / "rev.bak"));
    EXPECT_TRUE(settings_.errors.empty());

    settings_.yesNo = {true};
    frame->pmExportEffectClick();
    EXPECT_EQ(settings_.questions.size(), 2u);
    EXPECT_TRUE(settings_.errors.empty());
    EXPECT_EQ(Read(data_ / "rev.bak"), before);
    XGEFFECT written;
    ASSERT_TRUE(written.LoadFromFile((data_ / "rev.ini").string()));
    EXPECT_EQ(written.Types.Count(), 11);
    EXPECT_TRUE(written.ReadFault.empty());

    // The editor writes over a file that reads whole now: no question, and
    // the original stays in the ".bak" through every save.
    frame->pmEffectEdit->trigger();
    editor_ = FormEffectEditor;
    ASSERT_FALSE(editor_.isNull());
    TypeInto(editor_->EditEffectName, "Changed");
    EXPECT_TRUE(editor_->mSaveClick());
    EXPECT_TRUE(editor_->mSaveClick());
    EXPECT_EQ(settings_.questions.size(), 2u);
    EXPECT_EQ(Read(data_ / "rev.bak"), before);
    ASSERT_TRUE(written.LoadFromFile((data_ / "rev.ini").string()));
    EXPECT_EQ(written.Name, "Changed");
    Close();
}

// An effect file of random bytes gives an effect without name that still
// names its file: the save question names it, and Yes writes the effect
// there, the bytes kept as ".bak".
TEST_F(EffectEditor, AFileOfRandomBytesIsNamedByItsSaveQuestionAndWrittenOnYes)
{
    const fs::path random = testpaths::fixturesDir() / "damaged" / "effect-2000-random-bytes.ini";
    fs::copy_file(random, data_ / "rev.ini", fs::copy_options::overwrite_existing);
    const std::string before = Read(data_ / "rev.ini");
    XgData.Load();
    effect_ = XgData.Effects.Get(0);
    ASSERT_NE(effect_, nullptr);
    EXPECT_EQ(effect_->Name, "");
    EXPECT_EQ(effect_->FilePath, DataFolder + "rev.ini");
    OpenXgWindow();
    TFrameEffect* frame = xg_->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    frame->pmEffectEdit->trigger();
    editor_ = FormEffectEditor;
    ASSERT_FALSE(editor_.isNull());
    EXPECT_EQ(editor_->StatusText(2).toStdString(), DataFolder + "rev.ini");
    TypeInto(editor_->EditEffectName, "Mended");
    TypeInto(editor_->EditEffectAdrH, "02");
    TypeInto(editor_->EditEffectAdrM, "01");
    settings_.yesNo = {true};
    EXPECT_TRUE(editor_->mSaveClick());
    ASSERT_EQ(settings_.questions.size(), 1u);
    EXPECT_EQ(settings_.questions[0],
              "Attention...: \"rev.ini\" did not read whole:\n"
              "\"rev.ini\": line 1 is neither a section, a key nor a comment, nor are 9 more\n"
              "A save writes only what was read and keeps the old file as \"rev.bak\".\nSave it?");
    EXPECT_TRUE(settings_.errors.empty());
    EXPECT_EQ(Read(data_ / "rev.bak"), before);
    XGEFFECT written;
    ASSERT_TRUE(written.LoadFromFile((data_ / "rev.ini").string()));
    EXPECT_EQ(written.Name, "Mended");
    EXPECT_EQ(written.AddressText(), "02 01 00");
    Close();
}

TEST_F(EffectEditor, NewEffectNamesThatLeaveTheDataFolderOrExistAreRefused)
{
    OpenXgWindow();
    Write(program_ / "taken.ini", "[TYPE]\r\n");
    settings_.answers = {"../x", "a/b", "taken", "   ", "\x1b"};
    for (int i = 0; i < 5; ++i)
        xg_->mCreateEffectClick();
    EXPECT_EQ(XgData.Effects.Count(), 1);
    EXPECT_FALSE(XgData.HasEffectFile("x.ini"));
    EXPECT_FALSE(XgData.MemoryStore()->Modified);
    EXPECT_EQ(FormEffectEditor, nullptr);
    ASSERT_EQ(settings_.errors.size(), 3u);
    EXPECT_NE(settings_.errors[0].find("../x"), std::string::npos);
    EXPECT_NE(settings_.errors[1].find("a/b"), std::string::npos);
    EXPECT_EQ(settings_.errors[2], "Error: File taken.ini already exists ...");
}

} // namespace
