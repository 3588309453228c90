// The common dialogs, answered through the dialog service.
#include "AppTestSupport.h"

#include "app/UFAbout.h"
#include "app/UFExtEditWait.h"
#include "app/UFInpText.h"
#include "app/UFMess.h"
#include "app/UFMessage.h"
#include "app/UFYesNo.h"
#include "app/UMain.h"
#include "WindowFit.h"
#include "services/FastIni.h"
#include "services/Func.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QTest>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

TEST_F(AppTest, MessageBoxKinds)
{
    TScriptedDialogs dialogs;
    QString errorCaption, infoCaption, errorText, title;
    int errorIcon = -1, infoIcon = -1;
    dialogs.Then([&](QDialog& d) {
        auto& box = static_cast<TMessageForm&>(d);
        EXPECT_EQ(MessageForm, &box);
        errorCaption = box.Button->text();
        errorText = box.Panel->text();
        title = box.windowTitle();
        errorIcon = box.IconIndex;
        return 1;
    });
    dialogs.Then([&](QDialog& d) {
        auto& box = static_cast<TMessageForm&>(d);
        infoCaption = box.Button->text();
        infoIcon = box.IconIndex;
        return 1;
    });
    ShowErrorMessage(nullptr, UnableToOpenText("a.sty"), "Error");
    ShowInfoMessage(nullptr, "Done", "Info");
    EXPECT_EQ(errorCaption, "Close");
    EXPECT_EQ(errorText, "Unable to open the file...\na.sty");
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(errorIcon, 1);
    EXPECT_EQ(infoCaption, "OK");
    EXPECT_EQ(infoIcon, 0);
    EXPECT_EQ(MessageForm, nullptr);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"MessageForm", "MessageForm"}));
}

TEST_F(AppTest, FileNamesAndFileTextsShowAsPlainText)
{
    // No "/": the wait window shows the name without its folder.
    const std::string name = "<b>x & <i>y.sty";
    TScriptedDialogs dialogs;
    std::vector<std::string> shownAs;  // per dialog: how each label with the name is shown
    auto look = [&](QWidget& w) {
        std::string formats;
        for (const QLabel* label : w.findChildren<QLabel*>())
            if (label->text().contains("<b>x"))
                formats += label->textFormat() == Qt::PlainText ? "plain " : "rich ";
        shownAs.push_back(w.objectName().toStdString() + ": " + formats);
    };
    for (int i = 0; i < 4; ++i)
        dialogs.Then([&](QDialog& d) {
            look(d);
            return int(mrNo);
        });
    ShowErrorMessage(nullptr, UnableToOpenText(name), name);
    ShowInfoMessage(nullptr, name, "Info");
    YesNoDialog(nullptr, name, "Question");
    std::string text;
    InputTextDialog(nullptr, "Input", name, text);
    TFormExtEditWait wait(nullptr, -1, name);
    look(wait);
    TFormMess notice(nullptr);
    notice.Label->setText(QString::fromStdString(name));
    look(notice);
    EXPECT_EQ(shownAs, (std::vector<std::string>{"MessageForm: plain ", "MessageForm: plain ", "FormYesNo: plain ",
                                                 "FormInpText: plain ", "FormExtEditWait: plain ",
                                                 "FormMess: plain "}));
}

TEST_F(AppTest, YesNoDialogIsTrueOnlyForYes)
{
    TScriptedDialogs dialogs;
    QString yes, no;
    dialogs.Then([&](QDialog& d) {
        auto& form = static_cast<TFormYesNo&>(d);
        yes = form.YesButton->text();
        no = form.NoButton->text();
        form.YesButton->click();  // the button ends the dialog with its own result
        return form.result();
    });
    dialogs.ThenResult(mrNo);
    dialogs.ThenResult(mrNone);  // closed by the system button
    EXPECT_TRUE(YesNoDialog(nullptr, "Sure?", "Attention..."));
    EXPECT_FALSE(YesNoDialog(nullptr, "Sure?", "Attention..."));
    EXPECT_FALSE(YesNoDialog(nullptr, "Sure?", "Attention..."));
    EXPECT_EQ(yes, "&Yes");
    EXPECT_EQ(no, "&No");
    EXPECT_EQ(FormYesNo, nullptr);
}

