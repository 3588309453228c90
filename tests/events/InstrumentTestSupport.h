#pragma once
// What the tests of the instrument windows and the MIDI monitor share: the
// main window's settings, a fake MIDI system, a clock the test moves, the
// instrument file fixture and a settings store in a scratch folder.
#include "WindowTestSupport.h"

#include "TestPaths.h"
#include "services/CakeIns.h"
#include "services/FakeMidiBackend.h"
#include "services/FastIni.h"
#include "services/Func.h"
#include "services/MidiIn.h"
#include "services/MidiOut.h"
#include "services/ReadPsr.h"
#include "ui/WindowSettings.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using Bytes = std::vector<uint8_t>;

class InstrumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWindowSettings(&settings);
        settings.SetMidiOutDevice(0);
        auto backend = std::make_unique<FakeMidiBackend>();
        midi = backend.get();
        SetMidiBackend(std::move(backend));
        MidiOut.SetDevice(0);
        MidiIn.SetDevice(0);
        SetTickCountSource([this] { return now; });
        ini = std::make_unique<TFastIniFile>((temp / "Brevanto.ini").string());
        SettingsIni = ini.get();
    }
    void TearDown() override
    {
        MidiIn.SetActive(false);
        MidiOut.SetActive(false);
        SetMidiBackend(nullptr);
        SetTickCountSource(nullptr);
        SetWindowSettings(nullptr);
        SettingsIni = nullptr;
        ini.reset();
        CakeIns.FileName.clear();
        CakeIns.BankName.clear();
        CakeIns.DefaultBankName.clear();
    }

    void UseInstrumentFile()
    {
        const std::string path = (testpaths::fixturesDir() / "pickers.ins").string();
        settings.SetInsFile(path);
        CakeIns.FileName = path;
    }

    static void ClickRow(QAbstractItemView& view, const QModelIndex& index)
    {
        view.scrollTo(index);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
    }
    static void ClickLine(QListWidget& list, int row) { ClickRow(list, list.model()->index(row, 0)); }
    static QStringList Lines(const QListWidget& list)
    {
        QStringList lines;
        for (int row = 0; row < list.count(); ++row)
            lines << list.item(row)->text();
        return lines;
    }

    TWindowSettings settings;
    FakeMidiBackend* midi = nullptr;
    uint32_t now = 100000;
    testpaths::TempDir temp;
    std::unique_ptr<TFastIniFile> ini;
    TScriptedDialogs dialogs;
};
