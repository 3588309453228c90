#include "services/EventBuffer.h"

#include <cstring>
#include <new>

MIDI_BUF::~MIDI_BUF()
{
    Clear();
}

void MIDI_BUF::AddShort(uint32_t time, uint8_t status, uint8_t data1, uint8_t data2)
{
    auto item = std::make_unique<MIDI_BUF_ITEM>();
    item->time = time;
    item->status = status;
    item->data1 = data1;
    item->data2 = data2;
    std::lock_guard<std::mutex> guard(lock_);
    items_.push_back(std::move(item));
}

bool MIDI_BUF::AddLong(uint32_t time, const uint8_t* bytes, uint16_t length)
{
    // The copy is made outside the lock so the reader is never held up by it.
    std::unique_ptr<MIDI_BUF_ITEM> item(new (std::nothrow) MIDI_BUF_ITEM);
    if (!item)
        return false;
    // A zero-length array still marks the item as a long message.
    item->data.reset(new (std::nothrow) uint8_t[length > 0 ? length : 1]);
    if (!item->data)
        return false;
    if (length > 0)
        std::memcpy(item->data.get(), bytes, length);
    item->length = length;
    item->time = time;
    try {
        std::lock_guard<std::mutex> guard(lock_);
        items_.push_back(std::move(item));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::unique_ptr<MIDI_BUF_ITEM> MIDI_BUF::Pop()
{
    std::lock_guard<std::mutex> guard(lock_);
    if (items_.empty())
        return nullptr;
    auto item = std::move(items_.front());
    items_.pop_front();
    return item;
}

void MIDI_BUF::Clear()
{
    std::deque<std::unique_ptr<MIDI_BUF_ITEM>> gone;
    {
        std::lock_guard<std::mutex> guard(lock_);
        gone.swap(items_);
    }
}

size_t MIDI_BUF::Count() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return items_.size();
}
