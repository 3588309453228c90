#pragma once
// What the CASM window tests share: scripted dialogs that also answer file
// dialogs, a settings store in a scratch folder, and mouse moves sent
// straight to a widget.
#include "WindowTestSupport.h"

#include "TestPaths.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/WindowSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// A channel name as typed into a name entry, the 8 bytes it is stored as
// and the text both CASM editors show for those bytes: one Windows-1252
// byte a character; characters without one are refused by the entry.
struct TNameCase {
    QString typed;
    std::string bytes;
    QString shown;
};
inline const std::vector<TNameCase>& NameCases()
{
    static const std::vector<TNameCase> cases = {
        {QString(35, QChar(0xE9)), std::string(8, '\xE9'), QString(8, QChar(0xE9))},
        {QString::fromUtf8("Gitarre\xC3\xBC"), "Gitarre\xFC", QString::fromUtf8("Gitarre\xC3\xBC")},
        {QString::fromUtf8("\xE2\x82\xAC" "uro"), "\x80uro    ", QString::fromUtf8("\xE2\x82\xAC" "uro    ")},
        {QString::fromUtf8("\xC5\x82\xC3\xB3" "d\xC5\xBA"), "\xF3" "d      ", QString::fromUtf8("\xC3\xB3" "d      ")},
    };
    return cases;
}

// Types the text into the entry one character at a time, as keys would,
// so its length limit and validator apply.
inline void TypeInto(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    edit.del();
    for (QChar c : text)
        edit.insert(QString(c));
}

// File dialogs answered from a list of names; an empty name is a cancel.
class TFileScriptedDialogs : public TScriptedDialogs {
public:
    bool OpenFile(QWidget*, TFileDialogRequest& request) override { return Answer(request, "open"); }
    bool SaveFile(QWidget*, TFileDialogRequest& request) override { return Answer(request, "save"); }

    std::deque<std::string> fileNames;
    std::vector<TFileDialogRequest> requests;

private:
    bool Answer(TFileDialogRequest& request, const char* what)
    {
        requests.push_back(request);
        if (fileNames.empty()) {
            ADD_FAILURE() << "unexpected " << what << " file dialog";
            return false;
        }
        request.FileName = QString::fromStdString(fileNames.front());
        fileNames.pop_front();
        return !request.FileName.isEmpty();
    }
};

// Every test starts with a settings store of its own and the options at
// their defaults.
class CasmWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<TFastIniFile>((temp / "Brevanto.ini").string());
        SettingsIni = settings.get();
    }
    void TearDown() override
    {
        SettingsIni = nullptr;
        settings->Modified = false;
        SetWindowSettings(nullptr);
    }

    testpaths::TempDir temp;
    std::unique_ptr<TFastIniFile> settings;
};

// A mouse move over the widget without buttons, as the mouse tracking sees it.
inline void MoveMouse(QWidget& widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget.mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}
