/*
 * Checks which level a collection returns for an ever-growing level number: list order while the
 * number is inside the list, then whatever the overfill strategy decides. Most tests build a
 * collection through the helper, which sets the fields and runs Init, and compare the results with
 * generated addresses. The shuffled strategy depends on the stored prefs and the shared random
 * generator, so its tests control both. The last tests cover empty lists, bad start indices and
 * the content check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "levels/LevelsCollection.h"
#include "levels/LevelsFixture.h"

namespace {

using Modules::LevelSpawner::LevelsCollection;
using Modules::LevelSpawner::OverfillStrategy;

class LevelsCollectionTest : public RampartTest::LevelsFixture {};

std::vector<std::string> Names(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("levels/L" + std::to_string(i));
    return names;
}

LevelsCollection Collection(OverfillStrategy strategy, int n, int start) {
    LevelsCollection collection;
    // All fields are set before Init, which corrects the start index against the size of the list.
    collection._overfillStrategy = strategy;
    collection._shuffleStartId = start;
    collection.Levels = Names(n);
    collection.Init();
    return collection;
}

// Must build the same text as Names, since the expected levels are compared as strings.
std::string L(int i) {
    return "levels/L" + std::to_string(i);
}

// Past the end, Loop returns start + (id - 5) % (5 - start). For start 2 and id 9 that is 2 + 4 %
// 3 = 3. With start 4 only the last level repeats.
TEST_F(LevelsCollectionTest, LoopReplaysTheRepeatableTail) {
    struct Case {
        int Start, CorrectedStart;
        std::vector<int> Entries; // for indices 0, 1, 2, ...
    };
    const Case cases[] = {
        {2, 2, {0, 1, 2, 3, 4, 2, 3, 4, 2, 3}},
        {0, 0, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0}},
        {4, 4, {0, 1, 2, 3, 4, 4, 4, 4}},
        {5, 0, {0, 1, 2, 3, 4, 0, 1}}, // a start leaving nothing to repeat means the whole list
        {9, 0, {0, 1, 2, 3, 4, 0, 1}},
    };
    for (const Case& c : cases) {
        LevelsCollection collection = Collection(OverfillStrategy::Loop, 5, c.Start);
        EXPECT_EQ(collection._shuffleStartId, c.CorrectedStart);
        EXPECT_EQ(collection.NotSkipableLevels().size(), static_cast<std::size_t>(5 - c.CorrectedStart));
        for (std::size_t id = 0; id < c.Entries.size(); ++id) {
            EXPECT_EQ(collection.Get(static_cast<int>(id)), L(c.Entries[id]))
                << "start " << c.Start << " id " << id;
            // GetLoop has to agree with Get for numbers inside the list as well, not only past its
            // end.
            EXPECT_EQ(collection.GetLoop(static_cast<int>(id)), L(c.Entries[id]));
        }
    }
    // Correcting a start past the end is silent, unlike a negative start, which is logged.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LevelsCollectionTest, EveryStrategyPlaysTheListInOrderFirst) {
    // 7 stands for a value that matches no strategy; it must behave like the others while the
    // number is inside the list.
    for (int strategy : {0, 1, 2, 7}) {
        LevelsCollection collection = Collection(static_cast<OverfillStrategy>(strategy), 5, 2);
        for (int id = 0; id < 5; ++id) EXPECT_EQ(collection.Get(id), L(id)) << "strategy " << strategy;
    }
    EXPECT_FALSE(store.HasKey("M_RK_SHUFFLE_last_id_value_levels_collection_a"))
        << "indices inside the list never touch the shuffle";
}

// The fallback is id % 5 and ignores the start index: id 5 gives level 0, where Loop with start 2
// would give level 2.
TEST_F(LevelsCollectionTest, UnknownStrategyWrapsTheWholeList) {
    LevelsCollection collection = Collection(static_cast<OverfillStrategy>(7), 5, 2);
    struct Case {
        int Id, Entry;
    };
    for (const Case& c : {Case{5, 0}, Case{7, 2}, Case{12, 2}, Case{14, 4}})
        EXPECT_EQ(collection.Get(c.Id), L(c.Entry)) << c.Id;
}

TEST_F(LevelsCollectionTest, ShuffledCyclesThroughTheTailInFreshOrders) {
    for (uint64_t seed = 1; seed <= 100; ++seed) {
        Engine::Random::InitState(seed);
        // Without this, the order stored under the previous seed would carry over into this one.
        store.DeleteAll();
        LevelsCollection collection = Collection(OverfillStrategy::Shuffled, 5, 2);
        std::string previousLast;
        for (int cycle = 0; cycle < 4; ++cycle) {
            std::vector<std::string> order;
            // Numbers 5 to 16 make four cycles of three, each of which must hold levels 2, 3 and 4
            // exactly once.
            for (int k = 0; k < 3; ++k) order.push_back(collection.Get(5 + 3 * cycle + k));
            std::vector<std::string> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(sorted, (std::vector<std::string>{L(2), L(3), L(4)})) << "seed " << seed;
            if (cycle > 0) {
                EXPECT_NE(order.front(), previousLast) << "seed " << seed << " cycle " << cycle;
            }
            previousLast = order.back();
        }
    }
}

TEST_F(LevelsCollectionTest, ShuffledRepeatsTheSameIndexWithoutReshuffling) {
    LevelsCollection collection = Collection(OverfillStrategy::Shuffled, 5, 2);
    // Cycles begin at 5, 8 and 11, so the list covers the first number of three cycles and one
    // inside a cycle. Asking again at a cycle's start is where a second shuffle would be most
    // likely to slip in.
    for (int id : {5, 8, 9, 11}) {
        const std::string first = collection.Get(id);
        // A copy of the generator's state; if it still compares equal after the repeated calls,
        // nothing was drawn in between.
        const Engine::RandomGenerator random = Engine::Random::Shared();
        EXPECT_EQ(collection.Get(id), first) << id;
        EXPECT_EQ(collection.GetWithShuffle(id), first) << id;
        EXPECT_TRUE(Engine::Random::Shared() == random) << "no new draw for index " << id;
        // The stored number counts from the start index, not from the end of the list: id 5 with
        // start 2 is stored as 3.
        EXPECT_EQ(store.GetInt("M_RK_SHUFFLE_last_id_value_levels_collection_a", -1), id - 2);
    }
}

TEST_F(LevelsCollectionTest, ShuffledIndexGivesTheSameLevelAfterAReload) {
    // Four levels repeat here, so 6, 10 and 14 open the first, second and third cycle, while 7
    // lies inside the first.
    for (int id : {6, 7, 10, 14}) {
        store.DeleteAll();
        Engine::Random::InitState(static_cast<uint64_t>(id));
        std::string before;
        {
            LevelsCollection collection = Collection(OverfillStrategy::Shuffled, 6, 2);
            // Plays every number up to id, so the stored order has gone through the same cycle
            // changes as in a real run.
            for (int played = 6; played <= id; ++played) before = collection.Get(played);
        }
        // A restart: a new store with only what was stored, a different random sequence.
        Engine::MemoryKeyValueStore reloaded;
        CopyStore(store, reloaded);
        Engine::SetPrefs(&reloaded);
        Engine::Random::InitState(777u + static_cast<uint64_t>(id));
        LevelsCollection collection = Collection(OverfillStrategy::Shuffled, 6, 2);
        EXPECT_EQ(collection.Get(id), before) << id;
        // Restores the fixture's store before the local one goes out of scope, or the prefs would
        // point to a dead object.
        Engine::SetPrefs(&store);
    }
}

// Each call draws anew, even for a number already asked for. With 400 draws from five levels,
// missing a level or never repeating one is practically impossible if the draws are roughly even.
TEST_F(LevelsCollectionTest, PureRandomDrawsFromTheWholeListWithoutTheShuffle) {
    LevelsCollection collection = Collection(OverfillStrategy::PureRandom, 5, 3);
    std::set<std::string> seen;
    int repeats = 0;
    // Starts empty, so the first draw cannot count as a repeat.
    std::string previous;
    for (int i = 0; i < 400; ++i) {
        const std::string level = collection.Get(5 + i % 2); // the same two indices over and over
        if (level == previous) ++repeats;
        previous = level;
        seen.insert(level);
    }
    EXPECT_EQ(seen.size(), 5u) << "levels before the start index are drawn too";
    EXPECT_GT(repeats, 0) << "the same level can come twice in a row";
    EXPECT_TRUE(store.Entries().empty()) << "the shuffle is neither used nor saved";
}

TEST_F(LevelsCollectionTest, GetRandomCoversTheWholeList) {
    // The start index of 2 must not matter: GetRandom has to reach levels 0 and 1 too.
    LevelsCollection collection = Collection(OverfillStrategy::Loop, 4, 2);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(collection.GetRandom());
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(LevelsCollectionTest, EmptyListGivesNoLevelAndLogsOnce) {
    for (int strategy : {0, 1, 2, 7}) {
        LevelsCollection collection = Collection(static_cast<OverfillStrategy>(strategy), 0, 3);
        EXPECT_EQ(collection._shuffleStartId, 0);
        for (int id : {0, 1, 8}) EXPECT_EQ(collection.Get(id), "") << strategy;
        EXPECT_EQ(collection.GetRandom(), "");
    }
    // Each collection is asked four times but logs once, so four strategies give four messages.
    EXPECT_EQ(log.Count("LevelsCollection: the level list is empty"), 4);
}

TEST_F(LevelsCollectionTest, NegativeStartIsLoggedAndRepeatsTheWholeList) {
    LevelsCollection collection = Collection(OverfillStrategy::Loop, 3, -2);
    EXPECT_EQ(collection._shuffleStartId, 0);
    // With the start corrected to 0, id 4 wraps to 4 % 3 = 1.
    EXPECT_EQ(collection.Get(4), L(1));
    EXPECT_EQ(log.Count("LevelsCollection._shuffleStartId is -2"), 1);
}

// A start past the end passes because Init corrects it, while a negative one is an error. Levels
// are addresses, so an empty entry, a path with "..", and one with a file extension are all
// refused, each under its own index.
TEST_F(LevelsCollectionTest, CheckReportsUnusableLists) {
    struct Case {
        std::string Name;
        std::vector<std::string> Levels;
        int Start;
        std::vector<std::string> Pointers;
    };
    const std::vector<Case> cases = {
        {"valid", {"levels/a", "levels/b"}, 1, {}},
        {"start past the end is corrected, not an error", {"levels/a"}, 4, {}},
        {"empty", {}, 0, {"/Levels"}},
        {"bad entries",
         {"levels/a", "", "../b", "levels/c.json"},
         0,
         {"/Levels/1", "/Levels/2", "/Levels/3"}},
        {"negative start", {"levels/a"}, -1, {"/_shuffleStartId"}},
    };
    for (const Case& c : cases) {
        LevelsCollection collection;
        collection.Levels = c.Levels;
        collection._shuffleStartId = c.Start;
        Engine::ContentErrors errors;
        collection.Check(errors, "configs/levels");
        std::vector<std::string> pointers;
        for (const Engine::ContentError& e : errors.Items()) pointers.push_back(e.Pointer);
        // Compares the whole list, so a missing, extra or reordered error fails the case.
        EXPECT_EQ(pointers, c.Pointers) << c.Name << "\n" << errors.Format();
    }
}

} // namespace
