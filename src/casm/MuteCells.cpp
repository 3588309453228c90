#include "casm/MuteCells.h"

#include "model/ChordMute.h"

namespace {

constexpr int kCellSize = 10;

TMuteCell CellAt(int left, int top)
{
    return {left, top, left + kCellSize, top + kCellSize};
}

template <typename RectOf>
int FirstCellAt(int count, RectOf rectOf, int x, int y)
{
    for (int i = 0; i < count; ++i)
        if (rectOf(i).Contains(x, y))
            return i;
    return -1;
}

}  // namespace

TMuteCell ChordMuteCellRect(int type)
{
    if (type <= 10)
        return CellAt(10 * type + 7, 2);
    if (type <= 22)
        return CellAt(10 * type - 108, 12);
    return CellAt(10 * type - 223, 22);
}

TMuteCell NoteMuteKeyRect(int note)
{
    static const int kLeft[kNoteMuteKeyCount] = {2, 7, 12, 17, 22, 32, 37, 42, 47, 52, 57, 62};
    static const bool kSharp[kNoteMuteKeyCount] = {false, true,  false, true,  false, false,
                                                   true,  false, true,  false, true,  false};
    const int index = note < 0 || note >= kNoteMuteKeyCount ? 0 : note;
    return CellAt(kLeft[index], kSharp[index] ? 2 : 12);
}

int ChordMuteCellAt(int x, int y)
{
    return FirstCellAt(kChordTypeCount, ChordMuteCellRect, x, y);
}

int NoteMuteKeyAt(int x, int y)
{
    return FirstCellAt(kNoteMuteKeyCount, NoteMuteKeyRect, x, y);
}
