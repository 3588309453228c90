#pragma once
// Opening the XG effects window for an owner (the main window or an event
// list editor), and the host through which an event list editor reaches it.
#include "ui/EventListHost.h"

class QWidget;
class TFormXg;

// The owner's XG effects window: a window of another owner is closed first;
// an existing one is shown, else a new one is created with its pages.
TFormXg* ShowXgWindowFor(QWidget* owner);
// The XG effects window as it is, whoever owns it; created for the owner
// when none exists.
TFormXg* ShowXgWindow(QWidget* owner);

// The XG effects window for event list editors. The SysEx message window is
// not in the program yet: its calls do nothing.
class TXgEffectsWindows : public TXgWindowsHost {
public:
    bool HasXgWindows() const override { return true; }
    void ShowEffectEvent(TEventListOwner& owner, XGEFFECT* effect, XGEFFECT_TYPE* type, int device,
                         bool takeOver) override;
    void ShowParamEvent(TYPE_PARAM* param, int value) override;
    void OpenXgEffects(TEventListOwner& owner) override;
};
