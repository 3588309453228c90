#pragma once
// The XG memory page in the SysEx message window: the page sits in the
// window's XG memory tab, the window's page commands reach it through the
// window's page hooks, and the page reaches the window (device choice,
// owner, changed flag, status bar, buttons, table choice) through its host.
class TFormSysExMsg;
class TXgMemoryPage;

// Builds the page into the window's XG memory tab and fills the window's
// page hooks; the page lives as long as the window.
TXgMemoryPage* InstallXgMemoryPage(TFormSysExMsg& form);
// The page of the window (null before it was installed).
TXgMemoryPage* XgMemoryPageOf(const TFormSysExMsg& form);
