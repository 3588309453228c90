#include "xg/XgWindows.h"
#include "xg/UFXg.h"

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
