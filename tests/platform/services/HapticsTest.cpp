/*
 * Exercises the haptics service from name parsing to rumble output. A pulse given to Play goes
 * into a record and, when a backend is set, on to that callback; the tests compare the two sides.
 * Record and backend belong to the process rather than to an object, so the fixture resets them
 * around each test, which keeps the exact counts independent of test order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/Haptics.h"

namespace {

using Engine::Haptics::HapticStrength;
namespace Haptics = Engine::Haptics;

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::ClearRecord(); }
    void TearDown() override {
        // A test's backend may capture its own locals by reference, as the one filling felt does.
        // Those locals are gone by now, so leaving the callback installed would let a later Play
        // write to a dead vector.
        Haptics::SetBackend({});
        Haptics::ClearRecord();
    }
};

TEST_F(HapticsTest, StrengthNamesRoundTripAndNothingElseParses) {
    for (HapticStrength strength : Haptics::AllStrengths())
        EXPECT_EQ(Haptics::ParseStrength(Haptics::ToString(strength)), strength)
            << Haptics::ToString(strength);
    // The spelling and the order of AllStrengths are both pinned here, since the round trip above
    // would still pass if two names were swapped.
    const std::vector<std::string> names = {"Light", "Medium", "Heavy", "Rigid"};
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(Haptics::ToString(Haptics::AllStrengths()[i]), names[i]);
    // Near misses: wrong case, a trailing space and an extra letter must all fail, so parsing
    // neither trims nor matches prefixes.
    for (const char* bad : {"", "light", "Soft", "Rigid ", "Heavyy"})
        EXPECT_FALSE(Haptics::ParseStrength(bad).has_value()) << '"' << bad << '"';
}

TEST_F(HapticsTest, EveryPulseIsRecordedAndReachesTheBackend) {
    std::vector<HapticStrength> felt;
    Haptics::SetBackend([&](HapticStrength s) { felt.push_back(s); });
    EXPECT_TRUE(Haptics::HasBackend());
    const std::vector<HapticStrength> played = {HapticStrength::Light, HapticStrength::Rigid,
                                                HapticStrength::Rigid, HapticStrength::Heavy};
    for (HapticStrength s : played) Haptics::Play(s);

    EXPECT_EQ(felt, played);
    EXPECT_EQ(Haptics::History(), played);
    EXPECT_EQ(Haptics::PlayedCount(HapticStrength::Rigid), 2);
    EXPECT_EQ(Haptics::PlayedCount(HapticStrength::Medium), 0);
    EXPECT_EQ(Haptics::PlayedCount(), 4);

    Haptics::SetBackend({});
    EXPECT_FALSE(Haptics::HasBackend());
    Haptics::Play(HapticStrength::Medium);
    EXPECT_EQ(felt.size(), played.size()) << "without a backend pulses are only recorded";
    EXPECT_EQ(Haptics::PlayedCount(HapticStrength::Medium), 1);
}

TEST_F(HapticsTest, TheHistoryKeepsTheLatestPulsesWhileCountsKeepGrowing) {
    // Three pulses more than fit. The first three are Heavy, so they are exactly the ones pushed
    // out: the history holds no Heavy while its count still says 3.
    const std::size_t total = Haptics::HistoryCapacity + 3;
    for (std::size_t i = 0; i < total; ++i)
        Haptics::Play(i < 3 ? HapticStrength::Heavy : HapticStrength::Light);
    const std::vector<HapticStrength> history = Haptics::History();
    ASSERT_EQ(history.size(), Haptics::HistoryCapacity);
    EXPECT_EQ(std::count(history.begin(), history.end(), HapticStrength::Heavy), 0);
    EXPECT_EQ(history.back(), HapticStrength::Light);
    EXPECT_EQ(Haptics::PlayedCount(HapticStrength::Heavy), 3);
    EXPECT_EQ(Haptics::PlayedCount(), static_cast<int>(total));
    Haptics::ClearRecord();
    EXPECT_EQ(Haptics::PlayedCount(), 0);
    EXPECT_TRUE(Haptics::History().empty());
}

TEST_F(HapticsTest, RumblesAreShortValidAndFirmerForFirmerImpacts) {
    auto peak = [](HapticStrength s) {
        const Haptics::RumblePattern p = Haptics::RumbleFor(s);
        return std::max(p.LowFrequency, p.HighFrequency);
    };
    for (HapticStrength s : Haptics::AllStrengths()) {
        const Haptics::RumblePattern p = Haptics::RumbleFor(s);
        EXPECT_GE(p.LowFrequency, 0.0f);
        EXPECT_LE(p.LowFrequency, 1.0f);
        EXPECT_GE(p.HighFrequency, 0.0f);
        EXPECT_LE(p.HighFrequency, 1.0f);
        EXPECT_GT(p.DurationMs, 0);
        EXPECT_LE(p.DurationMs, 100) << "a pulse, not a buzz";
    }
    EXPECT_LT(peak(HapticStrength::Light), peak(HapticStrength::Medium));
    EXPECT_LT(peak(HapticStrength::Medium), peak(HapticStrength::Heavy));
    // Rigid may tie with Heavy, unlike the strict steps before it.
    EXPECT_GE(peak(HapticStrength::Rigid), peak(HapticStrength::Heavy));
}

} // namespace
