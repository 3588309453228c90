#pragma once
// How the XG windows and the event grids meet: an XG parameter change
// opened in a grid whose window owns XG windows (TXgOwner) shows its effect
// in the XG effects window, and that window asks the main window to reload
// the XG model after the list of effect files changed.
#include "ui/SysExToolHost.h"
#include "ui/XgOwner.h"

class TFormXg;

class TMainXgTools : public TSysExToolHost, public TXgHost {
public:
    bool ShowSysExInTool(QWidget* owner, MIDI_EVENT_LIST& list, int row) override;
    void ShowXgParamValues(QWidget* owner, MIDI_EVENT_LIST& list, int device, XGEFFECT* block) override;
    void PostXgReload(bool reopen) override;
};

// The XG effects window of an owner (the main window, or an event list
// editor that implements TXgOwner): shown when it exists (one of another
// owner is closed first), else created with its pages and shown.
TFormXg* ShowXgWindowFor(QWidget* owner);
