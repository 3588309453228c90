#pragma once
// Builders of CASM test data and the chunk layout of real style files.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "model/CtabRows.h"

namespace casmtest {

using Bytes = std::vector<uint8_t>;

inline void PutLong(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

inline Bytes Chunk(const char* id, const Bytes& body)
{
    Bytes out(id, id + 4);
    PutLong(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A record of n bytes: byte 0 = channel, the name "Name" + channel, the rest a
// pattern that differs from byte to byte.
inline Bytes Record(int n, uint8_t channel)
{
    Bytes r(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        r[size_t(i)] = uint8_t(i * 7 + channel);
    r[0] = channel;
    std::string name = "Name" + std::to_string(channel);
    name.resize(8, ' ');
    if (n >= 9)
        std::memcpy(&r[1], name.data(), 8);
    return r;
}

// A "CSEG" chunk: its "Sdec" text, then the records.
inline Bytes Group(const std::string& parts, std::initializer_list<Bytes> records)
{
    Bytes body = Chunk("Sdec", Text(parts));
    for (const Bytes& r : records)
        body = Cat({body, r});
    return Chunk("CSEG", body);
}

// A section group of default channel tables (SFF1), one for each channel,
// each row carrying the section name given.
inline Bytes DefaultTablesGroup(const std::string& section, std::initializer_list<uint8_t> channels,
                                const std::string& rowName)
{
    Bytes body = Chunk("Sdec", Text(section));
    for (uint8_t channel : channels) {
        CTAB row;
        InitCtabRecord(row);
        row.Bytes[ctSrc] = channel;
        row.Bytes[ctDst] = channel;
        row.SetName(rowName);
        body = Cat({body, Chunk("Ctab", Bytes(row.Bytes, row.Bytes + 27))});
    }
    return Chunk("CSEG", body);
}

// A CASM of one group for "Main A" with one Ctb2 record of channel 0.
inline Bytes Ctb2Casm()
{
    return Chunk("CASM", Group("Main A", {Chunk("Ctb2", Record(47, 0))}));
}

// A Marker meta event at delta 0.
inline Bytes Marker(const std::string& text)
{
    Bytes out = Text(text);
    const Bytes head = {0x00, 0xFF, 0x06, uint8_t(text.size())};
    out.insert(out.begin(), head.begin(), head.end());
    return out;
}

// A format-0 file (480 ticks per quarter) of the events, end of track added.
inline Bytes MidiFile(std::initializer_list<Bytes> events)
{
    Bytes track = Cat(events);
    const Bytes end = {0x00, 0xFF, 0x2F, 0x00};
    track.insert(track.end(), end.begin(), end.end());
    return Cat({Chunk("MThd", {0, 0, 0, 1, 0x01, 0xE0}), Chunk("MTrk", track)});
}

struct StyleChunk {
    std::string id;
    size_t offset;  // of the id
    size_t size;    // with the 8-byte header
};

// The top-level chunks of a style file, in file order.
inline std::vector<StyleChunk> TopChunks(const Bytes& file)
{
    std::vector<StyleChunk> chunks;
    size_t p = 0;
    while (p + 8 <= file.size()) {
        uint32_t n = uint32_t(file[p + 4]) << 24 | uint32_t(file[p + 5]) << 16 | uint32_t(file[p + 6]) << 8 |
                     file[p + 7];
        chunks.push_back({std::string(file.begin() + long(p), file.begin() + long(p) + 4), p, size_t(n) + 8});
        p += size_t(n) + 8;
    }
    return chunks;
}

// The "CASM" chunk of a style file, and everything after it.
inline bool SplitStyle(const Bytes& file, Bytes& casm, Bytes& rest)
{
    for (const StyleChunk& c : TopChunks(file)) {
        if (c.id == "CASM" && c.offset + c.size <= file.size()) {
            casm.assign(file.begin() + long(c.offset), file.begin() + long(c.offset + c.size));
            rest.assign(file.begin() + long(c.offset + c.size), file.end());
            return true;
        }
    }
    return false;
}

}  // namespace casmtest
