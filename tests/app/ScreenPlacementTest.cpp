// Window bounds stored on a larger screen (a monitor since unplugged, a
// settings file brought from another machine) open wholly on this screen.
#include "AppTestSupport.h"

#include "app/UFStyleStruct.h"
#include "app/UMain.h"
#include "casm/UFBrevanto.h"
#include "ui/ScreenFit.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <string>

namespace {

// Holds the primary screen's available area, read in SetUp, against which every window is checked.
class ScreenPlacement : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }
    // Bounds of a window right of and below this screen, larger than it.
    std::string LargeBounds(const char* section) const
    {
        // On a 1920x1080 area this gives Left=2220, Top=540, Width=2420, Height=1280: a window
        // starting past the right edge and larger than the screen in both directions.
        return std::string("[") + section + "]\r\nLeft=" + std::to_string(area.width() + 300) +
               "\r\nTop=" + std::to_string(area.height() / 2) + "\r\nWidth=" + std::to_string(area.width() + 500) +
               "\r\nHeight=" + std::to_string(area.height() + 200) + "\r\n";
    }
    std::string Describe(const QWidget& window) const
    {
        const QRect at = window.frameGeometry();
        return window.objectName().toStdString() + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) +
               " " + std::to_string(at.width()) + "x" + std::to_string(at.height());
    }
    // Checks both the client and the frame rectangle against the area, and requires at least the
    // assumed frame's top thickness above the client so the title bar stays on screen.
    void ExpectOnScreen(const QWidget& window) const
    {
        EXPECT_TRUE(area.contains(window.geometry())) << Describe(window);
        EXPECT_TRUE(area.contains(window.frameGeometry())) << Describe(window);
        EXPECT_GE(window.geometry().top() - area.top(), kAssumedWindowFrame.top()) << Describe(window);
    }

    QRect area;
};

TEST_F(ScreenPlacement, BoundsStoredOnALargerScreenAreBroughtOntoThisOne)
{
    REQUIRE_STYLES();
    testpaths::writeText(temp / "Brevanto.ini",
                         LargeBounds("Main") + LargeBounds("Brevanto") + LargeBounds("FormStyleStruct"));
    auto window = StartMainWindow();
    ExpectOnScreen(*window);

    ASSERT_TRUE(window->OnDropFiles(
        {QString::fromStdString((testpaths::stylesDir() / "OrganBallad.S043.bcs").string())}));
    QCoreApplication::processEvents();
    int checked = 0;
    // Shows the modal table editor without blocking, lets a few event passes place it, checks it
    // and counts the call.
    window->ModalWindowRunner = [&](QWidget& shown) {
        shown.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        ExpectOnScreen(shown);
        ++checked;
    };
    window->mBrevanto->trigger();
    EXPECT_EQ(checked, 1) << "the table editor was shown";
    delete FormBrevanto;

    // Opens the window whose FormStyleStruct section was written above with oversized bounds; it
    // is checked after a few event passes.
    window->mStyleStructClick();
    ASSERT_NE(FormStyleStruct, nullptr);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ExpectOnScreen(*FormStyleStruct);
    delete FormStyleStruct;
    window->close();
}

}  // namespace
