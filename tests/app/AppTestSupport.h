#pragma once
// What the main-window tests share: a fixture that starts every test with
// the program's globals as at start-up.
#include "WindowTestSupport.h"

#include "TestPaths.h"
#include "services/ReadPsr.h"

#include <QDialog>
#include <deque>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class TMain;

// The XG definition files the program ships.
inline const char* const kXgDefinitionFiles[] = {"xgtables.ini", "xgmemory.ini", "xgreverb.ini",
                                                 "xgchorus.ini", "xgvariation.ini", "xgsys.ini"};

// The tick count of the timers that measure time (GetTickCountMs), moved
// only by the test: how fast the machine runs cannot move a countdown.
class TManualTicks {
public:
    TManualTicks() { SetTickCountSource([this] { return now; }); }
    ~TManualTicks() { SetTickCountSource(nullptr); }
    TManualTicks(const TManualTicks&) = delete;
    TManualTicks& operator=(const TManualTicks&) = delete;
    void AddSeconds(int seconds) { now += uint32_t(seconds) * 1000u; }

    uint32_t now = 5000;
};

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

// A main window shown and active, with the loaded style's CASM and add-on
// data cleared before and after each test.
class StyleWindowTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;
    static void ResetStyleGlobals();
    // Writes the file into the temporary folder and drops it on the window,
    // over whatever the test changed before without the save question.
    void Open(const std::vector<uint8_t>& file, const char* name = "style.sty");

    std::unique_ptr<TMain> window;
};
