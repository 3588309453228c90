#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "XgTestSupport.h"
#include "services/Func.h"
#include "xg/UFEffManager.h"
#include "xg/UFXg.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

const char* const kEffectFile =
    "[TYPE]\r\nADR=02 01 00\r\nNAME=REVERB\r\nDEF=0\r\n[0]\r\nVALUE=0000\r\nNAME=NO EFFECT\r\n";

class EffManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDataFolder_ = DataFolder;
        DataFolder = data_.folderText();
        SetExeFolderOverride(program_.folderText());
        Write(data_ / "rev.ini", kEffectFile);
    }
    void TearDown() override
    {
        delete form_;
        XgData.Close();
        DataFolder = savedDataFolder_;
        SetExeFolderOverride("");
    }
    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void LoadWithEffects(const std::string& effects)
    {
        Write(data_ / "xgmemory.ini", "[EFFECTS]\r\n" + effects + "[XGMEMORY]\r\n");
        XgData.Load();
        form_ = new TFormXg(&owner_);
    }
    // Runs the manager from the window; script acts on it before OK.
    void RunManager(const std::function<void(TFormEffManager&)>& script)
    {
        dialogs_.Then([&](QDialog& dialog) {
            auto& manager = static_cast<TFormEffManager&>(dialog);
            manager.FormShow();
            script(manager);
            QTest::mouseClick(manager.ButtonOK, Qt::LeftButton);
            return dialog.result();
        });
        form_->mEffManagerClick();
    }
    QStringList Lines(const TFormEffManager& manager) const
    {
        QStringList lines;
        for (int i = 0; i < manager.CheckListBox1->count(); ++i)
            lines << manager.CheckListBox1->item(i)->text();
        return lines;
    }

    testpaths::TempDir data_;
    testpaths::TempDir program_;
    std::string savedDataFolder_;
    TScriptedDialogs dialogs_;
    TRecordingSettings settings_;
    TReloadRecorder host_;
    TTestXgOwner owner_;
    TFormXg* form_ = nullptr;
};

TEST_F(EffManager, OkWithoutChangesWritesAndReloadsNothing)
{
    LoadWithEffects("0=rev.ini\r\n");
    const std::string before = Read(data_ / "xgmemory.ini");
    RunManager([](TFormEffManager&) {});
    EXPECT_TRUE(host_.reloads.empty());
    EXPECT_EQ(Read(data_ / "xgmemory.ini"), before);
    EXPECT_FALSE(std::filesystem::exists(data_ / "xgmemory.bak"));
}

TEST_F(EffManager, AFailedEffectLoadMakesOkRewriteTheList)
{
    // "late.ini" was missing when the model loaded and is there now: every
    // line stands checked and unchanged, yet fewer effects were loaded.
    LoadWithEffects("0=rev.ini\r\n1=late.ini\r\n");
    ASSERT_EQ(XgData.Effects.Count(), 1);
    Write(data_ / "late.ini", kEffectFile);
    RunManager([this](TFormEffManager& manager) {
        EXPECT_EQ(Lines(manager), (QStringList{"rev.ini", "late.ini"}));
        EXPECT_EQ(manager.CheckListBox1->item(1)->checkState(), Qt::Checked);
    });
    EXPECT_EQ(host_.reloads, (std::vector<bool>{false}));
    EXPECT_TRUE(std::filesystem::exists(data_ / "xgmemory.bak"));
    const std::string written = Read(data_ / "xgmemory.ini");
    EXPECT_NE(written.find("1=late.ini"), std::string::npos);
}

TEST_F(EffManager, UncheckedAndMissingFilesLeaveTheListButStayOnDisk)
{
    LoadWithEffects("0=rev.ini\r\n1=gone.ini\r\n");
    Write(data_ / "other.ini", kEffectFile);
    RunManager([this](TFormEffManager& manager) {
        EXPECT_EQ(manager.CheckListBox1->item(1)->checkState(), Qt::Unchecked);
        manager.AddFile((data_ / "other.ini").string());
        manager.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    });
    const std::string written = Read(data_ / "xgmemory.ini");
    EXPECT_NE(written.find("0=other.ini"), std::string::npos) << written;
    EXPECT_EQ(written.find("rev.ini"), std::string::npos);
    EXPECT_EQ(written.find("gone.ini"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data_ / "rev.ini"));
}

TEST_F(EffManager, AddedFilesAreCopiedOnceAndListedOnceWhateverTheirCase)
{
    LoadWithEffects("0=rev.ini\r\n");
    Write(program_ / "REV.INI", kEffectFile);
    Write(program_ / "chorus.ini", kEffectFile);
    Write(program_ / "plain.ini", "[OTHER]\r\nA=1\r\n");
    RunManager([&](TFormEffManager& manager) {
        manager.AddFile((program_ / "REV.INI").string());
        manager.AddFile((program_ / "chorus.ini").string());
        manager.AddFile((program_ / "plain.ini").string());
        EXPECT_EQ(Lines(manager), (QStringList{"rev.ini", "chorus.ini"}));
    });
    EXPECT_FALSE(std::filesystem::exists(data_ / "REV.INI"));
    EXPECT_EQ(Read(data_ / "chorus.ini"), kEffectFile);
    EXPECT_EQ(settings_.errors, (std::vector<std::string>{"Error: File is not effect ...\nplain.ini"}));
    EXPECT_EQ(host_.reloads.size(), 1u);
}

TEST_F(EffManager, AFailedCopyIsReportedWithItsFileName)
{
    LoadWithEffects("0=rev.ini\r\n");
    Write(program_ / "chorus.ini", kEffectFile);
    RunManager([&](TFormEffManager& manager) {
        DataFolder = (data_ / "missing").string() + "/";
        manager.AddFile((program_ / "chorus.ini").string());
        DataFolder = data_.folderText();
        EXPECT_EQ(Lines(manager), (QStringList{"rev.ini"}));
    });
    ASSERT_EQ(settings_.errors.size(), 1u);
    EXPECT_NE(settings_.errors[0].find("missing/chorus.ini"), std::string::npos) << settings_.errors[0];
    EXPECT_TRUE(host_.reloads.empty());
}

TEST_F(EffManager, AListThatCannotBeWrittenIsReportedAndNotReloaded)
{
    LoadWithEffects("0=rev.ini\r\n");
    RunManager([&](TFormEffManager& manager) {
        manager.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
        DataFolder = (data_ / "missing").string() + "/";
    });
    DataFolder = data_.folderText();
    EXPECT_TRUE(host_.reloads.empty());
    ASSERT_EQ(settings_.errors.size(), 1u);
    EXPECT_NE(settings_.errors[0].find("xgmemory.ini"), std::string::npos) << settings_.errors[0];
    EXPECT_NE(Read(data_ / "xgmemory.ini").find("0=rev.ini"), std::string::npos);
}

} // namespace
