#pragma once
// Lines the messages a receiver got up with the messages a player sent,
// both in their order, each message given as a key of its bytes.
//
// The pairs are a longest common subsequence of the two: every message sent
// is matched at most once, every arrival at most once, and the pairs keep
// the order of both. So a message that went missing counts once, as lost,
// however often its bytes come again in the passes after it (a looped
// section sends the same notes pass after pass, and often within a pass),
// and lost + matched is always the number sent. An arrival without a
// partner came again (its bytes were sent, and its own copy was matched
// already or lies elsewhere) or was never sent at all.
//
// Myers' difference algorithm, in linear space: time grows with the length
// of the run times the number of differences, so a run with nothing lost
// is quick however long it is. Keys that only one side has are set aside
// first, as they can take no part in a pair.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

namespace arrivalmatch {

using Key = uint64_t;
constexpr long kNone = -1;

// What the match counts. matched + lost == sent and matched + repeated +
// unsent == received.
struct TCounts {
    size_t matched = 0;
    size_t lost = 0;      // sent, never matched
    size_t repeated = 0;  // arrived without a partner, with the bytes of a message sent
    size_t unsent = 0;    // arrived without a partner, with bytes never sent
};

namespace detail {

// The sequences of a piece of the problem: a[i] for i in ai, b[j] for j in
// bj, given as positions into the whole sequences.
struct TPiece {
    std::vector<size_t> a, b;
};

// The point where a shortest edit script of a and b crosses its middle
// diagonal band (Myers' "middle snake"):
// a split into a[0, x) b[0, y) and a[x, n) b[y, m) whose own scripts make
// up a shortest one. False when the two have nothing in common.
inline bool MiddleSplit(const std::vector<Key>& a, const std::vector<Key>& b, size_t& splitX, size_t& splitY)
{
    const long n = long(a.size()), m = long(b.size());
    const long maxD = (n + m + 1) / 2;
    const long offset = maxD;
    const long length = 2 * maxD + 2;
    std::vector<long> v1(size_t(length), -1), v2(size_t(length), -1);
    v1[size_t(offset + 1)] = 0;
    v2[size_t(offset + 1)] = 0;
    const long delta = n - m;
    const bool front = delta % 2 != 0;  // the forward path meets the reverse one
    long k1start = 0, k1end = 0, k2start = 0, k2end = 0;
    for (long d = 0; d < maxD; ++d) {
        for (long k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
            const long k1o = offset + k1;
            long x1 = (k1 == -d || (k1 != d && v1[size_t(k1o - 1)] < v1[size_t(k1o + 1)])) ? v1[size_t(k1o + 1)]
                                                                                              : v1[size_t(k1o - 1)] + 1;
            long y1 = x1 - k1;
            while (x1 < n && y1 < m && a[size_t(x1)] == b[size_t(y1)]) {
                ++x1;
                ++y1;
            }
            v1[size_t(k1o)] = x1;
            if (x1 > n) {
                k1end += 2;
            } else if (y1 > m) {
                k1start += 2;
            } else if (front) {
                const long k2o = offset + delta - k1;
                if (k2o >= 0 && k2o < length && v2[size_t(k2o)] != -1 && x1 >= n - v2[size_t(k2o)]) {
                    splitX = size_t(x1);
                    splitY = size_t(y1);
                    return true;
                }
            }
        }
        for (long k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
            const long k2o = offset + k2;
            long x2 = (k2 == -d || (k2 != d && v2[size_t(k2o - 1)] < v2[size_t(k2o + 1)])) ? v2[size_t(k2o + 1)]
                                                                                              : v2[size_t(k2o - 1)] + 1;
            long y2 = x2 - k2;
            while (x2 < n && y2 < m && a[size_t(n - x2 - 1)] == b[size_t(m - y2 - 1)]) {
                ++x2;
                ++y2;
            }
            v2[size_t(k2o)] = x2;
            if (x2 > n) {
                k2end += 2;
            } else if (y2 > m) {
                k2start += 2;
            } else if (!front) {
                const long k1o = offset + delta - k2;
                if (k1o >= 0 && k1o < length && v1[size_t(k1o)] != -1) {
                    const long x1 = v1[size_t(k1o)];
                    const long y1 = offset + x1 - k1o;
                    if (x1 >= n - x2) {
                        splitX = size_t(x1);
                        splitY = size_t(y1);
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

}  // namespace detail

// For every arrival, the index of the message sent that it is, or kNone.
inline std::vector<long> MatchArrivals(const std::vector<Key>& sent, const std::vector<Key>& arrived)
{
    std::vector<long> partner(arrived.size(), kNone);
    // Only keys both sides hold can pair.
    const std::unordered_set<Key> sentKeys(sent.begin(), sent.end());
    const std::unordered_set<Key> arrivedKeys(arrived.begin(), arrived.end());
    detail::TPiece whole;
    for (size_t i = 0; i < sent.size(); ++i)
        if (arrivedKeys.count(sent[i]))
            whole.a.push_back(i);
    for (size_t j = 0; j < arrived.size(); ++j)
        if (sentKeys.count(arrived[j]))
            whole.b.push_back(j);

    // Pieces still to match, worked off without recursion: a long run with
    // many differences splits many times.
    std::vector<detail::TPiece> pieces;
    pieces.push_back(std::move(whole));
    std::vector<Key> a, b;
    while (!pieces.empty()) {
        detail::TPiece piece = std::move(pieces.back());
        pieces.pop_back();
        auto& ai = piece.a;
        auto& bj = piece.b;
        // The common start and end pair at once.
        size_t head = 0;
        while (head < ai.size() && head < bj.size() && sent[ai[head]] == arrived[bj[head]]) {
            partner[bj[head]] = long(ai[head]);
            ++head;
        }
        size_t tail = 0;
        while (tail < ai.size() - head && tail < bj.size() - head &&
               sent[ai[ai.size() - 1 - tail]] == arrived[bj[bj.size() - 1 - tail]]) {
            partner[bj[bj.size() - 1 - tail]] = long(ai[ai.size() - 1 - tail]);
            ++tail;
        }
        if (ai.size() == head + tail || bj.size() == head + tail)
            continue;  // what is left on one side has no partner
        a.clear();
        b.clear();
        for (size_t i = head; i < ai.size() - tail; ++i)
            a.push_back(sent[ai[i]]);
        for (size_t j = head; j < bj.size() - tail; ++j)
            b.push_back(arrived[bj[j]]);
        size_t x = 0, y = 0;
        if (!detail::MiddleSplit(a, b, x, y))
            continue;  // nothing in common
        // Both ends differ, so the split lies inside; were it ever at an
        // end, the piece would come back whole.
        if ((x == 0 && y == 0) || (x == a.size() && y == b.size()))
            continue;
        detail::TPiece before, after;
        before.a.assign(ai.begin() + long(head), ai.begin() + long(head + x));
        before.b.assign(bj.begin() + long(head), bj.begin() + long(head + y));
        after.a.assign(ai.begin() + long(head + x), ai.end() - long(tail));
        after.b.assign(bj.begin() + long(head + y), bj.end() - long(tail));
        pieces.push_back(std::move(before));
        pieces.push_back(std::move(after));
    }
    return partner;
}

// The counts of a match.
inline TCounts CountMatch(const std::vector<Key>& sent, const std::vector<Key>& arrived,
                          const std::vector<long>& partner)
{
    TCounts counts;
    const std::unordered_set<Key> sentKeys(sent.begin(), sent.end());
    for (size_t j = 0; j < arrived.size(); ++j) {
        if (partner[j] != kNone)
            ++counts.matched;
        else if (sentKeys.count(arrived[j]))
            ++counts.repeated;
        else
            ++counts.unsent;
    }
    counts.lost = sent.size() - counts.matched;
    return counts;
}

inline TCounts CountArrivals(const std::vector<Key>& sent, const std::vector<Key>& arrived)
{
    return CountMatch(sent, arrived, MatchArrivals(sent, arrived));
}

}  // namespace arrivalmatch
