// The archer as the game's content authors it: the archer template, its animator controller and the
// joystick configuration load cleanly with every registered type, and a spawned archer is a complete
// Player that an enemy's touch kills.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/lib/Registration.h"
#include "data/config/GameConfigAsset.h"
#include "game/common/Components.h"
#include "game/player/Components.h"
#include "game/player/DieOnEnemyTrigger.h"
#include "game/player/PlayerAnimations.h"
#include "game/provider/RampartProvider.h"
#include "input/JoystickConfig.h"
#include "platform/content/ContentDatabase.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "view/EntityRef.h"
#include "view/ViewTemplate.h"

namespace {

using Modules::RP::Player::Components::Player;

// Points into the source tree through a macro set by the build, so the tests read the real content
// and fail when that content breaks.
const std::filesystem::path ContentRoot = std::filesystem::path(RAMPART_SOURCE_DIR) / "content";

const Engine::ComponentRegistry& Registry() {
    // Built once, on first use, by the lambda that is called on the spot, and shared by all tests
    // in the process. It is never deleted, so it outlives every content database that refers to
    // it.
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        App::RegisterAllTypes(*reg);
        return reg;
    }();
    return *registry;
}

struct ArcherContent : ::testing::Test {
    ArcherContent() : content(ContentRoot, Registry()) {
        manager.CreateScene("Main", 1);
        content.SetSceneManager(&manager);
    }
    // The manager is declared after the content and is therefore destroyed first, so the pointer
    // is cleared here before it would dangle.
    ~ArcherContent() override { content.SetSceneManager(nullptr); }

    // Loads the archer template and allocates it into the given entity. It returns null when
    // loading fails, so callers must assert on the result before using it.
    Engine::SceneObject* Spawn(int entity) {
        Engine::ContentErrors errors;
        auto loaded = content.LoadTemplate("templates/player/archer", errors);
        // An EXPECT and not an ASSERT, since a fatal assertion can only be used in functions
        // returning void. The explicit null check below does the early exit.
        EXPECT_TRUE(errors.Empty()) << errors.Format();
        if (!loaded) return nullptr;
        Modules::ViewHub::ViewTemplate view(Engine::TemplateRef(loaded, "templates/player/archer"));
        return view.Allocate(entity, world);
    }

    Engine::ContentDatabase content;
    Engine::SceneManager manager;
    Ecs::World world;
};

TEST_F(ArcherContent, SpawnedArcherIsACompletePlayer) {
    const int entity = world.NewEntity();
    Engine::SceneObject* archer = Spawn(entity);
    ASSERT_NE(archer, nullptr);
    ASSERT_TRUE(world.Has<Player>(entity));
    const Player& player = world.Get<Player>(entity);

    Engine::ContentErrors errors;
    // The expected health is read from the game's own configuration, not written as a number, so
    // retuning the health does not break this test.
    const auto config = content.LoadAsset<Modules::RP::Data::GameConfigAsset>("config/game", errors);
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(player.CurrentHP, config->PlayerHP);
    ASSERT_NE(player.HPBar.Get(), nullptr);
    EXPECT_FLOAT_EQ(player.HPBar->GetMaxValue(), config->PlayerHP);
    EXPECT_FLOAT_EQ(player.HPBar->GetValue(), config->PlayerHP);
    EXPECT_FALSE(player.HPBar->GetSceneObject().ActiveSelf()) << "hidden at full health";
    EXPECT_NE(player.HPBar->GetFillRect(), nullptr);

    ASSERT_NE(player.ShootPoint.Get(), nullptr);
    EXPECT_GT(player.ShootPoint->GetPosition().y, 1.0f) << "arrows leave at bow height";
    EXPECT_GT(player.ShootPoint->GetPosition().z, 0.0f) << "in front of the archer (+z)";
    EXPECT_TRUE(player.LookAtEntity.IsNull());

    ASSERT_NE(player.Animations.Get(), nullptr);
    Engine::Animator* animator = player.Animations->_animator.Get();
    ASSERT_NE(animator, nullptr);
    // These fixed names must exist in the animator controller. The checks after the loop go the
    // other way and look up the keys stored in the animation component, so a renamed parameter or
    // a mistyped key is caught on either side.
    for (const char* parameter : {"Run", "Shoot", "Win1", "Win2", "Death"})
        EXPECT_TRUE(animator->HasParameter(parameter)) << parameter;
    EXPECT_TRUE(animator->HasParameter(player.Animations->_runKey));
    EXPECT_TRUE(animator->HasParameter(player.Animations->_shootKey));
    EXPECT_TRUE(animator->HasParameter(player.Animations->_deathKey));
    for (const std::string& key : player.Animations->_winKeys)
        EXPECT_TRUE(animator->HasParameter(key)) << key;

    ASSERT_NE(archer->GetComponent<Modules::ViewHub::EntityRef>(), nullptr);
    // The packed form is compared, not the bare index, because that is what still identifies the
    // entity after indices are reused.
    EXPECT_EQ(archer->GetComponent<Modules::ViewHub::EntityRef>()->Entity, world.PackEntity(entity));
}

TEST_F(ArcherContent, EnemyTouchingTheSpawnedArcherKillsIt) {
    const int entity = world.NewEntity();
    Engine::SceneObject* archer = Spawn(entity);
    ASSERT_NE(archer, nullptr);
    // The trigger must come from the template itself; nothing in this test adds it.
    auto* trigger = archer->GetComponent<Modules::RP::Player::DieOnEnemyTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->GetEntity(), world.PackEntity(entity)) << "initialised by the spawn";
    Engine::SceneObject& enemy = manager.CreateObject("Enemy");
    enemy.SetTag("Enemy");
    // The callback is called directly, so neither a physics step nor overlapping positions are
    // needed, and the tag alone decides.
    trigger->OnTriggerEnter(enemy.AddComponent<Engine::BoxCollider>());
    // Touching only marks the entity with the signal. No system that acts on it runs here, so the
    // mark can still be seen.
    EXPECT_TRUE(world.Has<Modules::RP::Components::DestroySignal>(entity));
}

TEST_F(ArcherContent, GameProviderGetsTheJoystickConfiguration) {
    Engine::ContentErrors errors;
    const auto provider = content.LoadAsset<Modules::RP::RampartProvider>("config/rampart_provider", errors);
    ASSERT_NE(provider, nullptr) << errors.Format();
    // Shows that the reference from one asset to another was resolved while loading; the address
    // then tells which asset it leads to.
    ASSERT_NE(provider->_joystickConfig, nullptr);
    EXPECT_EQ(provider->_joystickConfig->GetAddress(), "config/joystick");
    EXPECT_GE(provider->_joystickConfig->Radius, 1.0f);
}

} // namespace
