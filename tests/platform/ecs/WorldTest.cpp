/*
 * Tests the ECS world: how entities are created, destroyed and recycled, and how components are
 * stored and reset. An entity is a slot number plus a generation, so a packed reference to a
 * destroyed entity stays dead even after its slot is used again. An entity ends with its last
 * component, and the tests often add a second one just to keep it alive. Tracked logs each call of
 * its reset hook, which shows when the hook runs and on what value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ecs/World.h"

namespace {

struct Position {
    float X, Y;
};
struct Health {
    int Value;
};
struct Tag {};

// Records every reset so tests can see when the hook ran and on what value.
struct Tracked {
    int Value;
    // The log is static and so outlives any one world. A test has to clear it before relying on
    // its contents.
    static std::vector<int>& Log() {
        static std::vector<int> log;
        return log;
    }
    // Logs the old value before overwriting it. The mark is -1 and not 0, so a slot that has been
    // through the hook can be told from one that was merely zeroed.
    static void AutoReset(Tracked& c) {
        Log().push_back(c.Value);
        c.Value = -1;
    }
};

TEST(World, NewEntitiesStartAtGenerationOneAndNullIsNeverAlive) {
    Ecs::World world;
    const int e = world.NewEntity();
    world.Get<Tag>(e);
    EXPECT_EQ(world.GetEntityGen(e), 1);
    EXPECT_TRUE(world.PackEntity(e).IsAlive(world));
    // Real entities start at generation 1, so generation 0 can't match a living one, whatever the
    // slot.
    EXPECT_FALSE((Ecs::PackedEntity{0, 0}).IsAlive(world)) << "{0,0} must be the null entity even when slot 0 lives";
    int out = -5;
    EXPECT_FALSE((Ecs::PackedEntity{}).Unpack(world, out));
    // A failed Unpack must leave the output as it was; -5 is there to reveal a write.
    EXPECT_EQ(out, -5);
}

TEST(World, ReferenceToDestroyedEntityStaysDeadAfterSlotReuse) {
    Ecs::World world;
    const int a = world.NewEntity();
    world.Get<Health>(a).Value = 3;
    const Ecs::PackedEntity old = world.PackEntity(a);
    world.DelEntity(a);
    EXPECT_FALSE(old.IsAlive(world));

    // Reuse the slot many times; the old reference must never come back to life.
    for (int i = 0; i < 1000; ++i) {
        const int b = world.NewEntity();
        // Without reuse of the same slot the loop would prove nothing, so the test stops here if
        // that fails.
        ASSERT_EQ(b, a) << "recycled slot expected";
        world.Get<Health>(b);
        // The old reference holds generation 1, while the slot is already at 2 in its next life.
        // Comparing slots alone would wrongly report it alive.
        EXPECT_FALSE(old.IsAlive(world));
        const Ecs::PackedEntity fresh = world.PackEntity(b);
        int out = -1;
        EXPECT_TRUE(fresh.Unpack(world, out));
        EXPECT_EQ(out, b);
        world.DelEntity(b);
        EXPECT_FALSE(fresh.IsAlive(world));
    }
}

TEST(World, GetAddsZeroedComponentEvenInRecycledSlot) {
    Ecs::World world;
    const int a = world.NewEntity();
    world.Get<Position>(a) = {4, 5};
    world.Get<Health>(a).Value = 9;
    // Gives up the storage that held {4, 5}, while Health keeps a alive. b is therefore a
    // different entity whose Position may land in used storage and must still read as zero.
    world.Del<Position>(a);
    const int b = world.NewEntity();
    Position& p = world.Get<Position>(b);
    EXPECT_EQ(p.X, 0.0f);
    EXPECT_EQ(p.Y, 0.0f);
    EXPECT_TRUE(world.Has<Position>(b));
    EXPECT_FALSE(world.Has<Position>(a));
    // Unlike Get, TryGet doesn't add a missing component but returns null.
    EXPECT_EQ(world.TryGet<Position>(a), nullptr);
    ASSERT_NE(world.TryGet<Health>(a), nullptr);
    EXPECT_EQ(world.TryGet<Health>(a)->Value, 9);
}

TEST(World, SwapRemoveKeepsOtherEntitiesData) {
    Ecs::World world;
    std::vector<int> es;
    for (int i = 0; i < 10; ++i) {
        es.push_back(world.NewEntity());
        world.Get<Health>(es.back()).Value = i;
    }
    // Takes one component from the front and one from the middle. If the pool closes such gaps by
    // moving other components, looking up by entity must still find the right value.
    world.Del<Health>(es[0]);
    world.Del<Health>(es[4]);
    for (int i = 0; i < 10; ++i) {
        // These two lost their only component and ceased to exist with it, so they must not be
        // read.
        if (i == 0 || i == 4) continue;
        EXPECT_EQ(world.Get<Health>(es[i]).Value, i);
    }
}

TEST(World, EntityCeasesToExistWithItsLastComponent) {
    Ecs::World world;
    const int e = world.NewEntity();
    world.Get<Position>(e);
    world.Get<Tag>(e);
    world.Del<Position>(e);
    EXPECT_TRUE(world.IsAlive(e));
    EXPECT_EQ(world.GetComponentsCount(e), 1);
    world.Del<Tag>(e);
    EXPECT_FALSE(world.IsAlive(e));
    EXPECT_EQ(world.GetEntitiesCount(), 0);
    world.Del<Tag>(e); // removing what is gone is harmless
}

TEST(World, AutoResetRunsOnFreshSlotRemovalEntityAndWorldDestruction) {
    // Needed because the log is shared by the whole process, for instance when the tests are
    // repeated in one run.
    Tracked::Log().clear();
    {
        // The inner block ends the world's life before the final check, so the last log entry can
        // come from its destruction.
        Ecs::World world;
        const int a = world.NewEntity();
        Tracked& t = world.Get<Tracked>(a);
        // Fresh slot: reset ran on the zeroed value and left its mark.
        EXPECT_EQ(Tracked::Log(), std::vector<int>({0}));
        EXPECT_EQ(t.Value, -1);
        t.Value = 7;
        world.Del<Tracked>(a); // removal
        EXPECT_EQ(Tracked::Log(), std::vector<int>({0, 7}));

        const int b = world.NewEntity();
        // Reuse doesn't run the hook again: the slot still holds the -1 left by the removal, and
        // no -1 turns up in the log.
        EXPECT_EQ(world.Get<Tracked>(b).Value, -1) << "reused slot keeps the reset value";
        world.Get<Tracked>(b).Value = 8;
        // A second component makes the entity's destruction deal with more than one pool.
        world.Get<Tag>(b);
        world.DelEntity(b); // entity destruction
        EXPECT_EQ(Tracked::Log(), std::vector<int>({0, 7, 8}));

        const int c = world.NewEntity();
        world.Get<Tracked>(c).Value = 9;
    } // world destruction
    EXPECT_EQ(Tracked::Log(), std::vector<int>({0, 7, 8, 9}));
}

TEST(World, DelAllRemovesFromEveryEntityAndKillsLoneSignals) {
    Ecs::World world;
    const int keeper = world.NewEntity();
    world.Get<Health>(keeper);
    world.Get<Tag>(keeper);
    const int lone = world.NewEntity();
    world.Get<Tag>(lone);
    // keeper also has Health and survives; lone had nothing but Tag and goes with it.
    world.GetPool<Tag>().DelAll();
    EXPECT_TRUE(world.IsAlive(keeper));
    EXPECT_FALSE(world.Has<Tag>(keeper));
    EXPECT_FALSE(world.IsAlive(lone));
    EXPECT_EQ(world.GetPool<Tag>().Count(), 0);
}

TEST(World, DestroyingEntityWithoutComponentsRecyclesIt) {
    Ecs::World world;
    const int e = world.NewEntity();
    // The entity never had a component, so it can't end by losing its last one. Destroying it must
    // still free the slot and raise the generation.
    world.DelEntity(e);
    EXPECT_FALSE(world.IsAlive(e));
    EXPECT_EQ(world.NewEntity(), e);
    EXPECT_EQ(world.GetEntityGen(e), 2);
}

TEST(World, TypeNamesAreReadable) {
    Ecs::World world;
    // Looks for a part of the name, since the full one may carry a namespace.
    EXPECT_NE(world.GetPool<Position>().TypeNameValue().find("Position"), std::string::npos);
}

} // namespace
