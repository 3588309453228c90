#pragma once
// Deleting a type or a parameter of an effect while the XG effects window
// may show it: the window's frame of that effect is filled again, so no row,
// knob or running read keeps a pointer to what went, and the effect's
// current type (through which the event grids name parameters) never points
// at a deleted type.
class XGEFFECT;
class TYPE_PARAM_LIST;

void DeleteEffectType(XGEFFECT& effect, int index);
void DeleteEffectParam(XGEFFECT& effect, TYPE_PARAM_LIST& params, int row);
