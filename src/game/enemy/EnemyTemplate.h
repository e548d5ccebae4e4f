#pragma once
// The entity template on every enemy object template: spawning it makes the enemy entity (its
// record, health bar, animations, level membership) and, by type, marks it as a runner
// (SimpleEnemy) or a ladder carrier (EnemyWithLadder); tutorial enemies get neither.
// Limitations: without a game configuration the instance gets only the base binding (logged).
#include <memory>

#include "data/config/EnemyTypes.h"
#include "data/config/GameConfigAsset.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/level/LadderTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "view/ViewElement.h"

namespace Modules::RP::Enemy::EntityTemplate {

class EnemyTemplate : public ViewHub::ViewElement {
public:
    Data::EnemyTypes _type = Data::EnemyTypes::Simple;
    std::shared_ptr<Data::GameConfigAsset> _config;
    Engine::Ref<Engine::Slider> _hpBar;
    Engine::Ref<SceneComponents::EnemyAnimations> _animations;
    Engine::Ref<InteractionObject::LadderTemplate> _ladder; // carried ladder (Ladder type only)

    // The kind of this enemy.
    Data::EnemyTypes GetEnemyType() const { return _type; }

protected:
    // Base spawn, then LevelEntityTag, Enemy and the type's tag.
    void OnSpawn(int entity, Ecs::World& world) override;
};

} // namespace Modules::RP::Enemy::EntityTemplate
