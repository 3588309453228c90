#pragma once
// What the event dialog tests share: scripted dialogs that also answer the
// file dialogs and read the message boxes, and a scratch data folder and
// program folder with the settings open.
#include "WindowTestSupport.h"

#include "TestPaths.h"
#include "services/Func.h"

#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

class TEventDialogs : public TScriptedDialogs {
public:
    // The next open / save dialog chooses this file; an empty name cancels.
    void ThenOpen(const std::string& path) { opens.push_back(path); }
    void ThenSave(const std::string& path) { saves.push_back(path); }
    // The next modal dialog is a message box; its text is kept.
    void ThenMessage()
    {
        Then([this](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            messages.push_back(box ? box->text().toStdString() : "(no message box)");
            titles.push_back(dialog.windowTitle().toStdString());
            return 1;
        });
    }

    bool OpenFile(QWidget*, TFileDialogRequest& request) override { return Answer(opens, request, "open"); }
    bool SaveFile(QWidget*, TFileDialogRequest& request) override
    {
        saveRequests.push_back(request);
        return Answer(saves, request, "save");
    }

    std::deque<std::string> opens, saves;
    std::vector<TFileDialogRequest> saveRequests;  // as the dialog asked
    std::vector<std::string> messages, titles;

private:
    static bool Answer(std::deque<std::string>& answers, TFileDialogRequest& request, const char* what)
    {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << what << " dialog";
            return false;
        }
        const std::string path = answers.front();
        answers.pop_front();
        request.FileName = QString::fromStdString(path);
        return !path.empty();
    }
};

// The data folder and program folder in scratch folders, the settings open
// on the data folder's "Brevanto.ini"; all put back afterwards.
class EventDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedDataFolder_ = DataFolder;
        DataFolder = data.folderText();
        SetExeFolderOverride(program.folderText());
        OpenSettings("Brevanto.ini");
    }
    void TearDown() override
    {
        CloseSettings();
        DataFolder = savedDataFolder_;
        SetExeFolderOverride("");
    }

    testpaths::TempDir data;
    testpaths::TempDir program;
    TEventDialogs dialogs;

private:
    std::string savedDataFolder_;
};

// A file with its bytes in a folder of its own, both read-only while the
// object lives. The file is read-only too because root may write into a
// read-only folder.
class TReadOnlyFile {
public:
    TReadOnlyFile(const std::filesystem::path& folder, const std::string& name, const std::vector<unsigned char>& bytes)
        : folder_(folder), path(folder / name)
    {
        std::filesystem::create_directory(folder_);
        testpaths::writeFile(path, bytes);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    ~TReadOnlyFile()
    {
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // The files in the folder.
    long FileCount() const
    {
        return std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator{});
    }

private:
    std::filesystem::path folder_;

public:
    const std::filesystem::path path;
};

// Clicks a button, check box or radio button as the user does: near its
// left end, where a check box or radio button has its mark.
inline void Click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
}

// Replaces an entry's text by typing.
template <typename Edit>
void TypeInto(Edit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}
