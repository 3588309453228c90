#pragma once
// What the benchmarks that open a large style share: a generated style file
// of a given number of events, and a temporary data folder that is removed
// however the bench ends.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchstyle {

using Bytes = std::vector<uint8_t>;

inline void PutLong(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

inline void PutVarLen(Bytes& out, uint32_t v)
{
    uint8_t bytes[4];
    int n = 0;
    do {
        bytes[n++] = uint8_t(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n-- > 0)
        out.push_back(uint8_t(bytes[n] | (n ? 0x80 : 0)));
}

inline void PutMeta(Bytes& out, uint32_t delta, uint8_t type, const std::string& text)
{
    PutVarLen(out, delta);
    out.insert(out.end(), {0xFF, type});
    PutVarLen(out, uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// A format-0 style of about `count` events: sections opened by markers, bank
// selects and program changes, note pairs on eight channels, text and SysEx
// events between them; then a CASM chunk.
inline Bytes MakeStyle(int count)
{
    static const char* const parts[] = {"Main A", "Main B", "Main C", "Main D", "Fill In AA", "Fill In BB"};
    Bytes track;
    int events = 0;
    PutMeta(track, 0, 0x06, "SFF2");
    PutMeta(track, 0, 0x51, std::string("\x07\xA1\x20", 3));
    PutMeta(track, 0, 0x58, std::string("\x04\x02\x18\x08", 4));
    events += 3;
    int section = 0;
    while (events < count - 1) {
        if (events % 20000 < 4) {
            PutMeta(track, 0, 0x06, parts[section++ % 6]);
            ++events;
            for (uint8_t ch = 0; ch < 8 && events < count - 4; ++ch) {
                track.insert(track.end(), {0x00, uint8_t(0xB0 | ch), 0x00, 0x00});
                track.insert(track.end(), {0x00, uint8_t(0xB0 | ch), 0x20, 0x00});
                track.insert(track.end(), {0x00, uint8_t(0xC0 | ch), uint8_t(ch * 5)});
                events += 3;
            }
            continue;
        }
        if (events % 5000 == 7) {
            PutMeta(track, 0, 0x01, "text");
            ++events;
            continue;
        }
        if (events % 1000 == 11) {
            const uint8_t sysex[] = {0x00, 0xF0, 0x08, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0xF7};
            track.insert(track.end(), std::begin(sysex), std::end(sysex));
            ++events;
            continue;
        }
        const uint8_t ch = uint8_t(events % 8);
        const uint8_t note = uint8_t(36 + events % 48);
        track.insert(track.end(), {0x00, uint8_t(0x90 | ch), note, 0x64});
        PutVarLen(track, 120);
        track.insert(track.end(), {uint8_t(0x80 | ch), note, 0x00});
        events += 2;
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    PutLong(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());

    Bytes record(47, 0);
    Bytes group = {'S', 'd', 'e', 'c'};
    const std::string sdec = "Main A,Main B";
    PutLong(group, uint32_t(sdec.size()));
    group.insert(group.end(), sdec.begin(), sdec.end());
    group.insert(group.end(), {'C', 't', 'b', '2'});
    PutLong(group, uint32_t(record.size()));
    group.insert(group.end(), record.begin(), record.end());
    Bytes casm = {'C', 'S', 'E', 'G'};
    PutLong(casm, uint32_t(group.size()));
    casm.insert(casm.end(), group.begin(), group.end());
    file.insert(file.end(), {'C', 'A', 'S', 'M'});
    PutLong(file, uint32_t(casm.size()));
    file.insert(file.end(), casm.begin(), casm.end());
    return file;
}

// The bench's data folder in the system's temporary folder, removed however
// the bench ends. A run over millions of rows takes minutes, so runs are
// often stopped by Ctrl+C or a timeout: a watcher process of its own, outside
// the bench's process group, waits until the bench is gone and removes the
// folder then. Made before any thread exists, so the fork is plain.
class TBenchFolder {
public:
    TBenchFolder()
    {
        std::string name = (std::filesystem::temp_directory_path() / "brevanto_bench-XXXXXX").string();
        if (!::mkdtemp(name.data())) {
            std::perror("bench: temporary folder");
            std::exit(2);
        }
        path_ = name;
        WatchUntilTheBenchIsGone();
    }
    ~TBenchFolder() { Remove(path_); }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    static void Remove(const std::string& path)
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    // The watcher reads a pipe whose writing end only the bench holds: the
    // read ends when the bench has ended, whatever way.
    void WatchUntilTheBenchIsGone()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;  // no watcher: the folder goes at a normal end only
        const pid_t watcher = ::fork();
        if (watcher == 0) {
            ::setsid();  // signals to the bench's group do not reach it
            std::signal(SIGHUP, SIG_IGN);
            ::close(ends[1]);
            char byte;
            while (::read(ends[0], &byte, 1) < 0 && errno == EINTR) {
            }
            Remove(path_);
            ::_exit(0);
        }
        ::close(ends[0]);
        if (watcher < 0)
            ::close(ends[1]);
        // ends[1] stays open until the bench ends.
    }

    std::string path_;
};


// Writes MakeStyle(count) into the file.
inline void WriteStyle(const std::string& path, int count)
{
    const Bytes style = MakeStyle(count);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(style.data()), long(style.size()));
}

// The command line of the benchmarks that edit generated styles: --runs N,
// --only TEXT and the sizes of the styles (each at least smallest).
struct TEditBenchOptions {
    int Runs = 20;
    std::string Only;  // only the commands whose name holds it
    std::vector<int> Sizes;
};

inline TEditBenchOptions ReadEditBenchOptions(int argc, char** argv, int smallest, std::vector<int> sizes)
{
    TEditBenchOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            options.Runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            options.Only = argv[++i];
        else
            options.Sizes.push_back(std::max(smallest, std::atoi(argv[i])));
    }
    if (options.Sizes.empty())
        options.Sizes = std::move(sizes);
    return options;
}

}  // namespace benchstyle
