#pragma once
// The XG effects window and the SysEx message window insert into and delete
// from the event list of the window that owns them: the main window or an
// event list editor. That owner implements TXgOwner (ui/XgOwner.h), so the
// XG windows need not know which kind of window owns them; an event list
// editor is a TEventListOwner, which adds what its own commands need.
//
// An event list editor reaches those windows through TXgWindowsHost, which
// the XG windows install. Until one is installed the editor's SysEx events
// open its own SysEx dialog and its XG menu commands stay disabled.
#include "ui/XgOwner.h"

#include <cstdint>

class QWidget;
struct TYPE_PARAM;
class XGEFFECT;
struct XGEFFECT_TYPE;

class TEventListOwner : public TXgOwner {
public:
    // The window the XG windows are owned by.
    virtual QWidget* OwnerWindow() = 0;
    // Shows in the XG effects window the values the list holds for the
    // parameters of the effect's current type (device 0..15).
    virtual void ShowEffectParams(int device, XGEFFECT* effect) = 0;
};

class TXgWindowsHost {
public:
    virtual ~TXgWindowsHost() = default;
    // True once the XG windows exist in the program.
    virtual bool HasXgWindows() const { return false; }
    // True once the SysEx message window exists too: only then do the
    // catalogue and the XG memory list claim an event, and "SysEx messages
    // ..." do anything.
    virtual bool HasSysExWindow() const { return false; }
    // The SysEx message window of the owner (created when there is none)
    // showing a catalogue template, or an item of the XG memory list.
    virtual void ShowSysExMsg(TEventListOwner& /*owner*/, int /*templateIndex*/) {}
    virtual void ShowXgMemoryItem(TEventListOwner& /*owner*/, int /*itemIndex*/) {}
    // The XG effects window shows the effect with the type (null: none).
    // takeOver: a window of another owner is closed and a new one created
    // for this owner, whose device box becomes device; otherwise an existing
    // window is shown as it is, its device box untouched (device is -1).
    virtual void ShowEffectEvent(TEventListOwner& /*owner*/, XGEFFECT* /*effect*/, XGEFFECT_TYPE* /*type*/,
                                 int /*device*/, bool /*takeOver*/)
    {
    }
    // One parameter's value in the XG effects window.
    virtual void ShowParamEvent(TYPE_PARAM* /*param*/, int /*value*/) {}
    // "XG Effects ...": the window for the owner when none exists.
    virtual void OpenXgEffects(TEventListOwner& /*owner*/) {}
    // "SysEx messages ...": an open one is closed first, then a new one shown.
    virtual void OpenSysExMessages(TEventListOwner& /*owner*/) {}
};

// The installed implementation, else one that has no windows.
TXgWindowsHost& XgWindows();
// Installs an implementation (not owned); null goes back to none.
void SetXgWindows(TXgWindowsHost* host);
