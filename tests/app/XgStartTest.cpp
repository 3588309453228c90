// The XG model at the main window's start and close.
#include "AppTestSupport.h"

#include "app/UFMessage.h"
#include "app/UMain.h"
#include "model/EventText.h"
#include "services/Func.h"
#include "services/Xg.h"
#include "ui/EventGridModel.h"

#include <QLabel>

#include <filesystem>
#include <fstream>

TEST_F(AppTest, StartLoadsTheXgModelAndCloseDropsIt)
{
    auto window = std::make_unique<TMain>(PathArgs());
    EXPECT_EQ(XgData.Effects.Count(), 7);  // reverb, chorus, variation, four insertion blocks
    const uint8_t xgOn[] = {0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    EXPECT_EQ(EventValueText(0xF0, 0, 0, xgOn, sizeof xgOn), "XG SYSTEM ON");
    window->close();
    EXPECT_EQ(XgData.Effects.Count(), 0);
    EXPECT_EQ(XgData.MemoryStore(), nullptr);
}

TEST_F(AppTest, MissingXgDefinitionsAreReportedAtStart)
{
    testpaths::TempDir program;
    for (const char* name : kXgDefinitionFiles)
        std::filesystem::remove(temp / name);
    TScriptedDialogs dialogs;
    std::vector<std::string> texts;
    for (int i = 0; i < 2; ++i)
        dialogs.Then([&texts](QDialog& d) {
            auto& box = static_cast<TMessageForm&>(d);
            texts.push_back(box.Panel->text().toStdString());
            EXPECT_EQ(box.windowTitle().toStdString(), "Error");
            return 0;
        });
    SetExeFolderOverride(program.folderText());
    auto window = std::make_unique<TMain>(PathArgs());
    EXPECT_EQ(texts, (std::vector<std::string>{"Missing file \"xgtables.ini\"...\nPlease reinstall Brevanto...",
                                               "Missing file \"xgmemory.ini\"...\nPlease reinstall Brevanto..."}));
    EXPECT_EQ(XgData.Effects.Count(), 0);
    window->close();
}

// A definition line whose number is no number and a gap in the SysEx
// catalogue are named in the message at start, as lines with numbers out of
// range are; what they leave out is not used.
TEST_F(AppTest, NumbersThatAreNoNumbersAndACatalogueGapAreNamedAtStart)
{
    const auto rewrite = [this](const char* name, const std::string& from, const std::string& to) {
        std::ifstream in(temp / name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(temp / name, std::ios::binary) << text;
    };
    rewrite("xgreverb.ini", "1=02 01 03;Diffusion;LSB;;0;10;10;", "1=02 01 03;Diffusion;LSB;;0;1O;10;");
    rewrite("xgsys.ini", "[5]\r\n", "[x5]\r\n");
    TScriptedDialogs dialogs;
    std::vector<std::string> texts;
    dialogs.Then([&texts](QDialog& d) {
        texts.push_back(static_cast<TMessageForm&>(d).Panel->text().toStdString());
        return 0;
    });
    auto window = std::make_unique<TMain>(PathArgs());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "These lines of the XG definition files are not used:\n"
                         "\"xgreverb.ini\" [1] 1: Max \"1O\" is not a number\n"
                         "\"xgsys.ini\" [5]: missing; the entries after it are not read\n"
                         "A save over such a file asks first and keeps the old file as \".bak\"."}));
    ASSERT_GE(XgData.Effects.Count(), 1);
    const XGEFFECT_TYPE* hall1 = XgData.Effects.Get(0)->GetType(1);
    ASSERT_NE(hall1, nullptr);
    EXPECT_EQ(hall1->Params.FindByAddress(PackXgAddress(0x02, 0x01, 0x03)), nullptr);
    EXPECT_EQ(XgData.SysExMessages.Count(), 5);
    window->close();
}

TEST_F(AppTest, ReloadedXgDefinitionsRenameTheGridsSysEx)
{
    auto writeCatalogue = [this](const std::string& name) {
        std::ofstream(temp / "xgsys.ini", std::ios::binary) << "[0]\r\nDATA=7D,01,02,F7\r\nNAME=" << name << "\r\n";
    };
    writeCatalogue("Before");
    auto window = std::make_unique<TMain>(PathArgs());
    const uint8_t message[] = {0x7D, 0x01, 0x02, 0xF7};
    window->StyleEvents->InsertSysEx(message, sizeof message, 0);
    window->RefreshEventGrid();
    EXPECT_EQ(window->GridModel->CellText(0, TEventGridModel::ColComment), "Before");

    writeCatalogue("After");
    window->OnXgReload(0);
    EXPECT_EQ(window->GridModel->CellText(0, TEventGridModel::ColComment), "After");
    window->close();
}
