#pragma once
// What every window test shares: a dialog service that answers from a
// script and records what was shown, and an opener that only records.
#include "ui/DialogService.h"
#include "ui/Opener.h"

#include <QDialog>
#include <QUrl>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
