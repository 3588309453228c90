#include "xg/EffectDeletes.h"
#include "services/XgEffect.h"
#include "services/XgParam.h"
#include "xg/UFrEffect.h"

void DeleteEffectType(XGEFFECT& effect, int index)
{
    XGEFFECT_TYPE* type = effect.GetType(index);
    if (!type)
        return;
    if (effect.CurrentType == type)
        effect.CurrentType = nullptr;
    TFrameEffect* frame = effect.Frame;
    XGEFFECT_TYPE* shown = frame ? frame->ShownType() : nullptr;
    effect.Types.Delete(index);
    if (frame)
        frame->ReloadEffect(shown == type ? nullptr : shown);
}

void DeleteEffectParam(XGEFFECT& effect, TYPE_PARAM_LIST& params, int row)
{
    TFrameEffect* frame = effect.Frame;
    XGEFFECT_TYPE* shown = frame ? frame->ShownType() : nullptr;
    params.Delete(row);
    if (frame)
        frame->ReloadEffect(shown);
}
