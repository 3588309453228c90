// The Setup command: the options dialog and what the main window does with
// its result.
#include "app/UFSetup.h"
#include "app/UFStyleStruct.h"
#include "app/UMain.h"
#include "casm/UFBrevanto2.h"

#include "services/CakeIns.h"
#include "services/FastIni.h"
#include "services/File.h"
#include "services/Func.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include "ui/EventGridView.h"

namespace {

const char* const kMainSetupSection = "SETUP";
const char* const kMainSetupSkinSection = "Skin";

}  // namespace

void TMain::mSetupClick()
{
    if (!isActiveWindow())
        return;
    auto* setup = new TFormSetup(this);
    FormSetup = setup;
    if (Dialogs().ExecModal(*setup) == 1) {
        if (setup->EventColorsChanged)
            EventGrid->viewport()->update();
        if (setup->LanguageChanged) {
            // The CASM editing windows take the new texts here too once
            // they are in the program.
            ApplyLanguage();
            LayoutColumns();
            if (FormStyleStruct)
                FormStyleStruct->ApplyLanguage();
        }
        const bool useSkin = setup->CheckBoxUseSkin->isChecked();
        SettingsIni->WriteBool(kMainSetupSkinSection, "UseSkin", useSkin);
        SkinManager.SetActive(useSkin);
        const bool effects = setup->CheckBoxSkinEffects->isChecked();
        SettingsIni->WriteBool(kMainSetupSkinSection, "SkinEffects", effects);
        SetSkinEffects(effects);
        const std::string insFile = setup->EditInsFile->text().toStdString();
        if (insFile != InsFile) {
            InsFile = FileExists(insFile) ? insFile : std::string();
            CakeIns.FileName = InsFile;
        }
        SettingsIni->WriteBool(kMainSetupSection, "AutoUpdate", setup->CheckBoxAutoUpdate->isChecked());
        SetHintsShown(setup->CheckBoxShowHints->isChecked());
        SettingsIni->WriteBool(kMainSetupSection, "ShowHints", HintsShown());
        const bool contrast = setup->CheckBoxContrast->isChecked();
        if (contrast != setup->OpeningCmContrast) {
            CmContrast = contrast;
            SettingsIni->WriteBool(kMainSetupSection, "CmContrast", contrast);
            RepaintCasmWindows();
        }
        ApplyGridColors();
    }
    delete setup;
    FormSetup = nullptr;
}

void TMain::RepaintCasmWindows()
{
    if (FormStyleStruct)
        FormStyleStruct->RefreshStyleParts();
    if (FormBrevanto2)
        FormBrevanto2->RepaintMutes();
    // The mute widgets and part colours live in windows of other layers;
    // every window of the program is repainted, which reaches them all.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        window->update();
        for (QWidget* child : window->findChildren<QWidget*>())
            child->update();
    }
}
