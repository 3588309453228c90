#pragma once
// How the XG windows and the event grids meet: an XG parameter change
// opened in a grid whose window owns XG windows (TXgOwner) shows its effect
// in the XG effects window, and that window asks the main window to reload
// the XG model after the list of effect files changed.
#include "ui/SysExToolHost.h"
#include "ui/XgOwner.h"

class TMainXgTools : public TSysExToolHost, public TXgHost {
public:
    bool ShowSysExInTool(QWidget* owner, MIDI_EVENT_LIST& list, int row) override;
    void ShowXgParamValues(QWidget* owner, MIDI_EVENT_LIST& list, int device, XGEFFECT* block) override;
    void PostXgReload(bool reopen) override;
    QWidget* MainWindow() const override;
};
