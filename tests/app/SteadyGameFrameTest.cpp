// Once warm, a frame of real play touches no heap: enemies crowd the wall and climb, arrows fly, hit
// and go back to their pool, hit effects play and return, contacts begin and end. The level is the
// shipped first level with a bigger crowd and an archer who neither dies nor kills, so the play stays
// steady; the game runs the same way every time (fixed steps, seeded), so the count is exact.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/lib/GameHarness.h"
#include "app/lib/StateDump.h"
#include "game/enemy/Components.h"
#include "game/shooting/Components.h"
#include "game/upgrades/Components.h"
#include "platform/content/TempContentRoot.h"
#include "platform/ecs/World.h"
#include "platform/services/Log.h"
#include "support/AllocationCounting.h"
#include "view/SceneView.h"

namespace {

namespace S = Modules::RP::Shooting::Components;
namespace E = Modules::RP::Enemy::Components;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Shoots a volley of `count` arrows from above the wall at `enemies` taken in turn.
void Volley(Ecs::World& world, Ecs::EntityFilter& enemies, int count, int& turn) {
    const int living = enemies.Count();
    if (living == 0) return;
    int index = 0;
    for (int enemy : enemies) {
        if ((index++ + turn) % living >= count) continue;
        auto& view = world.Get<Modules::ViewHub::SceneView>(enemy);
        auto& shot = world.Add<S::ShotSignal>(world.NewEntity());
        shot.ShootPoint = {0.0f, 9.0f, 0.2f};
        shot.Target = view.Transform;
        shot.TargetPosition = view.Transform->GetPosition();
        shot.TargetEntity = world.PackEntity(enemy);
    }
    turn += count;
}

// Plays the crowded level with `bonuses` taken once each, as a choice on the bonus screen would, and
// counts heap allocations once warm.
void PlayCrowdedLevel(const std::vector<Modules::RP::Data::PlayerUpgradeType>& bonuses) {
    TempContentRoot root;
    std::filesystem::copy(std::string(RAMPART_SOURCE_DIR) + "/content", root.Root(),
                          std::filesystem::copy_options::recursive);
    std::string config = ReadFile(root.Root() / "config/game.json");
    ReplaceOnce(config, R"("PlayerDamage": 25)", R"("PlayerDamage": 0.001)");
    ReplaceOnce(config, R"("PlayerHP": 100)", R"("PlayerHP": 1000000000)");
    root.Write("config/game.json", config);
    const std::string level = ReadFile(root.Root() / "templates/levels/level_1.json");
    root.Write("templates/levels/level_1.json",
               std::regex_replace(level, std::regex(R"re("Waves": \[[^\]]*\])re"),
                                  R"("Waves": [{"EnemyTemplateRef": "templates/enemies/enemy_ladder", "SpawnCount": 4},
                                    {"EnemyTemplateRef": "templates/enemies/enemy_simple", "SpawnCount": 36}])"));

    App::GameHarness game(root.Root().string());
    Engine::Log::ScopedCapture log;
    ASSERT_TRUE(game.Boot());
    game.GetRuntime().GetStore().SetInt("rk_rp_tutorial_level1", 1); // tutorial played: only the waves
    ASSERT_TRUE(game.TapIntoPlay());
    game.Advance(30.0); // every wave out, the crowd at and on the wall
    Ecs::World* world = App::FindGameWorld(game.GetRuntime());
    ASSERT_NE(world, nullptr);
    for (Modules::RP::Data::PlayerUpgradeType bonus : bonuses)
        world->Add<Modules::RP::PlayerUpgrade::Components::NewUpgradeSignal>(world->NewEntity()).Upgrade = bonus;

    // The same round of play again and again: a volley every 20 frames on top of the archer's own
    // shots. The first rounds fill the pools (the effect pools grow to the most effects alive at once);
    // the last ones are counted.
    int turn = 0;
    Ecs::EntityFilter& enemies = world->Filter<Ecs::Inc<E::Enemy, Modules::ViewHub::SceneView>>();
    const auto round = [&] {
        for (int frame = 0; frame < 120; ++frame) {
            if (frame % 20 == 0) Volley(*world, enemies, 8, turn);
            game.GetRuntime().Frame();
        }
    };
    const auto health = [&] {
        double sum = 0.0;
        for (int enemy : enemies) sum += world->Get<E::Enemy>(enemy).CurrentHP;
        return sum;
    };
    for (int i = 0; i < 20; ++i) round();
    const double healthBefore = health();
    long made = 0;
    {
        TestAllocations::Scope count;
        for (int i = 0; i < 5; ++i) round();
        made = count.Stop();
    }
    EXPECT_EQ(made, 0) << "heap allocations in 600 steady frames of play";
    EXPECT_EQ(world->GetPool<E::Enemy>().Count(), 40) << "the crowd stayed";
    EXPECT_GT(world->GetPool<E::OnWallTag>().Count(), 0) << "enemies reached the wall top";
    EXPECT_LT(health(), healthBefore) << "arrows hit enemies while counted";
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(SteadyGameFrame, CrowdedPlayAllocatesNothingOnceWarm) {
    PlayCrowdedLevel({});
}

TEST(SteadyGameFrame, CrowdedPlayWithTheShotAndHitBonusesAllocatesNothingOnceWarm) {
    // Headshots are left out: they would kill the crowd. Critical hits too: the crit text's tween
    // sequence still allocates its steps at every pop.
    using T = Modules::RP::Data::PlayerUpgradeType;
    PlayCrowdedLevel({T::TripleShoot, T::Ricochet, T::ExplosionShoot, T::Frost, T::LifeDrain});
}

} // namespace
