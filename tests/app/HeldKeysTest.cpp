// A key held in one test is not held in the next: window tests run one
// after another in one program, and a test that reads the held keys (a
// Ctrl-click in the grid marks rows) must not see the keys of another.
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// The two run in this order in one program.
TEST(HeldKeysTest, AKeyIsClickedWithCtrl)
{
    QWidget target;
    QTest::keyClick(&target, Qt::Key_E, Qt::ControlModifier);
    SUCCEED();
}

TEST(HeldKeysTest, TheNextTestStartsWithNoKeyHeld)
{
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
}
