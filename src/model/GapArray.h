#pragma once
// An array with a movable hole (a gap buffer) for the event list's pointers
// and marks. Its items lie in one block with a run of free slots somewhere
// inside; an insertion or removal moves that run to the edit point and fills
// or widens it there, so it moves only the items between the previous edit
// point and this one. Edits in one place then cost nothing per item, however
// long the array is, where a plain vector moves its whole tail every time.
//
// Only for trivially copyable items: they are moved with memmove.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <type_traits>

template <typename T>
class TGapArray {
    static_assert(std::is_trivially_copyable_v<T>, "items are moved as bytes");

public:
    size_t size() const { return capacity_ - GapLength(); }
    bool empty() const { return size() == 0; }
    size_t capacity() const { return capacity_; }

    T& operator[](size_t i) { return items_[Slot(i)]; }
    const T& operator[](size_t i) const { return items_[Slot(i)]; }

    // Room for n items. The capacity at least doubles, so a run of
    // insertions copies the whole array to fresh memory only a logarithmic
    // number of times.
    void reserve(size_t n)
    {
        if (n <= capacity_)
            return;
        const size_t capacity = std::max({n, size_t(16), capacity_ * 2});
        // Not zeroed here: the items are copied over, the gap cleared below.
        auto items = std::make_unique_for_overwrite<T[]>(capacity);
        const size_t after = capacity_ - gapEnd_;
        Copy(items.get(), items_.get(), gapBegin_);
        Copy(items.get() + capacity - after, items_.get() + gapEnd_, after);
        // The gap's memory is touched now, while the array grows, and not by
        // the first edit that moves the gap across it (page faults of tens
        // of megabytes in a large list).
        std::fill(items.get() + gapBegin_, items.get() + capacity - after, T{});
        gapEnd_ = capacity - after;
        capacity_ = capacity;
        items_ = std::move(items);
    }

    // count copies of value before position pos (pos <= size()).
    void insert(size_t pos, size_t count, const T& value)
    {
        OpenAt(pos, count);
        std::fill_n(items_.get() + gapBegin_, count, value);
        gapBegin_ += count;
    }
    // The count items at values before position pos.
    void insert(size_t pos, const T* values, size_t count)
    {
        OpenAt(pos, count);
        Copy(items_.get() + gapBegin_, values, count);
        gapBegin_ += count;
    }
    void push_back(const T& value) { insert(size(), 1, value); }

    // Removes the count items from position pos on.
    void erase(size_t pos, size_t count)
    {
        MoveGapTo(pos);
        gapEnd_ += count;
    }

    // The first n items as one contiguous run (the gap moved behind them),
    // for passes that rewrite them in place; DropBack then removes items at
    // the end of that run.
    std::span<T> Front(size_t n)
    {
        MoveGapTo(n);
        return {items_.get(), n};
    }
    // Removes the last count items of the run Front gave.
    void DropBack(size_t count) { gapBegin_ -= count; }

    // The items as two contiguous runs, in order: before and after the gap.
    std::span<const T> BeforeGap() const { return {items_.get(), gapBegin_}; }
    std::span<const T> AfterGap() const { return {items_.get() + gapEnd_, capacity_ - gapEnd_}; }
    // Every item set to value.
    void fill(const T& value)
    {
        std::fill_n(items_.get(), gapBegin_, value);
        std::fill(items_.get() + gapEnd_, items_.get() + capacity_, value);
    }

    void clear()
    {
        gapBegin_ = 0;
        gapEnd_ = capacity_;
    }
    // Empty, with no memory kept.
    void release()
    {
        items_.reset();
        capacity_ = gapBegin_ = gapEnd_ = 0;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const TGapArray* array, size_t i) : array_(array), i_(i) {}
        const T& operator*() const { return (*array_)[i_]; }
        const_iterator& operator++()
        {
            ++i_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }

    private:
        const TGapArray* array_ = nullptr;
        size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    size_t GapLength() const { return gapEnd_ - gapBegin_; }
    size_t Slot(size_t i) const { return i < gapBegin_ ? i : i + GapLength(); }
    static void Copy(T* to, const T* from, size_t count)
    {
        if (count > 0)
            std::memmove(to, from, count * sizeof(T));
    }
    // The gap moved to pos, at least count slots wide.
    void OpenAt(size_t pos, size_t count)
    {
        if (GapLength() < count)
            reserve(size() + count);
        MoveGapTo(pos);
    }
    void MoveGapTo(size_t pos)
    {
        if (pos < gapBegin_) {
            const size_t n = gapBegin_ - pos;
            Copy(items_.get() + gapEnd_ - n, items_.get() + pos, n);
            gapBegin_ -= n;
            gapEnd_ -= n;
        } else if (pos > gapBegin_) {
            const size_t n = pos - gapBegin_;
            Copy(items_.get() + gapBegin_, items_.get() + gapEnd_, n);
            gapBegin_ += n;
            gapEnd_ += n;
        }
    }

    std::unique_ptr<T[]> items_;
    size_t capacity_ = 0;
    size_t gapBegin_ = 0;  // the free slots are [gapBegin_, gapEnd_)
    size_t gapEnd_ = 0;
};
