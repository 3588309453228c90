#include "AppTestSupport.h"

#include "app/UMain.h"
#include "model/AddData.h"
#include "model/CasmLoader.h"
#include "model/CasmStruct.h"
#include "services/Func.h"
#include "services/Lang.h"
#include "services/WorkFolder.h"

#include <QApplication>
#include <QCoreApplication>

#include <filesystem>

void AppTest::SetUp()
{
    ResetMainGlobals();
    CloseSettings();
    UnloadLanguage();
    UseLanguage = false;
    LanguageFileName.clear();
    ReleaseWorkFolder();
    DataFolder.clear();
    // The program's folder holds the shipped data files, as installed, and
    // the data folder the XG definitions, so that start-up finds them also
    // in tests that give the program a folder of their own.
    SetExeFolderOverride(testpaths::dataDir().string() + "/");
    for (const char* name : kXgDefinitionFiles)
        std::filesystem::copy_file(testpaths::dataDir() / name, temp / name);
    Main = nullptr;
}

std::unique_ptr<TMain> AppTest::StartMainWindow(std::vector<std::string> args) const
{
    auto window = std::make_unique<TMain>(args.empty() ? PathArgs() : args);
    Main = window.get();
    window->show();
    QCoreApplication::processEvents();
    return window;
}

void AppTest::TearDown()
{
    // The working folder the main window settled goes as at the program's end.
    ReleaseWorkFolder();
    SetExeFolderOverride("");
    CloseSettings();
    UnloadLanguage();
    Main = nullptr;
}

void StyleWindowTest::SetUp()
{
    AppTest::SetUp();
    ResetStyleGlobals();
    window = StartMainWindow();
    QApplication::setActiveWindow(window.get());
    QCoreApplication::processEvents();
}

void StyleWindowTest::TearDown()
{
    // What a test changed in the style goes with it, unasked.
    window->RememberSavedStyle();
    window->close();
    window.reset();
    ResetStyleGlobals();
    AppTest::TearDown();
}

void StyleWindowTest::ResetStyleGlobals()
{
    CasmList.Clear();
    CasmLength = 0;
    ClearAddData();
}

void StyleWindowTest::Open(const std::vector<uint8_t>& file, const char* name)
{
    const auto path = temp / name;
    testpaths::writeFile(path, file);
    // A fixture opened over what earlier steps changed: those changes are
    // not the test's subject, so the "Save changes?" question is not asked.
    window->RememberSavedStyle();
    ASSERT_TRUE(window->OnDropFiles({QString::fromStdString(path.string())}));
}
