// Test entry of the window tests: headless unless a display is asked for.
#include "ui/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A test that shows a dialog nobody scripted fails at once, where a real
// dialog would wait forever for a click.
class TUnexpectedDialogs : public TDialogService {
public:
    int ExecModal(QDialog& dialog) override
    {
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog.objectName().toStdString() << "\" ("
                      << dialog.windowTitle().toStdString() << ")";
        return QDialog::Rejected;
    }
    bool OpenFile(QWidget*, TFileDialogRequest&) override { return Unexpected("open file"); }
    bool SaveFile(QWidget*, TFileDialogRequest&) override { return Unexpected("save file"); }
    bool ChooseFont(QWidget*, QFont&) override { return Unexpected("font"); }

private:
    static bool Unexpected(const char* what)
    {
        ADD_FAILURE() << "unexpected " << what << " dialog";
        return false;
    }
};

// Qt takes the modifiers a key event of QTest carries as the keys held
// now, and QTest's release of Ctrl carries Ctrl: after any
// QTest::keyClick(widget, key, Qt::ControlModifier) Ctrl stays held until
// the next key or mouse event of a test. Every test starts with none held,
// whatever the tests before it in the same program pressed.
class TReleaseHeldKeys : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
            return;
        QWidget target;
        QTest::keyRelease(&target, Qt::Key_Control, Qt::NoModifier);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Window tests never reach a MIDI system a developer happens to run;
    // the real ports have tests of their own.
    setenv("BREVANTO_MIDI_API", "none", 0);
    QApplication app(argc, argv);
    TUnexpectedDialogs unexpectedDialogs;
    SetFallbackDialogService(&unexpectedDialogs);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TReleaseHeldKeys);  // owned by gtest
    int result = RUN_ALL_TESTS();
    SetFallbackDialogService(nullptr);
    return result;
}
