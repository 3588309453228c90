#pragma once
// Deleting a type or a parameter of an effect while the XG effects window
// may show it: the window's frame of that effect is filled again, so no row,
// knob or running read keeps a pointer to what went, and the effect's
// current type (through which the event grids name parameters) never points
// at a deleted type.
class XGEFFECT;
class TYPE_PARAM_LIST;

#include <vector>

void DeleteEffectType(XGEFFECT& effect, int index);
// Deletes the given rows of the list (any order; rows past its end are
// skipped), filling the frame again once.
void DeleteEffectParams(XGEFFECT& effect, TYPE_PARAM_LIST& params, std::vector<int> rows);
