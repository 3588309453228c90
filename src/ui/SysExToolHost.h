#pragma once
// The XG windows as the event grids reach them: a SysEx event is shown in
// the SysEx message window or the XG effects window when one of them knows
// it, else the grid opens its own SysEx dialog. Those windows install an
// implementation; until one is installed nothing is taken.
class MIDI_EVENT_LIST;
class QWidget;
class XGEFFECT;

class TSysExToolHost {
public:
    virtual ~TSysExToolHost() = default;
    // True when a window took the SysEx event at row of list (owner: the
    // window whose grid shows the list).
    virtual bool ShowSysExInTool(QWidget* /*owner*/, MIDI_EVENT_LIST& /*list*/, int /*row*/) { return false; }
    // Shows the values the list holds for the parameters of the block.
    virtual void ShowXgParamValues(QWidget* /*owner*/, MIDI_EVENT_LIST& /*list*/, int /*device*/,
                                   XGEFFECT* /*block*/)
    {
    }
};

// The installed implementation, else one that takes nothing.
TSysExToolHost& SysExTools();
// Installs an implementation (not owned); null goes back to taking nothing.
void SetSysExTools(TSysExToolHost* host);
