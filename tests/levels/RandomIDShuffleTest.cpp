/*
 * Checks an order of indices that is redrawn cycle by cycle and remembered in a key-value store.
 * The constructor picks up a save from the store, so the restore tests write one first and then
 * look at where the saved value landed. Get turns a running id into a value of the order and
 * writes both back to the store. Random draws come from one shared generator, which the tests
 * reseed to try many orders, or compare before and after a call to see whether an order was drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "levels/LevelsFixture.h"
#include "levels/RandomIDShuffle.h"

namespace {

using Modules::LevelSpawner::Data::RandomIDShuffle;

class RandomIDShuffleTest : public RampartTest::LevelsFixture {
protected:
    // Must run before the constructor, which is where a save is read. The trailing "key" in both
    // names is the name the tests pass to that constructor.
    void Store(int lastId, int lastValue) {
        store.SetInt("M_RK_SHUFFLE_last_id_value_key", lastId);
        store.SetInt("M_RK_SHUFFLE_last_value_key", lastValue);
    }
};

// Sorts a copy and compares it with 0 .. n-1, so a duplicate, a gap or an index out of range
// fails. An empty list passes.
bool IsPermutation(const std::vector<int>& ids) {
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(ids.size());
    std::iota(expected.begin(), expected.end(), 0);
    return sorted == expected;
}

TEST_F(RandomIDShuffleTest, NewOrdersNeverBeginWithThePreviousLastValue) {
    // The smallest size is 2, because an order of one value can't avoid beginning with the value
    // it ended with.
    for (int m : {2, 3, 5}) {
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            Engine::Random::InitState(seed);
            RandomIDShuffle shuffle("key", m);
            ASSERT_TRUE(IsPermutation(shuffle.IDS));
            EXPECT_NE(shuffle.IDS.front(), m - 1) << "the first order follows 0 .. m-1; seed " << seed;
            EXPECT_EQ(shuffle.Current, 0);
            for (int round = 0; round < 5; ++round) {
                const int previousLast = shuffle.IDS.back();
                shuffle.Shuffle();
                ASSERT_TRUE(IsPermutation(shuffle.IDS));
                EXPECT_NE(shuffle.IDS.front(), previousLast) << "m " << m << " seed " << seed;
            }
        }
    }
}

TEST_F(RandomIDShuffleTest, ShufflesOnlyAtTheStartOfANewCycle) {
    RandomIDShuffle shuffle("key", 3);
    struct Step {
        int Id;
        bool Draws;
    };
    // 0 is the current index of a fresh shuffle; 3 and 6 start new cycles; repeats never draw.
    const Step steps[] = {{0, false}, {1, false}, {1, false}, {2, false}, {3, true},
                          {3, false}, {4, false}, {6, true},  {6, false}, {5, false}};
    for (const Step& step : steps) {
        const std::vector<int> before = shuffle.IDS;
        // A copy of the generator's state. If it differs from the shared one after Get, at least
        // one number was drawn.
        const Engine::RandomGenerator random = Engine::Random::Shared();
        const int value = shuffle.Get(step.Id);
        EXPECT_EQ(Engine::Random::Shared() != random, step.Draws) << "id " << step.Id;
        if (!step.Draws) {
            EXPECT_EQ(shuffle.IDS, before) << "id " << step.Id;
        }
        // Going back from 6 to 5 reads slot 5 % 3 = 2 of the order drawn for 6; the order of the
        // earlier cycle is not brought back.
        EXPECT_EQ(value, shuffle.IDS[step.Id % 3]);
        EXPECT_EQ(shuffle.Current, step.Id);
        EXPECT_EQ(store.GetInt("M_RK_SHUFFLE_last_id_value_key", -1), step.Id);
        EXPECT_EQ(store.GetInt("M_RK_SHUFFLE_last_value_key", -1), value);
    }
}

TEST_F(RandomIDShuffleTest, RestoresTheSavedValueAtTheSavedIndex) {
    struct Case {
        int LastId, LastValue, Amount;
        int Current;  // after loading
        int Position; // where the saved value must sit
    };
    // The slot is the saved index modulo the amount: 7 % 3 = 1 and 5 % 5 = 0. In C++ -4 % 3 is -1,
    // so the expected slot 2 is -1 + 3.
    const Case cases[] = {
        {7, 2, 3, 7, 1},
        {0, 0, 4, 0, 0},
        {5, 4, 5, 5, 0},
        {-4, 1, 3, -4, 2}, // a corrupt negative index still lands inside the order
    };
    for (const Case& c : cases) {
        for (uint64_t seed : {3u, 99u}) {
            Engine::Random::InitState(seed);
            Store(c.LastId, c.LastValue);
            RandomIDShuffle shuffle("key", c.Amount);
            ASSERT_TRUE(IsPermutation(shuffle.IDS));
            EXPECT_EQ(shuffle.Current, c.Current);
            EXPECT_EQ(shuffle.IDS[c.Position], c.LastValue) << c.LastId << " seed " << seed;
        }
    }
    Store(7, 2);
    RandomIDShuffle shuffle("key", 3);
    EXPECT_EQ(shuffle.Get(7), 2);
}

TEST_F(RandomIDShuffleTest, SavedValueMissingFromAShorterListIsIgnored) {
    // The value 5 can't occur in an order of 0 .. 2, so the index 4 is dropped with it and
    // counting restarts at 0.
    Store(4, 5);
    RandomIDShuffle shuffle("key", 3);
    EXPECT_TRUE(IsPermutation(shuffle.IDS));
    EXPECT_EQ(shuffle.Current, 0);
}

TEST_F(RandomIDShuffleTest, ASaveNeedsBothKeys) {
    store.SetInt("M_RK_SHUFFLE_last_id_value_key", 2);
    RandomIDShuffle shuffle("key", 3);
    EXPECT_FALSE(shuffle.HasSave());
    EXPECT_EQ(shuffle.Current, 0);
    // The same object now reports a save, so HasSave looks at the store when called.
    store.SetInt("M_RK_SHUFFLE_last_value_key", 0);
    EXPECT_TRUE(shuffle.HasSave());
}

TEST_F(RandomIDShuffleTest, MistypedStoredValuesAreLoggedAndReadAsZero) {
    store.SetString("M_RK_SHUFFLE_last_id_value_key", "seven");
    store.SetInt("M_RK_SHUFFLE_last_value_key", 1);
    RandomIDShuffle shuffle("key", 3);
    EXPECT_EQ(shuffle.Current, 0);
    // The unreadable index counts as 0, so the saved value 1 is placed in slot 0 % 3 = 0.
    EXPECT_EQ(shuffle.IDS[0], 1);
    EXPECT_EQ(log.Count("M_RK_SHUFFLE_last_id_value_key has kind string"), 1);
}

TEST_F(RandomIDShuffleTest, SingleAndEmptyOrders) {
    RandomIDShuffle single("key", 1);
    for (int id : {0, 1, 2, 9}) EXPECT_EQ(single.Get(id), 0);

    RandomIDShuffle none("none", 0);
    EXPECT_EQ(none.Get(0), 0);
    EXPECT_EQ(none.Get(5), 0);
    // One message covers the constructor and both Get calls, and the store receives no entry for
    // this name.
    EXPECT_EQ(log.Count("RandomIDShuffle none: nothing to order"), 1);
    EXPECT_FALSE(store.HasKey("M_RK_SHUFFLE_last_id_value_none"));
}

} // namespace
