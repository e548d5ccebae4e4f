/*
 * Passes one registry through the registration function of each engine and game module, so that
 * content loaded later can name their types. The runtime calls it from its constructor, before
 * Boot opens the content database on the same registry.
 */
#include "app/lib/Registration.h"

#include "camera/Registration.h"
#include "core/Registration.h"
#include "currency/Registration.h"
#include "data/Registration.h"
#include "feedback/Registration.h"
#include "game/bonuses/Registration.h"
#include "game/enemy/Registration.h"
#include "game/interaction/Registration.h"
#include "game/hud/Registration.h"
#include "game/level/Registration.h"
#include "game/player/Registration.h"
#include "game/provider/Registration.h"
#include "game/shooting/Registration.h"
#include "game/upgradeshop/Registration.h"
#include "game/tutorial/Registration.h"
#include "input/Registration.h"
#include "levels/Registration.h"
#include "levelspawner/Registration.h"
#include "physicsbridge/Registration.h"
#include "platform/anim/Registration.h"
#include "platform/audio/Registration.h"
#include "platform/camera/Registration.h"
#include "platform/nav/Registration.h"
#include "platform/physics/Registration.h"
#include "platform/render/Registration.h"
#include "platform/tween/Registration.h"
#include "platform/ui/Registration.h"
#include "ui/Registration.h"
#include "utils/Registration.h"
#include "view/Registration.h"

namespace App {

// A type added to a module already called here belongs in that module's own function; a new module
// needs its include above and a call in this list. The registry is filled in place and nothing is
// returned, so a module left out shows no sign here.
void RegisterAllTypes(Engine::ComponentRegistry& registry) {
    Modules::Root::RegisterCoreTypes(registry);
    Modules::RP::Data::RegisterDataTypes(registry);
    // Three modules have similar names: this call covers the level types, RegisterLevelSceneTypes
    // those in the Level namespace, and RegisterLevelSpawnerTypes near the end those of the
    // spawner. This one and the last share a namespace but are separate functions, and both are
    // needed.
    Modules::LevelSpawner::RegisterLevelTypes(registry);
    Modules::Currency::RegisterCurrencyTypes(registry);
    Modules::RP::RegisterFeedbackTypes(registry);
    Modules::Utils::RegisterUtilsTypes(registry);
    Engine::RegisterAudioTypes(registry);
    Modules::RP::RegisterProviderTypes(registry);
    Modules::ViewHub::RegisterViewTypes(registry);
    Modules::RP::Level::RegisterLevelSceneTypes(registry);
    Modules::RP::Player::RegisterPlayerTypes(registry);
    Modules::RP::Shooting::RegisterShootingTypes(registry);
    Modules::RP::PlayerUpgrade::RegisterBonusTypes(registry);
    Modules::RP::Enemy::RegisterEnemyTypes(registry);
    Modules::RP::InteractionObject::RegisterInteractionTypes(registry);
    Modules::RP::Tutorial::RegisterTutorialTypes(registry);
    Modules::UPhysics::RegisterUPhysicsTypes(registry);
    Modules::UserInput::RegisterUserInputTypes(registry);
    Engine::RegisterTweenTypes(registry);
    Engine::RegisterAnimTypes(registry);
    Engine::RegisterCameraTypes(registry);
    Modules::CameraUtils::RegisterCameraUtilsTypes(registry);
    Engine::RegisterPhysicsTypes(registry);
    Engine::RegisterNavTypes(registry);
    Engine::RegisterUiTypes(registry);
    UICoreECS::RegisterScreenTypes(registry);
    Modules::RP::PlayerUpgrade::UI::RegisterUpgradeShopTypes(registry);
    Modules::RP::UI::RegisterHudTypes(registry);
    Modules::LevelSpawner::RegisterLevelSpawnerTypes(registry);
    Engine::RegisterRenderTypes(registry);
}

} // namespace App
