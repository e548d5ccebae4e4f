/*
 * Tests which entities an ECS filter holds, and when changes made while it is being iterated take
 * effect. A filter follows components being added and removed. While a loop runs over it, its
 * member count stays fixed, entities that stopped matching are skipped and new ones are not
 * visited; the changes are applied when the outermost loop ends. The DeferredCase table runs one
 * loop per kind of change and compares both the visits and the members left afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/ecs/World.h"

namespace {

struct A {
    int V;
};
struct B {
    int V;
};
struct C {};

// Keeps the filter's own order. Since it iterates the filter itself, call it after a loop under
// test has ended, when pending changes have been applied.
std::vector<int> Members(Ecs::EntityFilter& f) {
    std::vector<int> out;
    for (int e : f) out.push_back(e);
    return out;
}

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(Filter, IncludeAndExcludeTrackMembership) {
    Ecs::World world;
    auto& ab = world.Filter<Ecs::Inc<A, B>>();
    auto& aNotC = world.Filter<Ecs::Inc<A>, Ecs::Exc<C>>();
    const int e = world.NewEntity();
    // Get adds the component if the entity lacks it, so this call is itself the change of
    // membership.
    world.Get<A>(e);
    EXPECT_EQ(ab.Count(), 0);
    EXPECT_EQ(Members(aNotC), std::vector<int>{e});
    world.Get<B>(e);
    EXPECT_EQ(Members(ab), std::vector<int>{e});
    world.Get<C>(e);
    EXPECT_EQ(aNotC.Count(), 0) << "adding an excluded component removes the entity";
    world.Del<C>(e);
    EXPECT_EQ(Members(aNotC), std::vector<int>{e}) << "removing an excluded component brings it back";
    world.Del<B>(e);
    EXPECT_EQ(ab.Count(), 0);
    world.DelEntity(e);
    EXPECT_EQ(aNotC.Count(), 0);
}

TEST(Filter, IsCachedAndFilledFromExistingEntities) {
    Ecs::World world;
    for (int i = 0; i < 5; ++i) {
        const int e = world.NewEntity();
        world.Get<A>(e);
        // B goes to i = 0, 2 and 4, which gives the three members expected below. The filters are
        // requested after this loop, so they must pick up entities that already exist.
        if (i % 2 == 0) world.Get<B>(e);
    }
    auto& f1 = world.Filter<Ecs::Inc<A, B>>();
    auto& f2 = world.Filter<Ecs::Inc<B, A>>();
    EXPECT_EQ(&f1, &f2) << "include order does not make a new filter";
    EXPECT_EQ(f1.Count(), 3);
}

// Deferred changes: what an iteration sees and what the filter holds afterwards.
struct DeferredCase {
    const char* Name;
    // Called for each visited entity; entities 0..3 all have A at the start.
    std::function<void(Ecs::World&, int visited, const std::vector<int>& ids)> OnVisit;
    // Compared as a sequence, so the order of visits counts.
    std::vector<int> ExpectedVisitsByIndex; // indexes into ids
    // Compared after sorting, so a change of order within the filter is accepted.
    std::vector<int> ExpectedAfterByIndex;  // indexes into ids (negative: new entity count marker)
    int ExpectedNewMembers;                 // entities created during the loop that end up members
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const DeferredCase& c, std::ostream* os) { *os << c.Name; }

class DeferredChanges : public ::testing::TestWithParam<DeferredCase> {};

TEST_P(DeferredChanges, AppliedWhenIterationEnds) {
    const DeferredCase& c = GetParam();
    Ecs::World world;
    auto& f = world.Filter<Ecs::Inc<A>>();
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i) {
        ids.push_back(world.NewEntity());
        world.Get<A>(ids.back()).V = i;
    }
    std::vector<int> visits;
    const int countBefore = f.Count();
    for (int e : f) {
        // Turns an entity into its index in ids. An entity not in ids gives ids.size(), which is
        // 4, so an unwanted visit to a newly created one shows up as a 4 in the list.
        visits.push_back(static_cast<int>(std::find(ids.begin(), ids.end(), e) - ids.begin()));
        c.OnVisit(world, e, ids);
        EXPECT_EQ(f.Count(), countBefore) << "membership must not change during iteration";
    }
    EXPECT_EQ(visits, c.ExpectedVisitsByIndex);
    std::vector<int> expected;
    for (int i : c.ExpectedAfterByIndex) expected.push_back(ids[i]);
    std::vector<int> after = Members(f);
    std::vector<int> old, fresh;
    for (int e : after) {
        // The id alone can't tell old from new, because a destroyed entity's slot may be taken
        // again. Generation 1 means the entity made by the setup loop; a reused slot has a higher
        // one and counts as fresh.
        if (std::find(ids.begin(), ids.end(), e) != ids.end() &&
            world.GetEntityGen(e) == 1)
            old.push_back(e);
        else
            fresh.push_back(e);
    }
    EXPECT_EQ(Sorted(old), Sorted(expected));
    EXPECT_EQ(static_cast<int>(fresh.size()), c.ExpectedNewMembers);
}

// In the RemoveCurrent row A is the sole component, so each removal also ends the entity. All four
// are still visited, because each one loses A during its own turn.
INSTANTIATE_TEST_SUITE_P(
    Ecs, DeferredChanges,
    ::testing::Values(
        DeferredCase{"RemoveCurrent",
                     [](Ecs::World& w, int e, const std::vector<int>&) { w.Del<A>(e); },
                     {0, 1, 2, 3}, {}, 0},
        DeferredCase{"RemoveLaterEntityIsSkipped",
                     [](Ecs::World& w, int e, const std::vector<int>& ids) {
                         if (e == ids[0]) {
                             w.Get<B>(ids[2]); // keeps the entity alive without A
                             w.Del<A>(ids[2]);
                         }
                     },
                     {0, 1, 3}, {0, 1, 3}, 0},
        DeferredCase{"DestroyLaterEntityIsSkipped",
                     [](Ecs::World& w, int e, const std::vector<int>& ids) {
                         // Happens on the first visit, before the loop reaches index 2, so the
                         // destroyed entity must drop out of the visits as well as the members.
                         if (e == ids[0]) w.DelEntity(ids[2]);
                     },
                     {0, 1, 3}, {0, 1, 3}, 0},
        DeferredCase{"AddNewEntityNotVisitedButMember",
                     [](Ecs::World& w, int e, const std::vector<int>& ids) {
                         // Done on the second visit, with two entities still to come. The loop
                         // must not run on into the new one, which then counts as the single fresh
                         // member.
                         if (e == ids[1]) w.Get<A>(w.NewEntity());
                     },
                     {0, 1, 2, 3}, {0, 1, 2, 3}, 1},
        DeferredCase{"RemoveThenAddBackSameFrame",
                     [](Ecs::World& w, int e, const std::vector<int>& ids) {
                         // The removal and the addition are both pending when the loop ends.
                         // Together they must leave the entity in the filter exactly once.
                         if (e == ids[3]) {
                             w.Get<B>(e); // keep the entity alive
                             w.Del<A>(e);
                             w.Get<A>(e);
                         }
                     },
                     {0, 1, 2, 3}, {0, 1, 2, 3}, 0},
        DeferredCase{"DestroyAndReuseSlot",
                     [](Ecs::World& w, int e, const std::vector<int>& ids) {
                         // The entity being visited is replaced in its own slot. Index 0 therefore
                         // appears in the visits but not among the old members, and the newcomer
                         // is told apart by its generation.
                         if (e == ids[0]) {
                             w.DelEntity(e);
                             w.Get<A>(w.NewEntity()); // takes slot ids[0] with a new generation
                         }
                     },
                     {0, 1, 2, 3}, {1, 2, 3}, 1}),
    [](const ::testing::TestParamInfo<DeferredCase>& info) { return std::string(info.param.Name); });

TEST(Filter, NestedAndRepeatedIterationsDeferUntilOutermostEnds) {
    Ecs::World world;
    auto& f = world.Filter<Ecs::Inc<A>>();
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(world.NewEntity());
        world.Get<A>(ids.back());
        // Keeps the entity alive once A is removed, so the test is about membership and not about
        // destroyed entities.
        world.Get<B>(ids.back());
    }
    int inner = 0;
    for (int outer : f) {
        for (int e : f) {
            ++inner;
            // Each entity loses A in the inner loop run by its own outer turn. The inner loops
            // therefore see 3, then 2, then 1 entities, while the outer loop still gets to all
            // three.
            if (e == outer) world.Del<A>(e);
        }
        EXPECT_EQ(f.Count(), 3) << "inner loop ended but outer still iterates";
    }
    EXPECT_EQ(inner, 3 + 2 + 1) << "members that stopped matching are skipped by every iteration";
    EXPECT_EQ(f.Count(), 0);
}

TEST(Filter, BreakingOutOfLoopReleasesTheLock) {
    Ecs::World world;
    auto& f = world.Filter<Ecs::Inc<A>>();
    for (int i = 0; i < 3; ++i) world.Get<A>(world.NewEntity());
    for (int e : f) {
        world.Del<A>(e);
        // Leaving early must end the iteration too. Otherwise the removal would stay pending and
        // the count below would still be 3.
        break;
    }
    EXPECT_EQ(f.Count(), 2);
    world.Get<A>(world.NewEntity());
    EXPECT_EQ(f.Count(), 3) << "changes after the loop apply at once";
}

TEST(Filter, ChangesToOtherFiltersDuringIterationApplyAtOnce) {
    Ecs::World world;
    auto& fa = world.Filter<Ecs::Inc<A>>();
    auto& fb = world.Filter<Ecs::Inc<B>>();
    for (int i = 0; i < 3; ++i) world.Get<A>(world.NewEntity());
    for (int e : fa) {
        // Only fa is being iterated, so fb is free to change and must hold the entity by the next
        // line.
        world.Get<B>(e);
        EXPECT_TRUE(fb.Contains(e));
    }
    EXPECT_EQ(fb.Count(), 3);
}

TEST(Filter, IterationOrderIsInsertionOrder) {
    Ecs::World world;
    auto& f = world.Filter<Ecs::Inc<A>>();
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) {
        ids.push_back(world.NewEntity());
        world.Get<A>(ids.back());
    }
    // Compared without Sorted on purpose, since the order is what is tested.
    EXPECT_EQ(Members(f), ids);
}

} // namespace
