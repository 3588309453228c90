#pragma once
// The owning lists of the program keep their items as unique pointers in a
// vector; these are the operations they share.
#include <memory>
#include <vector>

// Moves the item at from to index to (to < 0: the last place); false when
// either index is out of range or they are equal.
template <typename T>
bool MoveOwnedItem(std::vector<std::unique_ptr<T>>& items, int from, int to)
{
    const int count = static_cast<int>(items.size());
    if (to < 0)
        to = count - 1;
    if (from < 0 || from >= count || to >= count || from == to)
        return false;
    std::unique_ptr<T> moved = std::move(items[static_cast<size_t>(from)]);
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(moved));
    return true;
}

// The index of the item, -1 when the list does not hold it.
template <typename T>
int IndexOfOwnedItem(const std::vector<std::unique_ptr<T>>& items, const T* item)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item)
            return static_cast<int>(i);
    return -1;
}
