#include "services/Lang.h"

#include "services/FastIni.h"
#include "services/File.h"

std::string LanguageFileName;
bool UseLanguage = false;
TFastIniFile* LanguageIni = nullptr;

void LoadLanguage()
{
    UnloadLanguage();
    if (UseLanguage && !LanguageFileName.empty() && FileExists(LanguageFileName))
        LanguageIni = new TFastIniFile(LanguageFileName);
}

void UnloadLanguage()
{
    if (LanguageIni) {
        LanguageIni->Modified = false;  // a language file is only read
        delete LanguageIni;
        LanguageIni = nullptr;
    }
}

std::string LangText(int number, const std::string& english)
{
    if (!LanguageIni)
        return english;
    return LanguageIni->ReadString("Brevanto", std::to_string(number), english);
}
