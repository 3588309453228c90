// Windows fitted to their screen: the size no larger than the available
// area less a frame, the frame inside the area, bounds stored on a larger
// screen brought back onto this one.
#include "TestPaths.h"
#include "WindowTestSupport.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "ui/FormPersist.h"
#include "ui/ScreenFit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

QString Text(const QRect& rect)
{
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

TEST(ScreenFit, GeometriesAreFittedInsideTheAreaWithRoomForTheFrame)
{
    const QRect area(0, 0, 1024, 768);
    const QMargins frame(6, 32, 6, 6);
    const struct {
        QRect geometry, fitted;
        const char* what;
    } cases[] = {
        {{100, 100, 600, 400}, {100, 100, 600, 400}, "a window that fits stays as it is"},
        {{0, 0, 1359, 600}, {6, 32, 1012, 600}, "too wide, title bar above the screen"},
        {{50, 60, 1440, 700}, {6, 60, 1012, 700}, "too wide, placed well"},
        {{20, 40, 800, 900}, {20, 32, 800, 730}, "too high"},
        {{1500, 900, 600, 400}, {418, 362, 600, 400}, "stored on a larger screen, right of this one"},
        {{-900, -300, 600, 400}, {6, 32, 600, 400}, "stored left of and above this screen"},
        {{2000, 1200, 1800, 1100}, {6, 32, 1012, 730}, "larger than the screen and beside it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(FittedWindowGeometry(c.geometry, area, frame)), Text(c.fitted)) << c.what;
    // An area that does not start at 0,0 (a panel at the top or left).
    EXPECT_EQ(Text(FittedWindowGeometry({0, 0, 500, 300}, {60, 28, 964, 740}, frame)), Text({66, 60, 500, 300}));
}

class ScreenFitWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_ = std::make_unique<TFastIniFile>((temp_ / "Brevanto.ini").string());
        SettingsIni = settings_.get();
        area_ = QGuiApplication::primaryScreen()->availableGeometry();
    }
    void TearDown() override { SettingsIni = nullptr; }
    // Bounds as a larger screen (twice this one) stored them.
    void StoreLargeBounds(const std::string& section)
    {
        settings_->WriteInteger(section, "Left", area_.width() + 200);
        settings_->WriteInteger(section, "Top", area_.height() / 2);
        settings_->WriteInteger(section, "Width", area_.width() + 300);
        settings_->WriteInteger(section, "Height", area_.height() + 100);
    }
    void ExpectOnScreen(const QWidget& window)
    {
        EXPECT_TRUE(area_.contains(window.geometry())) << Text(window.geometry()).toStdString();
        EXPECT_TRUE(area_.contains(window.frameGeometry())) << Text(window.frameGeometry()).toStdString();
        // Room for a title bar above the window, whatever frame the
        // platform reports.
        EXPECT_GE(window.geometry().top() - area_.top(), kAssumedWindowFrame.top());
    }

    testpaths::TempDir temp_;
    std::unique_ptr<TFastIniFile> settings_;
    QRect area_;
};

TEST_F(ScreenFitWindow, StoredBoundsFromALargerScreenAreBroughtOntoThisOne)
{
    StoreLargeBounds("FormStored");
    QWidget window;
    window.setObjectName("FormStored");
    LoadFormPos(window);
    window.show();
    QCoreApplication::processEvents();
    ExpectOnScreen(window);
    EXPECT_LT(window.width(), area_.width());
    EXPECT_LT(window.height(), area_.height());
}

TEST_F(ScreenFitWindow, AWindowLargerThanTheScreenOpensWhollyOnIt)
{
    QWidget window;
    window.resize(area_.width() + 400, area_.height() + 300);
    window.show();
    QCoreApplication::processEvents();
    ExpectOnScreen(window);
}

TEST_F(ScreenFitWindow, ADialogLargerThanTheScreenOpensWhollyOnItOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(area_.left() + 100, area_.top() + 100, 400, 300);
    owner.show();
    QDialog dialog(&owner);
    dialog.resize(area_.width() + 400, area_.height() / 2);
    dialog.show();
    QCoreApplication::processEvents();
    ExpectOnScreen(dialog);
    QDialog small(&owner);
    small.resize(200, 100);
    small.show();
    QCoreApplication::processEvents();
    ExpectOnScreen(small);
    // Still centred over its owner, as dialogs open.
    EXPECT_LE(std::abs(small.frameGeometry().center().x() - owner.frameGeometry().center().x()), 2);
}

}  // namespace
