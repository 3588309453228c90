/*
 * Shared XG dialogs: a delete question answered yes without asking when DelConfirm is off, and an
 * error that names the path that could not be saved.
 */
#include "xg/XgAsk.h"

#include "services/Lang.h"
#include "ui/WindowSettings.h"

bool AskDelete(QWidget* owner, const std::string& text)
{
    TWindowSettings& settings = WindowSettings();
    if (!settings.DelConfirm())
        return true;
    const std::string question = text.empty() ? LangText(684, "Really delete the selected ?") : text;
    return settings.YesNoDialog(owner, question, LangText(110, "Confirmation"));
}

void ShowUnableToSave(QWidget* owner, const std::string& path)
{
    WindowSettings().ShowErrorMessage(owner, LangText(116, "Unable to save...") + "\n" + path,
                                      LangText(366, "Error"));
}
