#pragma once
// Language texts: every visible text is asked for by number with its English
// text; a chosen language file (section "Brevanto", key = number) may
// replace it.
#include <string>

class TFastIniFile;

extern std::string LanguageFileName;  // full path of the chosen language file
extern bool UseLanguage;              // the user wants a language file
extern TFastIniFile* LanguageIni;     // the loaded language file, or null

// Unloads, then loads LanguageFileName when UseLanguage is on and the file exists.
void LoadLanguage();
void UnloadLanguage();
// The language file's text for the number, or the English text.
std::string LangText(int number, const std::string& english);
