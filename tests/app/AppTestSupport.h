#pragma once
// What the window tests share: a dialog service that answers from a script
// and records what was shown, an opener that only records, and a fixture
// that starts every test with the program's globals as at start-up.
#include "ui/DialogService.h"
#include "ui/Opener.h"

#include "TestPaths.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class TMain;

class TScriptedDialogs : public TDialogService {
public:
    using Answer = std::function<int(QDialog&)>;

    TScriptedDialogs() { SetDialogService(this); }
    ~TScriptedDialogs() override { SetDialogService(nullptr); }

    // The next modal dialog is answered by this function (its result code).
    void Then(Answer answer) { answers.push_back(std::move(answer)); }
    void ThenResult(int result)
    {
        Then([result](QDialog&) { return result; });
    }

    int ExecModal(QDialog& dialog) override
    {
        shown.push_back(dialog.objectName().toStdString());
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected modal dialog " << shown.back();
            return 0;
        }
        Answer answer = std::move(answers.front());
        answers.pop_front();
        return answer(dialog);
    }

    std::deque<Answer> answers;
    std::vector<std::string> shown;  // object names of the dialogs shown
};

class TRecordingOpener : public TOpener {
public:
    TRecordingOpener() { SetOpener(this); }
    ~TRecordingOpener() override { SetOpener(nullptr); }
    bool OpenUrl(const QUrl& url) override
    {
        urls.push_back(url);
        return answer;
    }
    std::vector<QUrl> urls;
    bool answer = true;
};

// The XG definition files the program ships.
inline const char* const kXgDefinitionFiles[] = {"xgtables.ini", "xgmemory.ini", "xgreverb.ini",
                                                 "xgchorus.ini", "xgvariation.ini", "xgsys.ini"};

// Globals as the program starts; the data folder and settings cleaned up.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The program's parameters that make the temporary folder the data folder.
    std::vector<std::string> PathArgs() const { return {"-path", temp.path().string()}; }
    std::string IniPath() const { return (temp / "Brevanto.ini").string(); }
    // The main window made and shown as the program does, with the
    // temporary folder as data folder unless other parameters are given.
    std::unique_ptr<TMain> StartMainWindow(std::vector<std::string> args = {}) const;

    testpaths::TempDir temp;
};
