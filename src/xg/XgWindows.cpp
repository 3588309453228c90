#include "xg/XgWindows.h"
#include "xg/CloseWindowNow.h"
#include "xg/UFXg.h"
#include "xg/UFSysExMsg.h"
#include "xg/UFViewDefault.h"
#include "services/Xg.h"

#include <QComboBox>

namespace {

TFormXg* CreateXgWindow(QWidget* owner)
{
    FormXg = new TFormXg(owner);
    FormXg->show();
    FormXg->CreateEffectPages();
    return FormXg;
}

}  // namespace

TFormXg* ShowXgWindow(QWidget* owner)
{
    if (!FormXg)
        return CreateXgWindow(owner);
    FormXg->show();
    FormXg->raise();
    return FormXg;
}

TFormXg* ShowXgWindowFor(QWidget* owner)
{
    if (FormXg && FormXg->Owner != owner) {
        FormXg->close();
        FormXg = nullptr;
    }
    return ShowXgWindow(owner);
}

void TXgEffectsWindows::ShowEffectEvent(TEventListOwner& owner, XGEFFECT* effect, XGEFFECT_TYPE* type, int device,
                                        bool takeOver)
{
    QWidget* window = owner.OwnerWindow();
    TFormXg* form = takeOver ? ShowXgWindowFor(window) : ShowXgWindow(window);
    if (takeOver && device >= 0 && device < form->ComboBoxDevice->count())
        form->ComboBoxDevice->setCurrentIndex(device);
    form->ShowEffectEvent(effect, type);
}

void TXgEffectsWindows::ShowParamEvent(TYPE_PARAM* param, int value)
{
    if (FormXg && param && value >= 0 && value <= 0xFFFF)
        FormXg->ShowParamEvent(param, uint16_t(value));
}

void TXgEffectsWindows::OpenXgEffects(TEventListOwner& owner)
{
    // An open window stays with its owner; the editor gets one only when
    // there is none.
    if (!FormXg)
        CreateXgWindow(owner.OwnerWindow());
}

// ------------------------------------------------------ SysEx message window

namespace {

TFormSysExMsg* CreateSysExWindow(QWidget* owner)
{
    FormSysExMsg = new TFormSysExMsg(owner);
    FormSysExMsg->show();
    return FormSysExMsg;
}

}  // namespace

TFormSysExMsg* OpenSysExMessagesFor(QWidget* owner)
{
    CloseSysExWindow();
    return CreateSysExWindow(owner);
}

TFormSysExMsg* ShowSysExWindow(QWidget* owner)
{
    if (!FormSysExMsg)
        return CreateSysExWindow(owner);
    FormSysExMsg->show();
    FormSysExMsg->raise();
    return FormSysExMsg;
}

void CloseSysExWindow()
{
    CloseWindowNow(FormSysExMsg);
}

void CloseXgModelViews()
{
    CloseSysExWindow();
    CloseDefaultsViewer();
}

bool ShowInSysExWindow(QWidget* owner, const uint8_t* body, uint32_t length)
{
    const XG::SysExWindowItem item = XgData.FindSysExWindowItem(body, length);
    if (item.kind == XG::SysExWindowItem::Template)
        ShowSysExWindow(owner)->ShowSysExMsg(item.index);
    else if (item.kind == XG::SysExWindowItem::MemoryItem)
        ShowSysExWindow(owner)->ShowXgMemoryItem(item.index);
    return item.kind != XG::SysExWindowItem::None;
}

void TXgEffectsWindows::ShowSysExMsg(TEventListOwner& owner, int templateIndex)
{
    ShowSysExWindow(owner.OwnerWindow())->ShowSysExMsg(templateIndex);
}

void TXgEffectsWindows::ShowXgMemoryItem(TEventListOwner& owner, int itemIndex)
{
    ShowSysExWindow(owner.OwnerWindow())->ShowXgMemoryItem(itemIndex);
}

void TXgEffectsWindows::OpenSysExMessages(TEventListOwner& owner)
{
    OpenSysExMessagesFor(owner.OwnerWindow());
}
