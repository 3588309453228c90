#pragma once
// The SysEx events of an event list as the XG windows show them: an event
// that the SysEx catalogue or the XG memory list knows opens the SysEx
// message window; an XG parameter change of an effect opens the XG effects
// window on that effect, which then shows the values the list holds.
class MIDI_EVENT;
class MIDI_EVENT_LIST;
class TEventListOwner;
class TXgWindowsHost;
class XGEFFECT;

// True when the event (a SysEx whose body is 1 to 256 bytes) was shown in
// one of the XG windows; false, and nothing shown, while the host has no
// windows.
bool ShowSysExInXgWindows(TEventListOwner& owner, const MIDI_EVENT& event, TXgWindowsHost& host);
// For each parameter of the effect's current type and its common ones, the
// value of the list's first XG parameter change of the device at its
// address goes to the host; parameters without one are skipped.
void ShowEffectParamValues(const MIDI_EVENT_LIST& list, int device, XGEFFECT* effect, TXgWindowsHost& host);
