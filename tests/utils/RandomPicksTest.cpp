/*
 * Pins down what the entity, shuffle and element pickers return and how they use the shared random
 * generator. The recurring technique is to seed that generator, copy it and replay the expected
 * draws on the copy; both must then compare equal, so a pick that draws too often or not at all
 * shows up. Each test seeds before it picks, since the generator is global and would otherwise
 * carry over state from earlier tests. The two statistical tests also run from fixed seeds, which
 * keeps their tolerances from failing at random.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/ecs/Systems.h"
#include "platform/scene/Random.h"
#include "utils/ArrayExtensions.h"
#include "utils/FilterExtensions.h"

namespace {

using Modules::Utils::GetRandomEntity;
using Modules::Utils::NoEntity;

// Empty tags: the tests only need membership in a filter, so neither carries data.
struct Member {};
struct Excluded {};

// Every element equals its starting index, so a moved element shows as values[i] != i, and sorting
// any permutation must give Iota(count) back.
std::vector<int> Iota(int count) {
    std::vector<int> values(count);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// ---- GetRandomEntity ---------------------------------------------------------------------------

TEST(GetRandomEntity, EmptyFilterGivesNoEntityAndDrawsNothing) {
    Ecs::World world;
    world.Get<Excluded>(world.NewEntity()); // an entity, but not a member
    Engine::Random::InitState(11);
    // A copy, not a reference: it keeps the state from before the call, so equality afterwards
    // shows that nothing was drawn.
    const Engine::RandomGenerator before = Engine::Random::Shared();
    EXPECT_EQ(GetRandomEntity(world.Filter<Ecs::Inc<Member>>()), NoEntity);
    EXPECT_TRUE(Engine::Random::Shared() == before);
}

TEST(GetRandomEntity, FilterWithOneEntityAlwaysGivesIt) {
    Ecs::World world;
    world.Get<Excluded>(world.NewEntity());
    const int only = world.NewEntity();
    world.Get<Member>(only);
    Engine::Random::InitState(5);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(GetRandomEntity(world.Filter<Ecs::Inc<Member>>()), only);
}

TEST(GetRandomEntity, PicksTheMemberAtTheDrawnIndexInFilterOrderAndReachesEveryMember) {
    Ecs::World world;
    std::vector<int> members;
    for (int i = 0; i < 12; ++i) {
        const int e = world.NewEntity();
        // Leaves out i = 1, 4, 7 and 10, so 8 of the 12 entities become members.
        if (i % 3 == 1) {
            world.Get<Excluded>(e); // not every entity is a member, so ids and positions differ
            continue;
        }
        world.Get<Member>(e);
        members.push_back(e);
    }
    Ecs::EntityFilter& filter = world.Filter<Ecs::Inc<Member>>();
    // The drawn index is a position in the filter's own iteration order, so that order is read
    // from the filter instead of being assumed equal to creation order.
    std::vector<int> order;
    for (int e : filter) order.push_back(e);

    Engine::Random::InitState(2024);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        // Copied afresh for each pick. The copy makes the one draw expected of the picker, an
        // index in [0, 8), which gives both the entity to expect and the generator state to
        // compare with.
        Engine::RandomGenerator expected = Engine::Random::Shared();
        const int index = expected.Range(0, static_cast<int>(order.size()));
        const int picked = GetRandomEntity(filter);
        ASSERT_EQ(picked, order[index]) << "draw " << i;
        ASSERT_TRUE(Engine::Random::Shared() == expected) << "exactly one integer draw per pick";
        seen.insert(picked);
    }
    EXPECT_EQ(seen, std::set<int>(members.begin(), members.end()));
}

TEST(GetRandomEntity, SameSeedGivesTheSameSequenceThroughAFilterInject) {
    Ecs::World world;
    for (int i = 0; i < 9; ++i) world.Get<Member>(world.NewEntity());
    Ecs::FilterInject<Ecs::Inc<Member>, Ecs::Exc<Excluded>> injected;
    // The wrapper refers to its filter by pointer, so it is filled in by hand here before anything
    // is picked through it.
    injected.Value = &world.Filter<Ecs::Inc<Member>, Ecs::Exc<Excluded>>();
    auto sequence = [&] {
        // Reseeding inside the lambda starts both calls from the same state. The world does not
        // change between them either, so equal draws must lead to equal entities.
        Engine::Random::InitState(77);
        std::vector<int> picks;
        for (int i = 0; i < 30; ++i) picks.push_back(GetRandomEntity(injected));
        return picks;
    };
    EXPECT_EQ(sequence(), sequence());
}

TEST(GetRandomEntity, NeverGivesAnEntityDestroyedDuringAnIteration) {
    // Destroyed members stay in the filter until its iteration ends; a pick made meanwhile must
    // land on a live one (or on nothing when none is left).
    Ecs::World world;
    std::vector<int> all;
    for (int i = 0; i < 6; ++i) {
        all.push_back(world.NewEntity());
        world.Get<Member>(all.back());
    }
    Ecs::EntityFilter& filter = world.Filter<Ecs::Inc<Member>>();
    Engine::Random::InitState(3);
    int iterated = 0;
    for (int e : filter) {
        // After the second deletion, for example, the filter still lists 6 entries but only 4 are
        // alive. Over 40 draws, a picker that merely indexed the list would almost certainly hit a
        // dead one.
        world.DelEntity(e);
        ++iterated;
        ASSERT_EQ(filter.Count(), 6) << "removal is queued while iterating";
        for (int draw = 0; draw < 40; ++draw) {
            const int picked = GetRandomEntity(filter);
            // By the sixth pass the last live member is gone, so there is nothing to give although
            // the filter still counts 6.
            if (iterated == 6) {
                ASSERT_EQ(picked, NoEntity);
            } else {
                ASSERT_NE(picked, NoEntity);
                ASSERT_TRUE(world.IsAlive(picked)) << "picked " << picked << " after " << iterated;
            }
        }
    }
    // Leaving the loop ended the iteration, which is when the queued removals are applied.
    EXPECT_EQ(filter.Count(), 0);
}

// ---- ShuffleArray ------------------------------------------------------------------------------

TEST(ShuffleArray, ZeroSwapsOrAnEmptyArrayLeaveEverythingAsItIsAndDrawNothing) {
    Engine::Random::InitState(9);
    const Engine::RandomGenerator before = Engine::Random::Shared();
    std::vector<int> values = Iota(8);
    ArrayExtensions::ShuffleArray(values, 0);
    EXPECT_EQ(values, Iota(8));
    std::vector<int> empty;
    // Both counts come down to zero swaps here: -1 means the length, which is 0, and 5 is cut to
    // that same length.
    ArrayExtensions::ShuffleArray(empty, -1);
    ArrayExtensions::ShuffleArray(empty, 5);
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(Engine::Random::Shared() == before);
}

struct SwapCountCase {
    int Length;
    int Swaps;
    int EffectiveSwaps; // a negative count means the length; more than the length stops at the end
};

class ShuffleSwapCounts : public ::testing::TestWithParam<SwapCountCase> {};

TEST_P(ShuffleSwapCounts, IsAPermutationWhoseTailPastTheSwapsHoldsOnlyUnchosenElements) {
    const SwapCountCase& c = GetParam();
    Engine::Random::InitState(41);
    // Taken before the shuffle so that the expected draws can be replayed from the same starting
    // state.
    Engine::RandomGenerator draws = Engine::Random::Shared();
    std::vector<int> values = Iota(c.Length);
    ArrayExtensions::ShuffleArray(values, c.Swaps);

    // Whatever the new order is, a sorted copy equal to Iota shows that no element was lost or
    // duplicated.
    std::vector<int> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(c.Length));
    // One draw per swap, each over [i, length).
    for (int i = 0; i < c.EffectiveSwaps; ++i) draws.Range(i, c.Length);
    EXPECT_TRUE(Engine::Random::Shared() == draws);
}

// The -7 case shows that the size of a negative count does not matter, and 100 swaps on 5 elements
// stop after 5. Length 1 is the smallest array that still swaps, with its one draw over [0, 1).
INSTANTIATE_TEST_SUITE_P(Cases, ShuffleSwapCounts,
                         ::testing::Values(SwapCountCase{1, -1, 1}, SwapCountCase{1, 1, 1},
                                           SwapCountCase{10, 3, 3}, SwapCountCase{10, -1, 10},
                                           SwapCountCase{10, -7, 10}, SwapCountCase{5, 100, 5}));

TEST(ShuffleArray, SameSeedGivesTheSameOrderAndDifferentSeedsDiffer) {
    auto shuffled = [](uint64_t seed, int swaps) {
        Engine::Random::InitState(seed);
        std::vector<int> values = Iota(20);
        ArrayExtensions::ShuffleArray(values, swaps);
        return values;
    };
    EXPECT_EQ(shuffled(1, -1), shuffled(1, -1));
    EXPECT_EQ(shuffled(1, -1), shuffled(1, 20)) << "a negative count is the full length";
    // With 20 elements there are 20! orders, so two seeds giving the same one, or a shuffle giving
    // back its input, is no plausible coincidence. A short array would make these checks
    // unreliable.
    EXPECT_NE(shuffled(1, -1), shuffled(2, -1));
    EXPECT_NE(shuffled(1, -1), Iota(20));
}

TEST(ShuffleArray, ThreeSwapsChooseAUniformHeadAndTouchAtMostThreeTailPositions) {
    // Each of the 3 steps moves one element into the head and changes at most one tail position; every
    // element lands in the head with probability 3/10.
    Engine::Random::InitState(123);
    const int trials = 20000;
    // inHead[v] counts the trials that left v in positions 0 to 2. Each trial adds three, so the
    // ten counters sum to 60000 and should each be near 6000, which is 0.3 of the trials.
    std::vector<int> inHead(10, 0);
    for (int trial = 0; trial < trials; ++trial) {
        std::vector<int> values = Iota(10);
        ArrayExtensions::ShuffleArray(values, 3);
        int changedTail = 0;
        // Counts the tail positions that no longer hold their own index. Swapping positions 0 and
        // 7, for example, puts 0 at position 7 and adds one.
        for (int i = 3; i < 10; ++i) changedTail += values[i] != i;
        ASSERT_LE(changedTail, 3) << "trial " << trial;
        for (int i = 0; i < 3; ++i) ++inHead[values[i]];
    }
    // The standard deviation of each share is about 0.0032, so 0.015 allows more than four of
    // them.
    for (int v = 0; v < 10; ++v)
        EXPECT_NEAR(static_cast<double>(inHead[v]) / trials, 0.3, 0.015) << "element " << v;
}

TEST(ShuffleArray, FullShuffleMakesEveryOrderEquallyLikely) {
    // 3 elements: 6 orders, each 1/6. Drawing j over the whole array instead of [i, length) would give
    // 27 equally likely paths onto 6 orders (4/27 to 5/27 each), which this tolerance rejects.
    Engine::Random::InitState(8);
    std::map<std::array<int, 3>, int> counts;
    const int trials = 60000;
    for (int t = 0; t < trials; ++t) {
        std::array<int, 3> values = {0, 1, 2};
        ArrayExtensions::ShuffleArray(values, -1);
        ++counts[values];
    }
    // Checked before the loop, because an order that never occurred has no entry in the map and
    // the loop would pass over it.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        EXPECT_NEAR(static_cast<double>(count) / trials, 1.0 / 6.0, 0.008)
            << order[0] << order[1] << order[2];
    }
}

TEST(ShuffleArray, WorksOnSpansAndNonTrivialElements) {
    Engine::Random::InitState(4);
    std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
    // Covers b to e. The shuffle writes through the span into names, so a and f must stay where
    // they are.
    std::span<std::string> middle(names.data() + 1, 4);
    ArrayExtensions::ShuffleArray(middle, -1);
    EXPECT_EQ(names.front(), "a");
    EXPECT_EQ(names.back(), "f");
    std::vector<std::string> sorted(names.begin() + 1, names.end() - 1);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"b", "c", "d", "e"}));
}

// ---- GetRandomElement --------------------------------------------------------------------------

TEST(GetRandomElement, MissingOrEmptyArraysGiveTheDefaultAndDrawNothing) {
    Engine::Random::InitState(6);
    const Engine::RandomGenerator before = Engine::Random::Shared();
    // A typed pointer, because a bare nullptr would not say which element type's default to give.
    const std::vector<int>* missing = nullptr;
    EXPECT_EQ(ArrayExtensions::GetRandomElement(missing), 0);
    EXPECT_EQ(ArrayExtensions::GetRandomElement(std::vector<float>{}), 0.0f);
    EXPECT_EQ(ArrayExtensions::GetRandomElement(std::vector<std::string>{}), "");
    EXPECT_EQ(ArrayExtensions::GetRandomElement(std::vector<const char*>{}), nullptr);
    EXPECT_TRUE(Engine::Random::Shared() == before);
}

TEST(GetRandomElement, OneElementIsAlwaysTheOne) {
    Engine::Random::InitState(6);
    const std::vector<std::string> one = {"hit"};
    for (int i = 0; i < 20; ++i) ASSERT_EQ(ArrayExtensions::GetRandomElement(&one), "hit");
}

TEST(GetRandomElement, ManyElementsGiveTheOneAtTheDrawnIndexAndReachEveryElement) {
    const std::vector<int> values = {10, 20, 30, 40, 50};
    Engine::Random::InitState(31);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        Engine::RandomGenerator expected = Engine::Random::Shared();
        const int index = expected.Range(0, static_cast<int>(values.size()));
        ASSERT_EQ(ArrayExtensions::GetRandomElement(values), values[index]);
        ASSERT_TRUE(Engine::Random::Shared() == expected);
        seen.insert(values[index]);
    }
    // The five values are distinct, so equal sizes mean that each index was drawn at least once.
    EXPECT_EQ(seen.size(), values.size());
}

} // namespace
