/*
 * Deletes one type or a set of parameter rows from an effect, then has the effect's frame, if it
 * has one, reload what it shows. The frame keeps the type it was showing, unless that type is the
 * one deleted.
 */
#include "xg/EffectDeletes.h"
#include "services/XgEffect.h"
#include "services/XgParam.h"
#include "xg/UFrEffect.h"

#include <algorithm>
#include <functional>

void DeleteEffectType(XGEFFECT& effect, int index)
{
    XGEFFECT_TYPE* type = effect.GetType(index);
    if (!type)
        return;
    if (effect.CurrentType == type)
        effect.CurrentType = nullptr;
    TFrameEffect* frame = effect.Frame;
    // Taken before the delete, so the reload below can tell whether the frame was showing the type
    // that goes.
    XGEFFECT_TYPE* shown = frame ? frame->ShownType() : nullptr;
    effect.Types.Delete(index);
    if (frame)
        frame->ReloadEffect(shown == type ? nullptr : shown);
}

void DeleteEffectParams(XGEFFECT& effect, TYPE_PARAM_LIST& params, std::vector<int> rows)
{
    TFrameEffect* frame = effect.Frame;
    XGEFFECT_TYPE* shown = frame ? frame->ShownType() : nullptr;
    // From the last row up, so the rows still to go keep their numbers.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        if (row >= 0 && row < params.Count())
            params.Delete(row);
    if (frame)
        frame->ReloadEffect(shown);
}
