#pragma once
// Opening the XG windows for an owner (the main window or an event list
// editor): the XG effects window and the SysEx message window, and the host
// through which an event list editor reaches them.
#include "ui/EventListHost.h"

#include <cstdint>

class QWidget;
class TFormSysExMsg;
class TFormXg;

// The owner's XG effects window: a window of another owner is closed first;
// an existing one is shown, else a new one is created with its pages.
TFormXg* ShowXgWindowFor(QWidget* owner);
// The XG effects window as it is, whoever owns it; created for the owner
// when none exists.
TFormXg* ShowXgWindow(QWidget* owner);

// "SysEx messages ...": an open SysEx message window is closed first (its
// questions run), then a new one is shown for the owner.
TFormSysExMsg* OpenSysExMessagesFor(QWidget* owner);
// The SysEx message window as it is (it keeps its owner); created for the
// owner when none exists.
TFormSysExMsg* ShowSysExWindow(QWidget* owner);
// Closes the SysEx message window now, its questions included.
void CloseSysExWindow();
// Before the XG model is replaced: closes the windows that hold pointers
// into it and are not rebuilt by the reload (the SysEx message window,
// after its questions, and the defaults viewer).
void CloseXgModelViews();
// A SysEx body (the bytes after F0) that the catalogue or the XG memory list
// knows is shown in the SysEx message window; false when neither knows it.
bool ShowInSysExWindow(QWidget* owner, const uint8_t* body, uint32_t length);

// The XG windows for event list editors.
class TXgEffectsWindows : public TXgWindowsHost {
public:
    bool HasXgWindows() const override { return true; }
    bool HasSysExWindow() const override { return true; }
    void ShowSysExMsg(TEventListOwner& owner, int templateIndex) override;
    void ShowXgMemoryItem(TEventListOwner& owner, int itemIndex) override;
    void ShowEffectEvent(TEventListOwner& owner, XGEFFECT* effect, XGEFFECT_TYPE* type, int device,
                         bool takeOver) override;
    void ShowParamEvent(TYPE_PARAM* param, int value) override;
    void OpenXgEffects(TEventListOwner& owner) override;
    void OpenSysExMessages(TEventListOwner& owner) override;
};
