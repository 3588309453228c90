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
    Main = nullptr;
}

void AppTest::TearDown()
{
    CloseSettings();
    UnloadLanguage();
    Main = nullptr;
}
