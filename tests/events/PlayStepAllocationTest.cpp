// A play step allocates nothing: every heap allocation of this program
// passes the counting operator new below, which counts only on a thread
// that asked it to.
#include "PlayerTestSupport.h"

#include "events/PlayEngine.h"
#include "services/FakeMidiBackend.h"
#include "services/MidiOut.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
thread_local bool countAllocations = false;
thread_local int allocations = 0;

// Every replaceable form below allocates here and frees with std::free, so
// whatever form made a block, any form may free it: the program mixes the
// plain and the nothrow forms (MIDI_BUF::AddLong), and the sanitizers'
// own operators must never see a block of ours.
void* Allocate(std::size_t size, std::size_t alignment = 0) noexcept
{
    if (countAllocations)
        ++allocations;
    size = size ? size : 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    // aligned_alloc takes only multiples of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0)
{
    if (void* block = Allocate(size, alignment))
        return block;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateOrThrow(size, std::size_t(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, std::size_t(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, std::size_t(alignment));
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }

using namespace playertest;

namespace {

class TQuietEvents : public TPlayEvents {
public:
    void TempoChanged(uint32_t) override { ++tempoChanges; }
    void SectionPassEnded() override {}
    int tempoChanges = 0;
};

TEST(PlayStep, AllocatesNothing)
{
    // Sends are refused before the fake records anything, so what is
    // counted is the step's own work.
    InstallFakeBackend()->SetRefuseSends(true);
    ASSERT_EQ(MidiOut.SetActive(true), MIDI_OK);

    TQuietEvents events;
    TPlayEngine engine(MidiOut, events);
    engine.Division = 480;
    engine.Bpm = 300;
    engine.InitEvents = Events(Short(0, 0xB0, 7, 100), SysExEvent(0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    engine.SectionEvents = Events(Short(0, 0x90, 60, 100), TempoEvent(240, 250000), Short(240, 0x80, 60, 0),
                                   SysExEvent(360, {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    AppendEndMarker(engine.SectionEvents, 480, 4);

    engine.BeginRun();
    countAllocations = true;
    engine.PlayTick();
    for (int ms = 0; ms < 10000; ++ms)  // passes of both lists, tempo events, SysEx
        engine.TimerStep(1);
    countAllocations = false;

    EXPECT_EQ(allocations, 0);
    EXPECT_GT(events.tempoChanges, 10) << "the steps ran through tempo events and pass ends";
    RemoveFakeBackend();
}

}  // namespace
