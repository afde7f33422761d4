// The rate table and the replay-time table: keyed by network, bounded, and
// never emptied from outside: a network refused stays refused however many
// others come.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "board/rate_limit.h"
#include "board/replay_budget.h"

namespace {

using board::RateLimit;
using board::RateVerdict;
using std::chrono::seconds;

std::string Address(int i) {
    return std::to_string(10 + i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
           std::to_string(i % 256) + ".1";
}

TEST(RateTable, ARefusedNetworkStaysRefusedWhatever100000OthersDo) {
    RateLimit rate(3);
    const RateLimit::Clock::time_point t0{};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rate.Allow("203.0.113.9", t0, nullptr), RateVerdict::Allowed);
    int retryAfter = 0;
    EXPECT_EQ(rate.Allow("203.0.113.9", t0, &retryAfter), RateVerdict::TooMany);
    EXPECT_EQ(retryAfter, 20);  // one more request every 60 / 3 seconds
    // 100,000 other networks, each counted once, a little later.
    int crowded = 0;
    for (int i = 0; i < 100000; ++i)
        if (rate.Allow(Address(i), t0 + seconds(1), nullptr) == RateVerdict::Crowded) ++crowded;
    EXPECT_LE(rate.networks(), RateLimit::kNetworks);
    // The table was full of networks that still count: the last newcomer
    // was refused rather than the refused network forgotten.
    EXPECT_EQ(crowded, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rate.Allow("203.0.113.9", t0 + seconds(2), nullptr), RateVerdict::TooMany) << i;
    EXPECT_EQ(rate.Allow("203.0.113.200", t0 + seconds(2), nullptr), RateVerdict::TooMany)
        << "another address of the same /24";
    // Its bucket fills at its own pace: one request after 20 s.
    EXPECT_EQ(rate.Allow("203.0.113.9", t0 + seconds(20), nullptr), RateVerdict::Allowed);
    EXPECT_EQ(rate.Allow("203.0.113.9", t0 + seconds(21), nullptr), RateVerdict::TooMany);
}

TEST(RateTable, ForgetsOnlyNetworksWhoseMinuteHasPassed) {
    RateLimit rate(2, 3);
    const RateLimit::Clock::time_point t0{};
    EXPECT_EQ(rate.Allow("192.0.2.1", t0, nullptr), RateVerdict::Allowed);
    EXPECT_EQ(rate.Allow("198.51.100.1", t0 + seconds(10), nullptr), RateVerdict::Allowed);
    EXPECT_EQ(rate.Allow("198.51.100.1", t0 + seconds(10), nullptr), RateVerdict::Allowed);
    EXPECT_EQ(rate.Allow("203.0.113.1", t0 + seconds(20), nullptr), RateVerdict::Allowed);
    int retryAfter = 0;
    EXPECT_EQ(rate.Allow("10.0.0.1", t0 + seconds(30), &retryAfter), RateVerdict::Crowded);
    EXPECT_EQ(retryAfter, 30);  // when the oldest network's minute has passed
    EXPECT_EQ(rate.Allow("198.51.100.1", t0 + seconds(35), nullptr), RateVerdict::TooMany);
    // A minute after 192.0.2.1 was counted it is forgotten, and only it.
    EXPECT_EQ(rate.Allow("10.0.0.1", t0 + seconds(60), nullptr), RateVerdict::Allowed);
    EXPECT_EQ(rate.networks(), 3u);
    EXPECT_EQ(rate.Allow("198.51.100.1", t0 + seconds(60), nullptr), RateVerdict::Allowed);
    EXPECT_EQ(rate.Allow("198.51.100.1", t0 + seconds(60), nullptr), RateVerdict::TooMany);
}

TEST(RateTable, KeysIPv4By24AndIPv6By64) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"192.0.2.1", "192.0.2.254", true},
        {"192.0.2.1", "192.0.3.1", false},
        {"::ffff:192.0.2.7", "192.0.2.1", true},
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:ffff", true},
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"2001:db8::1", "192.0.2.1", false},
        {"not an address", "not an address", true},
        {"not an address", "another", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RateLimit::NetworkOf(c.a) == RateLimit::NetworkOf(c.b), c.same)
            << c.a << " " << c.b;
}

// A network that spent its replay time is neither forgotten nor reset by
// other networks filling the table; a newcomer then waits instead.
TEST(ReplayBudgetTable, ASpentNetworkStaysSpentHoweverManyArrive) {
    board::ReplayBudget budget(1.0, seconds(600), 3);
    auto spend = [&](const std::string& address) {
        const board::ReplayAllowance a = budget.Start(address, 20);
        if (a.allowed) budget.Spend(address, a.cpuSeconds, 1.0);
        return a.allowed;
    };
    EXPECT_TRUE(spend("198.51.100.7"));
    EXPECT_FALSE(spend("198.51.100.7"));
    EXPECT_FALSE(spend("198.51.100.200"));  // the same /24
    EXPECT_TRUE(spend("203.0.113.1"));
    EXPECT_TRUE(spend("192.0.2.1"));
    // The table is full of spent networks: a new one waits.
    const board::ReplayAllowance late = budget.Start("10.9.9.9", 20);
    EXPECT_FALSE(late.allowed);
    EXPECT_GT(late.secondsUntil, 0.0);
    EXPECT_FALSE(spend("198.51.100.7"));
    // A network whose replay used little gets it back; one at its full
    // bucket again makes room.
    board::ReplayBudget roomy(1.0, seconds(600), 2);
    const board::ReplayAllowance cheap = roomy.Start("2001:db8:1:2::5", 20);
    ASSERT_TRUE(cheap.allowed);
    roomy.Spend("2001:db8:1:2::9", cheap.cpuSeconds, 0.0);  // the same /64
    const board::ReplayAllowance spent = roomy.Start("203.0.113.1", 20);
    ASSERT_TRUE(spent.allowed);
    roomy.Spend("203.0.113.1", spent.cpuSeconds, 1.0);
    EXPECT_TRUE(roomy.Start("192.0.2.1", 20).allowed);
}

}  // namespace
