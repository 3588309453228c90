#pragma once
// What the tests of marking by filter share: channel messages on channels 1
// and 2 to mark, and the rows whose mark is set.
#include "SmfTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Rows 0 to 5: Note Off ch1, Note On ch2, volume ch2, volume ch1, pan ch2,
// Note Off ch2.
inline void AddSelectTestMessages(MIDI_EVENT_LIST& list)
{
    smftest::AddShort(list, 0x80, 60, 0);
    smftest::AddShort(list, 0x91, 60, 100);
    smftest::AddShort(list, 0xB1, 7, 100);
    smftest::AddShort(list, 0xB0, 7, 90);
    smftest::AddShort(list, 0xB1, 10, 64);
    smftest::AddShort(list, 0x81, 62, 0);
}

inline std::vector<int> MarkedRows(const std::vector<uint8_t>& marks)
{
    std::vector<int> rows;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i])
            rows.push_back(int(i));
    return rows;
}
