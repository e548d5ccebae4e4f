/*
 * Assembles the game's frame: it fills one group with systems in a fixed order, injects the
 * configuration and a shared PlayerUpgrades, and registers one-frame signals for deletion in a
 * second group. Systems talk to each other mainly through components, so a row's place decides
 * whether it sees a signal in the frame it was raised. When the app container is absent, the whole
 * setup is skipped and a scene load is requested instead.
 */
#include "game/provider/RampartProvider.h"

#include "analytics/VelmoraAnalyticsEventDispatcher.h"
#include "core/app/SceneLoading.h"
#include "core/container/MonoContainer.h"
#include "game/bonuses/AddMoneyProcessing.h"
#include "game/bonuses/AddMoreHPProcessing.h"
#include "game/bonuses/CritAndHeadshotProcessing.h"
#include "game/bonuses/ExplosionShotProcessing.h"
#include "game/bonuses/FrostShotProcessing.h"
#include "game/bonuses/HealProcessing.h"
#include "game/bonuses/LifeDrainProcessing.h"
#include "game/bonuses/NewUpgradeProcessing.h"
#include "game/bonuses/PlayerUpgradesInit.h"
#include "game/bonuses/PlayerUpgradesReset.h"
#include "game/bonuses/RicochetProcessing.h"
#include "game/bonuses/TripleShotProcessing.h"
#include "game/common/Components.h"
#include "game/enemy/Components.h"
#include "game/enemy/EnemyAttackedProcessing.h"
#include "game/enemy/EnemyCanAttackTracker.h"
#include "game/enemy/EnemyClimbProcessing.h"
#include "game/enemy/EnemyDestroyer.h"
#include "game/enemy/EnemyHittedProcessing.h"
#include "game/enemy/EnemyMoveProcessing.h"
#include "game/enemy/EnemyTargetFinder.h"
#include "game/enemy/LadderEnemyMoveProcessing.h"
#include "game/enemy/SpawnEnemyProcessing.h"
#include "game/enemy/SpeedChangerProcessing.h"
#include "game/enemy/WallClimbStartProcessing.h"
#include "game/interaction/BarrelFallProcessing.h"
#include "game/interaction/BuyBarrelProcessing.h"
#include "game/interaction/LadderDisappearProcessing.h"
#include "game/interaction/LadderEnemyInteractedTracker.h"
#include "game/interaction/LadderKillOnFallProcessing.h"
#include "game/interaction/ShowBarrelShopUISystem.h"
#include "game/interaction/ShowLadderDangerUIProcessing.h"
#include "game/hud/UpdateLevelProgressUISystem.h"
#include "game/level/CameraInit.h"
#include "game/level/DestroyAfterTimeProcessing.h"
#include "game/level/GameInit.h"
#include "game/level/InteractionComponents.h"
#include "game/level/OnGamePlayStateEnter.h"
#include "game/level/OnNextLevelEnter.h"
#include "game/level/OnRestartRoundEnter.h"
#include "game/level/OnRoundCompletedEnter.h"
#include "game/level/OnRoundFailedEnter.h"
#include "game/level/RoundCompletedTracker.h"
#include "game/level/RoundFailedTracker.h"
#include "game/level/SmartCameraFollowProcssing.h"
#include "game/level/TweenCleanup.h"
#include "game/level/WallAtLevelInit.h"
#include "game/player/PlayerDestroyer.h"
#include "game/player/PlayerHPInit.h"
#include "game/player/PlayerHittedProcessing.h"
#include "game/player/PlayerMoveProcessing.h"
#include "game/player/PlayerReloadProcessing.h"
#include "game/player/PlayerTryToShoot.h"
#include "game/shooting/BulletDestroyer.h"
#include "game/shooting/BulletFlyProcessing.h"
#include "game/shooting/BulletHittedProcessing.h"
#include "game/shooting/BulletLandedTracker.h"
#include "game/shooting/BulletSpawner.h"
#include "game/shooting/Components.h"
#include "game/shooting/PlayParticleEffector.h"
#include "game/tutorial/HideOnTutorialEndProcessing.h"
#include "game/upgrades/Components.h"
#include "game/upgradeshop/UpdateShopsAvailableSystem.h"
#include "game/upgradeshop/UpgradeBoughtProcessing.h"
#include "game/upgradeshop/UpgradesShopInit.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "input/JoysitckPanelDrawer.h"
#include "input/JoystickSystem.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "states/Components.h"
#include "states/StateCleanupSystem.h"
#include "utils/TimedDestructorSystem.h"
#include "utils/WaitTimerSystem.h"

