// Reads and writes a synthetic format-0 track of 1,000,000 events with our
// reader and writer, reads the same bytes with libsmf, and prints events per
// second for both, their ratio and the memory each needs per event.
//
// Memory of our reader: every heap allocation of the process goes through the
// counting operator new below, so the peak it records while a read runs is
// exactly what the list needed on top of the file's bytes. libsmf allocates
// through GLib's malloc; its cost is taken from malloc's own statistics.
#include <glib.h>  // before smf.h, which includes it inside extern "C"
#include <malloc.h>
#include <smf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "model/MemStream.h"
#include "model/MidiEvent.h"

// ------------------------------------------------------ counting allocator

namespace {
size_t liveBytes = 0;
size_t peakBytes = 0;

void* CountedAlloc(size_t n)
{
    // The size is kept in front of the block so delete can count it back.
    if (n > (SIZE_MAX >> 1)) throw std::bad_alloc();
    auto* p = static_cast<size_t*>(std::malloc(n + 16));
    if (!p) throw std::bad_alloc();
    *p = n;
    liveBytes += n;
    peakBytes = std::max(peakBytes, liveBytes);
    return reinterpret_cast<char*>(p) + 16;
}

void CountedFree(void* q)
{
    if (!q) return;
    auto* p = reinterpret_cast<size_t*>(static_cast<char*>(q) - 16);
    liveBytes -= *p;
    std::free(p);
}
}  // namespace

void* operator new(size_t n) { return CountedAlloc(n); }
void* operator new[](size_t n) { return CountedAlloc(n); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }

// ------------------------------------------------------------ the test file

