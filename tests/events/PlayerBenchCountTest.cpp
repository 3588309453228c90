// The player benchmark's count of the messages lost and repeated between
// our output and its receiver: the arrivals lined up with what was sent.
#include "../../bench/player/ArrivalMatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace arrivalmatch;

namespace {

// One message a letter.
std::vector<Key> Keys(const std::string& letters)
{
    return std::vector<Key>(letters.begin(), letters.end());
}

std::string Repeat(const std::string& pass, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += pass;
    return all;
}

struct TCase {
    const char* name;
    std::string sent, arrived;
    size_t lost, repeated, unsent;
};

// Every pair keeps the order of both sides and pairs equal messages, and
// no message is counted twice: matched + lost = sent, matched + repeated +
// unsent = received.
void ExpectSoundMatch(const std::vector<Key>& sent, const std::vector<Key>& arrived, const char* name)
{
    const std::vector<long> partner = MatchArrivals(sent, arrived);
    ASSERT_EQ(partner.size(), arrived.size()) << name;
    long last = -1;
    for (size_t j = 0; j < arrived.size(); ++j) {
        if (partner[j] == kNone)
            continue;
        EXPECT_GT(partner[j], last) << name << ": arrival " << j << " out of order";
        EXPECT_EQ(sent[size_t(partner[j])], arrived[j]) << name << ": arrival " << j;
        last = partner[j];
    }
    const TCounts counts = CountMatch(sent, arrived, partner);
    EXPECT_EQ(counts.matched + counts.lost, sent.size()) << name;
    EXPECT_EQ(counts.matched + counts.repeated + counts.unsent, arrived.size()) << name;
}

TEST(PlayerBenchCount, EachMissingMessageCountsOnceAndEachExtraArrivalOnce)
{
    const std::string pass = "ABCDEFGH";
    const std::vector<TCase> cases = {
        {"all arrive", Repeat(pass, 3), Repeat(pass, 3), 0, 0, 0},
        {"nothing arrives", Repeat(pass, 2), "", 16, 0, 0},
        {"the first lost", "ABCD", "BCD", 1, 0, 0},
        {"the last lost", "ABCD", "ABC", 1, 0, 0},
        {"one lost in the middle of a loop", Repeat(pass, 3), pass + "ABCEFGH" + pass, 1, 0, 0},
        // A note the section plays twice: the lost one is not taken for its
        // later copy, which would count what lies between as lost too.
        {"a repeated note lost", "ABAC", "AAC", 1, 0, 0},
        {"a repeated note lost in a loop", Repeat("ABAC", 4), "ABACAACABACABAC", 1, 0, 0},
        {"a whole pass lost", Repeat(pass, 3), pass + pass, 8, 0, 0},
        {"a message twice in place of the next", "ABCD", "ABBD", 1, 1, 0},
        {"a message again long after", Repeat(pass, 2), pass + "C" + pass, 0, 1, 0},
        {"a stray message", "ABCD", "ABxCD", 0, 0, 1},
        {"losses in every pass", Repeat(pass, 4), "ABCDEFG" "BCDEFGH" "ACEG" "ABCDEFGH", 1 + 1 + 4, 0, 0},
    };
    for (const TCase& c : cases) {
        const std::vector<Key> sent = Keys(c.sent), arrived = Keys(c.arrived);
        const TCounts counts = CountArrivals(sent, arrived);
        EXPECT_EQ(counts.lost, c.lost) << c.name;
        EXPECT_EQ(counts.repeated, c.repeated) << c.name;
        EXPECT_EQ(counts.unsent, c.unsent) << c.name;
        ExpectSoundMatch(sent, arrived, c.name);
    }
}

// A longer loop of a section with repeated notes, messages lost alone and
// in runs across passes: what arrived is what was sent less the lost ones,
// so exactly those count as lost.
TEST(PlayerBenchCount, LongLoopWithScatteredLossesCountsEachLossOnce)
{
    const std::string pass = "AbAcAdAbEfEgEfAh";  // 16 messages, A and E again and again
    const std::string sentText = Repeat(pass, 150);
    std::string arrivedText;
    size_t lost = 0;
    for (size_t i = 0; i < sentText.size(); ++i) {
        const bool alone = i % 97 == 5;
        const bool inRun = i % 701 >= 300 && i % 701 < 340;
        if (alone || inRun)
            ++lost;
        else
            arrivedText += sentText[i];
    }
    const std::vector<Key> sent = Keys(sentText), arrived = Keys(arrivedText);
    const TCounts counts = CountArrivals(sent, arrived);
    EXPECT_EQ(counts.lost, lost);
    EXPECT_EQ(counts.repeated, 0u);
    ExpectSoundMatch(sent, arrived, "long loop");
}

}  // namespace