// Return and keypad Enter answer with the button that has the focus: "Yes"
// as the question opens, "No" once Tab moved there; Escape is "No". The
// underlined letters of "&Yes" and "&No" answer with Alt or alone, as in the
// desktop's own question boxes, wherever the focus is.
TEST_F(AppTest, QuestionsAndMessagesAnswerTheirKeys)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool question;
        int result;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    } cases[] = {
        {"question, Return", {Qt::Key_Return}, true, mrYes},
        {"question, keypad Enter", {Qt::Key_Enter}, true, mrYes},
        {"question, Tab and Return", {Qt::Key_Tab, Qt::Key_Return}, true, mrNo},
        {"question, Escape", {Qt::Key_Escape}, true, mrNone},
        {"question, Y", {Qt::Key_Y}, true, mrYes},
        {"question, Tab and Y", {Qt::Key_Tab, Qt::Key_Y}, true, mrYes},
        {"question, N", {Qt::Key_N}, true, mrNo},
        {"question, Alt+Y", {Qt::Key_Y}, true, mrYes, Qt::AltModifier},
        {"question, Alt+N", {Qt::Key_N}, true, mrNo, Qt::AltModifier},
        {"question, Ctrl+N", {Qt::Key_N}, true, -1, Qt::ControlModifier},
        {"question, another letter", {Qt::Key_A}, true, -1},
        {"message, Return", {Qt::Key_Return}, false, QDialog::Accepted},
        {"message, keypad Enter", {Qt::Key_Enter}, false, QDialog::Accepted},
    };
    for (const Case& c : cases) {
        TScriptedDialogs dialogs;
        int result = -1;
        dialogs.Then([&](QDialog& d) {
            d.show();
            QApplication::setActiveWindow(&d);
            QCoreApplication::processEvents();
            for (int key : c.keys) {
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
                const Qt::KeyboardModifiers modifiers =
                    key == Qt::Key_Enter ? Qt::KeypadModifier : key == Qt::Key_Tab ? Qt::NoModifier : c.modifiers;
                QTest::keyClick(target, Qt::Key(key), modifiers);
            }
            result = d.isVisible() ? -1 : d.result();
            return result;
        });
        if (c.question)
            YesNoDialog(nullptr, "Really delete the selected ?", "Confirmation");
        else
            ShowErrorMessage(nullptr, "Unable to save...", "Error");
        EXPECT_EQ(result, c.result) << c.name;
    }
}

// The buttons of a message box and of a question have the platform's
// standard size and sit in the platform's button row under the text.
TEST_F(AppTest, MessageButtonsHaveTheStandardSize)
{
    TScriptedDialogs dialogs;
    auto look = [](QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
        for (QPushButton* button : d.findChildren<QPushButton*>()) {
            EXPECT_LE(button->height(), button->sizeHint().height()) << button->objectName().toStdString();
            EXPECT_LT(button->width(), 2 * button->sizeHint().width()) << button->objectName().toStdString();
            EXPECT_TRUE(qobject_cast<QDialogButtonBox*>(button->parentWidget())) << button->objectName().toStdString();
        }
        return int(mrNo);
    };
    dialogs.Then(look);
    dialogs.Then(look);
    dialogs.Then(look);
    ShowErrorMessage(nullptr, "Unable to save...", "Error");
    ShowInfoMessage(nullptr, "Done", "Info");
    YesNoDialog(nullptr, "Sure?", "Question");
}