namespace {

int kEvents = 1000000;  // the first argument may name another count
constexpr int kRounds = 3;
constexpr size_t kWarmBlock = 16 * 1024 * 1024;

void Put(std::vector<uint8_t>& out, std::initializer_list<uint8_t> bytes)
{
    out.insert(out.end(), bytes);
}

// A style-like track: tempo, time signature and a marker, then channel
// messages on all 16 channels (notes mostly, controllers, programs, pitch
// wheel), mostly one-byte deltas with some longer ones, and the end of track.
// Every event carries its status byte, as our writer produces them.
std::vector<uint8_t> SyntheticFile(int& channelEvents)
{
    std::vector<uint8_t> track;
    track.reserve(size_t(kEvents) * 5);
    Put(track, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
    Put(track, {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08});
    Put(track, {0x00, 0xFF, 0x06, 0x06, 'M', 'a', 'i', 'n', ' ', 'A'});
    channelEvents = kEvents - 4;
    uint32_t seed = 1;
    for (int i = 0; i < channelEvents; ++i) {
        seed = seed * 1103515245u + 12345u;
        const uint8_t r = uint8_t(seed >> 16);
        const uint8_t ch = uint8_t(i & 0x0F);
        if (i % 50 == 0)
            Put(track, {0x83, 0x60});  // a 2-byte delta (480)
        else
            track.push_back(uint8_t(r & 0x3F));
        switch (i % 10) {
        case 7: Put(track, {uint8_t(0xB0 | ch), uint8_t(r & 0x7F), 0x40}); break;
        case 8: Put(track, {uint8_t(0xE0 | ch), 0x00, uint8_t(0x40 | (r & 0x0F))}); break;
        case 9: Put(track, {uint8_t(0xC0 | ch), uint8_t(r & 0x7F)}); break;
        default: Put(track, {uint8_t(((i & 1) ? 0x80 : 0x90) | ch), uint8_t(36 + (r % 48)), 100}); break;
        }
    }
    Put(track, {0x00, 0xFF, 0x2F, 0x00});

    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    const uint32_t n = uint32_t(track.size());
    Put(file, {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

double Seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

size_t MallocInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}


struct Figures {
    double ourRead = 1e9, ourWrite = 1e9, smfRead = 1e9;
    size_t ourPeak = 0, smfBytes = 0;
};

// Best times of a few rounds. With keepLists every list stays alive, so
// each read runs on memory the process never touched before; without, our
// list is freed after each round and the next read reuses its memory.
// libsmf's loads always stay: smf_delete takes the events out one by one
// from the front, quadratic in the track's length (hours for a million).
bool Measure(const std::vector<uint8_t>& file, int rounds, bool keepLists, Figures& f,
             std::vector<std::unique_ptr<MIDI_EVENT_LIST>>& ourLoaded, std::vector<smf_t*>& smfLoaded)
{
    for (int round = 0; round < rounds; ++round) {
        TMemStream stream(file);
        auto list = std::make_unique<MIDI_EVENT_LIST>();
        const size_t before = liveBytes;
        peakBytes = liveBytes;
        auto start = std::chrono::steady_clock::now();
        const int code = list->LoadFromStream(stream);
        f.ourRead = std::min(f.ourRead, Seconds(start));
        f.ourPeak = std::max(f.ourPeak, peakBytes - before);
        if (code != SMF_OK || list->Count() != kEvents) {
            std::printf("our reader failed: code %d, %d events\n", code, list->Count());
            return false;
        }
        TMemStream out;
        start = std::chrono::steady_clock::now();
        list->SaveToStream(out);
        f.ourWrite = std::min(f.ourWrite, Seconds(start));
        if (out.Bytes() != file) {
            std::printf("our writer's output differs from the input\n");
            return false;
        }
        out.Clear();
        if (keepLists) ourLoaded.push_back(std::move(list));
    }
    for (int round = 0; round < rounds; ++round) {
        const size_t before = MallocInUse();
        auto start = std::chrono::steady_clock::now();
        smf_t* smf = smf_load_from_memory(file.data(), int(file.size()));
        f.smfRead = std::min(f.smfRead, Seconds(start));
        if (!smf || smf_get_track_by_number(smf, 1)->number_of_events != kEvents) {
            std::printf("libsmf could not read the track\n");
            return false;
        }
        f.smfBytes = std::max(f.smfBytes, MallocInUse() - before);
        smfLoaded.push_back(smf);
    }
    return true;
}

void Print(const char* title, const Figures& f)
{
    const double ourRate = kEvents / f.ourRead;
    const double smfRate = kEvents / f.smfRead;
    std::printf("%s\n", title);
    std::printf("  our reader: %6.1f M events/s (%.1f ms)\n", ourRate / 1e6, f.ourRead * 1e3);
    std::printf("  our writer: %6.1f M events/s (%.1f ms), output equals the input\n",
                kEvents / f.ourWrite / 1e6, f.ourWrite * 1e3);
    std::printf("  libsmf:     %6.1f M events/s (%.1f ms)\n", smfRate / 1e6, f.smfRead * 1e3);
    std::printf("  ratio:      our reader is %.1f times as fast as libsmf\n", ourRate / smfRate);
}

// Touches and frees a large part of the heap, which malloc then keeps, so
// later reads run on memory already mapped.
void WarmHeap(size_t bytes)
{
    std::vector<void*> blocks;
    for (size_t done = 0; done < bytes; done += kWarmBlock) {
        void* p = std::malloc(kWarmBlock);
        if (!p) break;
        std::memset(p, 1, kWarmBlock);
        blocks.push_back(p);
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1) kEvents = std::max(16, std::atoi(argv[1]));
    // Everything from the heap and nothing given back, so freed memory is
    // reused (the largest block here, the event pointers, is 8 MB).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, INT32_MAX);

    int channelEvents = 0;
    const std::vector<uint8_t> file = SyntheticFile(channelEvents);
    std::printf("synthetic track: %d events (%d channel events), %zu bytes\n", kEvents, channelEvents,
                file.size());

    std::vector<std::unique_ptr<MIDI_EVENT_LIST>> ourLoaded;
    std::vector<smf_t*> smfLoaded;
    Figures fresh;
    if (!Measure(file, kRounds, true, fresh, ourLoaded, smfLoaded)) return 1;
    Print("on fresh memory (every read touches pages the process never used):", fresh);
    ourLoaded.clear();

    WarmHeap(size_t(kEvents) * 160 * kRounds);
    Figures reused;
    if (!Measure(file, kRounds, false, reused, ourLoaded, smfLoaded)) return 1;
    Print("on reused memory (the heap already mapped):", reused);

    std::printf("memory: our list peaks at %.1f bytes/event (%.1f with the file's bytes); "
                "libsmf holds %.1f bytes/event\n",
                double(fresh.ourPeak) / kEvents, double(fresh.ourPeak + file.size()) / kEvents,
                double(fresh.smfBytes) / kEvents);
    return 0;
}
