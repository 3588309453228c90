#include "AppTestSupport.h"

#include "app/UMain.h"
#include "services/Func.h"
#include "services/Lang.h"

void AppTest::SetUp()
{
    ResetMainGlobals();
    CloseSettings();
    UnloadLanguage();
    UseLanguage = false;
    LanguageFileName.clear();
    DataFolder.clear();
    // The program's folder holds the shipped data files, as installed.
    SetExeFolderOverride(testpaths::dataDir().string() + "/");
    Main = nullptr;
}

void AppTest::TearDown()
{
    SetExeFolderOverride("");
    CloseSettings();
    UnloadLanguage();
    Main = nullptr;
}
