/*
 * Binds the names used in authored content to the C++ fields, so the reader can fill the
 * components before the archer is spawned. The strings must match the content, and renaming a C++
 * member does not change them.
 */
#include "game/player/Registration.h"

#include "data/config/ConfigReaders.h"
#include "game/player/DieOnEnemyTrigger.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerTemplate.h"
#include "platform/content/ContentReader.h"

namespace Modules::RP::Player {

void RegisterPlayerTypes(Engine::ComponentRegistry& registry) {
    using SceneComponents::PlayerAnimations;
    // All four references are marked Required, although OnSpawn still tests the configuration and
    // the bar before using them.
    registry.Component<PlayerTemplate>("PlayerTemplate")
        .FieldsOf<ViewHub::ViewElement>()
        .AssetRef<Data::GameConfigAsset>("_config", &PlayerTemplate::_config)
        .Required()
        .ComponentRef<Engine::Slider>("_hpBar", &PlayerTemplate::_hpBar)
        .Required()
        .TransformRef("_shootPoint", &PlayerTemplate::_shootPoint)
        .Required()
        .ComponentRef<PlayerAnimations>("_animations", &PlayerTemplate::_animations)
        .Required();
    // `_entity` comes from the spawn, so nothing is authored.
    registry.Component<DieOnEnemyTrigger>("DieOnEnemyTrigger");
    // None of these fields is marked Required, in keeping with PlayerAnimations, which tests its
    // references and an empty victory list at each call.
    registry.Component<PlayerAnimations>("PlayerAnimations")
        .ComponentRef<Engine::Animator>("_animator", &PlayerAnimations::_animator)
        .ObjectRef("_hpBar", &PlayerAnimations::_hpBar)
        .String("_runKey", &PlayerAnimations::_runKey)
        .String("_shootKey", &PlayerAnimations::_shootKey)
        .Custom<std::vector<std::string>>(
            "_winKeys", &PlayerAnimations::_winKeys, "list of trigger names",
            [](const Engine::ValueReader& value) { return Data::ReadStringList(value); })
        .String("_deathKey", &PlayerAnimations::_deathKey);
}

} // namespace Modules::RP::Player