namespace Modules::RP {

// The caller owns the returned group and gets a valid pointer on both paths, while endFrame stays
// the caller's and is only added to.
std::unique_ptr<Ecs::Systems> RampartProvider::GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                                          Ecs::Systems&) {
    auto game = std::make_unique<Ecs::Systems>(world, "GWGame");

    // This test comes before any Add, Inject or DelHere, so the early return leaves endFrame
    // untouched and hands back a group without systems.
    if (!Modules::Root::ContainerComponentModel::AppContainer::Instance()) {
        Engine::Log::Warning(std::string("<color=darkblue>Groundwork:</color> App container not initialized, "
                                         "resolved via init scene load\nLOOK AT: ") +
                             HelpArticle);
        Engine::Handheld::Vibrate();
        // Scene 0 is the init scene named in the warning; loading it is how the container gets set
        // up.
        Modules::App::LoadBuildScene(0);
        return game;
    }

    // This is only logged: the schedule is still built, and row 47 receives the unset value.
    if (!_particlesTemplates) Engine::Log::Error("RampartProvider: _particlesTemplates is not set");

    // The schedule: every system at its fixed place (features add theirs at their rows).
    game->Add<GameInit>();                                // 1
    // Rows run in the order they are added. The trailing number records the place, so inserting a
    // row means renumbering those below it.
    game->Add<Modules::TweenCleanup>();                   // 2
    // Rows 3 and 4 run before hits and deaths are handled at rows 49 and 54, so a Player removed
    // there is found gone here in the next frame at the earliest.
    game->Add<RoundFailedTracker>();                      // 3
    game->Add<RoundCompletedTracker>();                   // 4
    game->Add<DestroyAfterTimeProcessing>();              // 5
    game->Add<InteractionObject::Systems::ShowBarrelShopUISystem>(); // 6
    game->Add<CameraInit>();                              // 7
    game->Add<PlayerUpgrade::PlayerUpgradesReset>();      // 8
    game->Add<PlayerUpgrade::PlayerUpgradesInit>();       // 9
    // This row precedes the archer's movement at row 21, so the archer's transform does not yet
    // hold this frame's step.
    game->Add<SmartCameraFollowProcssing>();              // 10
    // Rows 11 and 12 share one _joystickConfig. Both come before row 21, so JoystickData.Input
    // written here moves the archer in the same frame.
    game->Add<Modules::Joystick::JoystickSystem>(_joystickConfig); // 11
    game->Add<Modules::Joystick::UI::JoysitckPanelDrawer>(_joystickConfig); // 12
    game->Add<PlayerUpgrade::UI::Systems::UpgradesShopInit>(); // 13
    game->Add<PlayerUpgrade::Systems::UpgradeBoughtProcessing>(); // 14
    game->Add<PlayerUpgrade::NewUpgradeProcessing>();     // 15
    game->Add<WallAtLevelInit>();                         // 16
    game->Add<PlayerUpgrade::AddMoreHPProcessing>();      // 17
    game->Add<PlayerUpgrade::HealProcessing>();           // 18
    game->Add<PlayerUpgrade::AddMoneyProcessing>();       // 19
    // In a level-spawned frame this row has the last word over the rows above: it sets the bar's
    // maximum again and applies the saved health, if there is one.
    game->Add<Player::Systems::PlayerHPInit>();           // 20
    // This must stay ahead of row 22, which reads the target stored here. In the opposite order
    // the archer would fire at the target chosen one frame earlier, and from where it stood before
    // moving.
    game->Add<Player::Systems::PlayerMoveProcessing>();   // 21
    // ShotSignal lasts only until endFrame deletes it, so its readers belong below this row.
    game->Add<Player::Systems::PlayerTryToShoot>();       // 22
    // Running after the shot, this takes the current frame off a fresh reload: 0.5 seconds with a
    // 0.02 second frame leaves 0.48. Even a reload shorter than one frame allows no more than one
    // shot per frame, since row 22 has already run.
    game->Add<Player::Systems::PlayerReloadProcessing>(); // 23
    game->Add<PlayerUpgrade::TripleShotProcessing>();     // 24
    game->Add<InteractionObject::Systems::LadderDisappearProcessing>(); // 25
    game->Add<InteractionObject::Systems::LadderEnemyInteractedTracker>(); // 26
    game->Add<InteractionObject::Systems::LadderKillOnFallProcessing>(); // 27
    game->Add<InteractionObject::Systems::BarrelFallProcessing>(); // 28
    game->Add<Enemy::Systems::WallClimbStartProcessing>(); // 29
    game->Add<Enemy::Systems::SpawnEnemyProcessing>();    // 30
    game->Add<Enemy::Systems::LadderEnemyMoveProcessing>(); // 31
    game->Add<Enemy::Systems::EnemyAttackedProcessing>(); // 32
    game->Add<Enemy::Systems::EnemyTargetFinder>();       // 33
    game->Add<Enemy::Systems::EnemyMoveProcessing>();     // 34
    game->Add<Enemy::Systems::EnemyClimbProcessing>();    // 35
    // The 0.15f is passed in here and does not come from _config, so a change to the game
    // configuration leaves it as it is.
    game->Add<Enemy::Systems::EnemyCanAttackTracker>(0.15f); // 36
    game->Add<Enemy::Systems::SpeedChangerProcessing>();  // 37
    // Row 38 comes after row 22, so shots raised in this frame still exist when it runs.
    game->Add<Shooting::Systems::BulletSpawner>();        // 38
    game->Add<Shooting::Systems::BulletFlyProcessing>();  // 39
    game->Add<Shooting::Systems::BulletHittedProcessing>(); // 40
    game->Add<Shooting::Systems::BulletLandedTracker>();  // 41
    game->Add<PlayerUpgrade::RicochetProcessing>();       // 42
    game->Add<PlayerUpgrade::CritAndHeadshotProcessing>(); // 43
    game->Add<PlayerUpgrade::LifeDrainProcessing>();      // 44
    game->Add<PlayerUpgrade::ExplosionShotProcessing>();  // 45
    game->Add<PlayerUpgrade::FrostShotProcessing>();      // 46
    game->Add<Shooting::Systems::PlayParticleEffector>(_particlesTemplates); // 47
    game->Add<Enemy::Systems::EnemyHittedProcessing>();   // 48
    // An EnemyHittedSignal must be raised above this row, because one raised below it would be
    // deleted by endFrame before being applied. This row must also stay above row 54: otherwise
    // the DestroySignal raised here would be deleted unseen, and the archer would keep Player with
    // its health at or below 0.
    game->Add<Player::Systems::PlayerHittedProcessing>(); // 49
    game->Add<UI::Systems::UpdateLevelProgressUISystem>(); // 50
    game->Add<InteractionObject::Systems::ShowLadderDangerUIProcessing>(); // 51
    game->Add<InteractionObject::Systems::BuyBarrelProcessing>(); // 52
    // On the frame of a death the archer still has both Player and DestroySignal at this row, as
    // row 54 has not yet removed Player.
    game->Add<VelmoraAnalyticsEventDispatcher>();         // 53
    // From here on a dead archer has no Player component, so a later row that needs its health or
    // target has to move above this one.
    game->Add<Player::Systems::PlayerDestroyer>();        // 54
    game->Add<Enemy::Systems::EnemyDestroyer>();          // 55
    game->Add<Shooting::Systems::BulletDestroyer>();      // 56
    game->Add<Tutorial::Systems::HideOnTutorialEndProcessing>(); // 57
    // Rows 21 to 23 have already tested GamePlayState by now, so a state changed from here on
    // affects movement, shooting and reloading only in the next frame.
    game->Add<Modules::EventGroup::StateCleanupSystem>(); // 58
    game->Add<EventHandlers::OnRestartRoundEnter>();      // 59
    game->Add<EventHandlers::OnNextLevelEnter>();         // 60
    game->Add<EventHandlers::OnGamePlayStateEnter>();     // 61
    game->Add<EventHandlers::OnRoundCompletedEnter>();    // 62
    game->Add<EventHandlers::OnRoundFailedEnter>();       // 63
    game->Add<UI::Systems::UpdateShopsAvailableSystem>(); // 64
    game->Add<Modules::Utils::TimedDestructorSystem>();   // 65
    game->Add<Modules::Utils::WaitTimerSystem>();         // 66

    // The type is spelled out because the systems ask for Data::GameConfig, as PlayerHPInit does
    // with Ecs::Shared.
    if (_config) game->Inject<Data::GameConfig>(*_config);
    else Engine::Log::Error("RampartProvider: _config is not set");
    // One new PlayerUpgrades is made per call and shared by the systems that ask for it, so a
    // level raised by one of them is seen by the others, and a rebuilt schedule starts with a new
    // object.
    game->Inject(std::make_shared<Data::PlayerUpgrades>());

    using namespace Modules::RP::Components;
    using namespace Modules::RP::PlayerUpgrade::Components;
    using namespace Modules::RP::InteractionObject::Components;
    using namespace Modules::RP::Shooting::Components;
    // The types below live for one frame: a signal is visible to the rows after the one that
    // raised it, then goes when endFrame runs. A new signal of this kind needs its own line here,
    // unless its reader deletes it.
    endFrame.DelHere<Modules::EventGroup::StateEnter>();
    // PlayerDestroyer does not remove this signal itself; it relies on this deletion.
    endFrame.DelHere<DestroySignal>();
    endFrame.DelHere<Shooting::Components::ShotSignal>();
    endFrame.DelHere<PlayerInteractedSignal>();
    endFrame.DelHere<NewUpgradeSignal>();
    endFrame.DelHere<HittedSignal>();
    endFrame.DelHere<Enemy::Components::AttackedSignal>();
    // Left in place, one blow would be applied again each frame: 10 Damage against 30 health would
    // kill the archer in three frames.
    endFrame.DelHere<Enemy::Components::EnemyHittedSignal>();
    endFrame.DelHere<GameplayDebug::DebugWinSignal>();
    endFrame.DelHere<AddMoreHPSignal>();
    endFrame.DelHere<HealSignal>();
    endFrame.DelHere<WallTouchedSignal>();
    endFrame.DelHere<LadderSpawnedSignal>();
    endFrame.DelHere<UpgradeBoughtSignal>();
    endFrame.DelHere<BuyBarrelSignal>();
    endFrame.DelHere<BulletHittedEnemySignal>();
    endFrame.DelHere<AddMoneySignal>();
    endFrame.DelHere<PlayParticleSignal>();
    endFrame.DelHere<LastEnemyKilled>();
    endFrame.DelHere<BarrelShopShowedSignal>();
    return game;
}

} // namespace Modules::RP
