#pragma once
// What the XG windows (the XG effects window, the SysEx message window) ask
// of the window whose MIDI data they insert into: the main window or an
// event list editor implements it. A window that does not is no owner: the
// XG windows then insert and delete nothing.
#include <cstdint>
class QWidget;
class XGEFFECT;

class TXgOwner {
public:
    virtual ~TXgOwner() = default;
    // Inserts an F0 event with the body (the bytes after F0, F7 included)
    // before the current row and leaves the grid on it; false when nothing
    // was inserted (length 0, or a body the list refuses).
    virtual bool InsertSysExAtCurrentRow(const uint8_t* body, uint32_t length) = 0;
    // Moves the current row one down when there is a row below.
    virtual void SelectNextRow() = 0;
    // Deletes every XG parameter change (any device) of the effect's block.
    virtual void DeleteXgBlockEvents(const XGEFFECT* effect) = 0;
    // Deletes every XG parameter change of the device (0..15) and packed
    // address.
    virtual void DeleteXgParamEvents(int device, uint32_t address) = 0;
};

// The main window as the XG windows reach it: after they changed the XG
// definition files, it closes the XG effects window, reloads the XG model
// and opens the window again (reopen: also when none was open).
class TXgHost {
public:
    virtual ~TXgHost() = default;
    virtual void PostXgReload(bool /*reopen*/) {}
    // The main window, which owns the XG windows that outlive the XG
    // effects window (the effect definition editor); null when none.
    virtual QWidget* MainWindow() const { return nullptr; }
};

// The installed implementation, else one that does nothing.
TXgHost& XgHost();
// Installs an implementation (not owned); null goes back to doing nothing.
void SetXgHost(TXgHost* host);
