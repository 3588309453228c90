#pragma once
// The XG memory page in the SysEx message window: the tab holds the page,
// takes the window's page commands to it, and is the page's host towards the
// window (device choice, owner, changed flag, status bar, buttons, table
// choice).
#include "xg/XgMemoryPage.h"

#include <QWidget>

class TFormSysExMsg;

class TXgMemoryTab : public QWidget, public TXgMemoryPageHost {
public:
    TXgMemoryTab(TFormSysExMsg& form, QWidget* parent);
    ~TXgMemoryTab() override;

    // The window's commands on this page.
    void InsertIntoMidi();
    void RemoveFromMidi();  // the rows selected here, whichever page shows
    void PageShown();
    void ShowItem(int index);
    void FormShow();   // the window is shown the first time
    void FormClose();  // the window closes: the read ends, the settings stay

    int DeviceNumber() const override;
    TXgOwner* XgOwner() const override;
    void XgMemoryChanged() override;
    void ShowXgMemoryStatus(const QString&) override;
    void XgMemoryRowShown(bool shown) override;
    bool SelectXgTable(const std::string& current, std::string& chosen) override;

    TXgMemoryPage* Page = nullptr;

private:
    TFormSysExMsg& form_;
};

// Builds the tab into the window's XG memory tab sheet; it lives as long as
// the window.
TXgMemoryTab* InstallXgMemoryTab(TFormSysExMsg& form);
// The page of the window.
TXgMemoryPage* XgMemoryPageOf(const TFormSysExMsg& form);
