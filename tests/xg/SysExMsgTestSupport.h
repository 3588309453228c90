#pragma once
// What the SysEx message window tests share: a data folder with the XG
// definition files, the model loaded from it, and a recorder of the
// reloads the window asks for.
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "XgTestSupport.h"
#include "services/Func.h"
#include "services/Xg.h"
#include "ui/XgOwner.h"

#include <QDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

// Points the data folder at a scratch folder (and the program's folder at
// another, empty one) while it lives.
class TXgDataFolders {
public:
    TXgDataFolders() : savedDataFolder_(DataFolder)
    {
        DataFolder = data.folderText();
        SetExeFolderOverride(program.folderText());
    }
    ~TXgDataFolders()
    {
        XgData.Close();
        DataFolder = savedDataFolder_;
        SetExeFolderOverride("");
    }
    void Write(const std::string& name, const std::string& text) const { testpaths::writeText(data / name, text); }
    std::string Read(const std::string& name) const { return testpaths::readText(data / name); }

    testpaths::TempDir data;
    testpaths::TempDir program;

private:
    std::string savedDataFolder_;
};

// Answers a text question with the text (or cancels with an empty answer).
inline TScriptedDialogs::Answer AnswerText(const std::string& text)
{
    return [text](QDialog& dialog) {
        auto& input = dynamic_cast<QInputDialog&>(dialog);
        input.setTextValue(QString::fromStdString(text));
        return 1;
    };
}

// Presses the dialog's OK button, as the user does, and returns its result.
template <typename Dialog>
int PressOk(QDialog& dialog)
{
    QTest::mouseClick(dynamic_cast<Dialog&>(dialog).ButtonOK, Qt::LeftButton);
    return dialog.result();
}
