#pragma once
// How the XG windows and the main window's event grid meet: an XG
// parameter change opened in the main grid shows its effect in the XG
// effects window, and that window asks the main window to reload the XG
// model after the list of effect files changed.
#include "ui/SysExToolHost.h"
#include "ui/XgOwner.h"

class TFormXg;
class TMain;

class TMainXgTools : public TSysExToolHost, public TXgHost {
public:
    bool ShowSysExInTool(QWidget* owner, MIDI_EVENT_LIST& list, int row) override;
    void ShowXgParamValues(QWidget* owner, MIDI_EVENT_LIST& list, int device, XGEFFECT* block) override;
    void PostXgReload(bool reopen) override;
};

// The XG effects window of the main window: shown when it exists (one of
// another owner is closed first), else created with its pages and shown.
TFormXg* ShowMainXgWindow(TMain* main);