// A message or a question opens where the last one was left and at its
// size, but a longer text than that one's makes it larger, never cut: up to
// the screen's height, then wider, and always on the screen.
TEST_F(AppTest, MessagesAndQuestionsKeepTheirStoredPlaceButShowTheirWholeText)
{
    DataFolder = temp.folderText();
    OpenSettings("Brevanto.ini");
    // A box of a short text, shown at the size it takes by itself and closed:
    // the size it leaves in the settings, with a place of its own.
    const auto storedByAShortBox = [](bool question) {
        TScriptedDialogs dialogs;
        dialogs.Then([](QDialog& d) {
            d.show();
            QCoreApplication::processEvents();
            d.done(int(mrNo));
            return int(mrNo);
        });
        if (question)
            YesNoDialog(nullptr, "Sure?", "Question");
        else
            ShowInfoMessage(nullptr, "Done", "Info");
        const char* section = question ? "FormYesNo" : "MessageForm";
        SettingsIni->WriteInteger(section, "Left", 40);
        SettingsIni->WriteInteger(section, "Top", 60);
        return QRect(40, 60, SettingsIni->ReadInteger(section, "Width", 0),
                     SettingsIni->ReadInteger(section, "Height", 0));
    };
    // After an open that could not copy the CASM, Save as to a style type.
    const std::string unsaved =
        "The CASM and add-on data of the style could not be copied to the working file\n" +
        (temp / "#work" / "12345" / "#casm.csm").string() +
        "\nPermission denied\nThe style is opened without them.\nNothing was saved: a style file needs its CASM. "
        "Saved as a MIDI file (.mid), the MIDI part is written alone.";
    std::string screenful;
    for (int line = 1; line <= 150; ++line)
        screenful += "Line " + std::to_string(line) + " of a text longer than any screen\n";
    enum class Shown { KeepsItsSize, Grows, FillsTheScreen };
    const struct {
        const char* what;
        bool question;
        std::string text;
        Shown expected;
    } cases[] = {
        {"a short message", false, "Done.", Shown::KeepsItsSize},
        {"a short question", true, "Really?", Shown::KeepsItsSize},
        {"a longer message", false, unsaved, Shown::Grows},
        {"a longer question", true, unsaved + "\nSave it as a MIDI file?", Shown::Grows},
        {"a message longer than the screen", false, screenful, Shown::FillsTheScreen},
        {"a question longer than the screen", true, screenful, Shown::FillsTheScreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect stored = storedByAShortBox(c.question);
        ASSERT_FALSE(stored.isEmpty());
        TScriptedDialogs dialogs;
        dialogs.Then([&](QDialog& d) {
            d.show();
            QCoreApplication::processEvents();
            const QRect area = d.screen()->availableGeometry();
            EXPECT_TRUE(area.contains(d.frameGeometry()));
            switch (c.expected) {
            case Shown::KeepsItsSize:
                EXPECT_EQ(d.geometry(), stored);
                break;
            case Shown::Grows:
                EXPECT_EQ(d.geometry().topLeft(), stored.topLeft());
                EXPECT_GT(d.height(), stored.height());
                EXPECT_EQ(WindowFitFaults(d).join("\n").toStdString(), "") << "the whole text shows";
                break;
            case Shown::FillsTheScreen:
                EXPECT_GT(d.width(), stored.width());
                EXPECT_GT(d.height(), area.height() / 2);
                break;
            }
            return int(mrNo);
        });
        if (c.question)
            YesNoDialog(nullptr, c.text, "Question");
        else
            ShowErrorMessage(nullptr, c.text, "Error");
    }
}

TEST_F(AppTest, ConfirmDeleteHonoursTheOption)
{
    TScriptedDialogs dialogs;
    DelConfirm = false;
    EXPECT_TRUE(ConfirmDelete(nullptr));
    EXPECT_TRUE(dialogs.shown.empty());

    DelConfirm = true;
    QString question, title;
    dialogs.Then([&](QDialog& d) {
        auto& form = static_cast<TFormYesNo&>(d);
        question = form.Panel->text();
        title = form.windowTitle();
        return int(mrNo);
    });
    EXPECT_FALSE(ConfirmDelete(nullptr));
    EXPECT_EQ(question, "Really delete the selected ?");
    EXPECT_EQ(title, "Confirmation");
}

TEST_F(AppTest, InputTextChangesTheTextOnlyOnOk)
{
    TScriptedDialogs dialogs;
    QString okCaption, prompt;
    dialogs.Then([&](QDialog& d) {
        auto& form = static_cast<TFormInpText&>(d);
        form.Edit->setText("typed but cancelled");
        return int(mrNone);
    });
    dialogs.Then([&](QDialog& d) {
        auto& form = static_cast<TFormInpText&>(d);
        okCaption = form.OkButton->text();
        prompt = form.Prompt->text();
        EXPECT_EQ(form.Edit->text(), "Main A");
        form.Edit->setText("Main B");
        form.OkButton->click();
        return form.result();
    });
    std::string text = "Main A";
    EXPECT_FALSE(InputTextDialog(nullptr, "Section", "Name:", text));
    EXPECT_EQ(text, "Main A");
    EXPECT_TRUE(InputTextDialog(nullptr, "Section", "Name:", text));
    EXPECT_EQ(text, "Main B");
    EXPECT_EQ(okCaption, "    OK");
    EXPECT_EQ(prompt, "Name:");
    EXPECT_EQ(FormInpText, nullptr);
}

TEST_F(AppTest, NoticeClosesItselfOnTheSeventhTickUnlessItsCounterStartsAtTen)
{
    TFormMess notice(nullptr);
    EXPECT_EQ(notice.windowTitle(), "Find message");
    EXPECT_EQ(notice.Label->text(), "Not found...");
    notice.show();
    for (int tick = 0; tick < 6; ++tick)
        notice.TimerTick();
    EXPECT_TRUE(notice.isVisible());
    notice.TimerTick();
    EXPECT_FALSE(notice.isVisible());

    TFormMess loading(nullptr);
    loading.Counter = 10;
    loading.show();
    for (int tick = 0; tick < 30; ++tick)
        loading.TimerTick();
    EXPECT_TRUE(loading.isVisible());
}

TEST_F(AppTest, ExternalEditWaitWindow)
{
    EXPECT_EQ(ExtEditWaitText(2, "/data/ots.mid"),
              "   Waiting for the completion of editing the MIDI file 'ots.mid'  (The OTS track 3)");
    EXPECT_EQ(ExtEditWaitText(-1, "/data/style.mid"),
              "   Waiting for the completion of editing the MIDI file 'style.mid'  (The style data)");

    auto* wait = new TFormExtEditWait(nullptr, -1, "/data/style.mid");
    FormExtEditWaitMain = wait;
    wait->show();
    EXPECT_EQ(wait->CancelButton->text(), "Cancel");
    wait->TimerTick();
    EXPECT_FALSE(wait->Label->isVisible());
    wait->TimerTick();
    EXPECT_TRUE(wait->Label->isVisible());
    wait->CancelButton->click();  // closes and frees itself
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormExtEditWaitMain, nullptr);
    EXPECT_EQ(FormExtEditWait, nullptr);
}

TEST_F(AppTest, AboutBox)
{
    TScriptedDialogs dialogs;
    TRecordingOpener opener;
    auto window = std::make_unique<TMain>(PathArgs());
    Main = window.get();
    Language = "Russian.lng";
    dialogs.Then([&](QDialog& d) {
        auto& about = static_cast<TFormAbout&>(d);
        EXPECT_EQ(FormAbout, &about);
        EXPECT_EQ(about.windowTitle(), "About");
        EXPECT_TRUE(about.VersionLabel->text().startsWith("Version "));
        EXPECT_EQ(about.Pages->tabText(0), " Info ");
        EXPECT_FALSE(about.Pages->isTabVisible(1));
        emit about.LinkLabel->linkActivated(TFormAbout::HomePage(Language));
        return 1;
    });
    window->mAboutClick();
    EXPECT_EQ(FormAbout, nullptr);
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_EQ(opener.urls[0].toString(), TFormAbout::HomePage("Russian.lng"));
    EXPECT_NE(TFormAbout::HomePage("russian.lng"), TFormAbout::HomePage("Russian.lng"));
    window->close();
}
