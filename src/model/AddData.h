#pragma once
// The chunks after a style's "CASM" ("#casmadd.dat", ".add" files): "OTSc"
// into OtsTrackList, "FNRc" into FnrpList, "MHhd"/"MHtr" into MhSection.
//
// Chunks of other kinds (newer keyboards add their own, such as audio
// chunks) are kept as read, with their place among the known chunks, and
// WriteAddData writes them back there, so saving a style never drops them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMemStream;
class OTS_Track_LIST;
class FNRP_LIST;
class MH_Section;

// A chunk this program does not know: its id and body as read.
struct RAW_CHUNK {
    char Id[4] = {0, 0, 0, 0};
    std::vector<uint8_t> Body;
    std::string IdText() const { return std::string(Id, 4); }
};

// What followed the "CASM" chunk, in file order: which known chunk came
// where, and the unknown chunks themselves.
struct ADD_DATA_LAYOUT {
    enum Kind : uint8_t { Ots, Fnr, Mh, Other };
    struct Slot {
        Kind What;
        int UnknownIndex;  // into Unknown, for Kind Other
    };
    std::vector<Slot> Order;
    std::vector<RAW_CHUNK> Unknown;
    // The MH pair was read with an empty "MHtr": no data to show, but its
    // header bytes are written back.
    bool EmptyMhRead = false;
    // What did not read whole, so it is kept as read and written back
    // unchanged rather than dropped: a known chunk whose body our reader
    // refuses is kept among Unknown (its list stays empty), and bytes that
    // do not form a whole chunk (a header or length running past the end)
    // are kept here and written after everything else.
    std::vector<uint8_t> UnreadTail;
    // The ids of the known chunks kept unread, in file order.
    std::vector<std::string> UnreadChunks;

    void Clear()
    {
        Order.clear();
        Unknown.clear();
        EmptyMhRead = false;
        UnreadTail.clear();
        UnreadChunks.clear();
    }
    // Something was kept unread (ReadAddData answered false).
    bool HasUnread() const { return !UnreadTail.empty() || !UnreadChunks.empty(); }
    bool Has(Kind kind) const;
    // A chunk of the known kind is kept unread. It stays the style's chunk
    // of that kind: a list of that kind given records would be written as a
    // second chunk of it, so nothing adds them (no part is created there).
    bool KeepsUnread(Kind kind) const;
};

// The layout of the add-on data last read by LoadAddData.
extern ADD_DATA_LAYOUT AddDataLayout;

// Empties the add-on globals: OTS tracks, MDB records, MH data and the
// layout with its unknown chunks.
void ClearAddData();

// Where the reader puts the add-on data of one style.
struct ADD_DATA_TARGET {
    OTS_Track_LIST& Ots;
    FNRP_LIST& Fnr;
    MH_Section& Mh;
    ADD_DATA_LAYOUT& Layout;
};
// The loaded style's add-on globals as a target.
ADD_DATA_TARGET LoadedAddData();

// Reads the add-on chunks from bytes into the target (cleared first).
// True when every chunk was read whole. A chunk that does not read goes on
// being carried: a known one whose length fits the data is kept as read
// among the unknown chunks (nothing of it in its list), and bytes that do
// not form a whole chunk are kept as the layout's unread tail; the chunks
// after a kept one are still read. False then. Nothing is ever dropped:
// WriteAddData gives the bytes back.
bool ReadAddData(const uint8_t* data, size_t size, const ADD_DATA_TARGET& into);
// The same into the globals.
bool ReadAddData(const uint8_t* data, size_t size);
// The same from a file; a missing or empty file gives false and changes nothing.
bool LoadAddData(const std::string& fileName);

// The add-on chunks from the globals: the known ones at the place where they
// were read (each kind once, new kinds after the rest) and the unknown ones
// as read. Empty stores write nothing.
void WriteAddData(TMemStream& out);
std::vector<uint8_t> AddDataBytes();
