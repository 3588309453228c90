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
