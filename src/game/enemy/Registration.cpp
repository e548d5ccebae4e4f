/*
 * Describes the enemy's scene components to the component registry, so that content can create
 * them by name and fill their fields. Every entry pairs a text name used by content with a pointer
 * to the member that receives the value. The enemy type list is built by one helper and shared by
 * the template and the armour pieces, so a type name means the same in both. Two components are
 * registered by name alone, with no fields.
 */
#include "game/enemy/Registration.h"

#include "data/config/ConfigReaders.h"
#include "game/enemy/ClimbOnWallTrigger.h"
#include "game/enemy/EnemyAnimations.h"
#include "game/enemy/EnemyArmorBreak.h"
#include "game/enemy/EnemyAttackEvent.h"
#include "game/enemy/EnemyTemplate.h"

namespace Modules::RP::Enemy {

namespace {

// Maps the type names written in content to the enum values. A name missing here cannot be chosen
// for a _type field, so a new enemy type needs its own entry.
std::vector<std::pair<std::string, Data::EnemyTypes>> EnemyTypeOptions() {
    using Data::EnemyTypes;
    return {{"Simple", EnemyTypes::Simple},    {"Ladder", EnemyTypes::Ladder}, {"Armor1", EnemyTypes::Armor1},
            {"Armor2", EnemyTypes::Armor2},    {"Armor3", EnemyTypes::Armor3}, {"Runner", EnemyTypes::Runner},
            {"Tutorial", EnemyTypes::Tutorial}};
}

} // namespace

// The strings are the contract with content: a C++ member can be renamed freely while its string
// stays, but changing a string breaks the content that uses it.
void RegisterEnemyTypes(Engine::ComponentRegistry& registry) {
    using EntityTemplate::EnemyTemplate;
    using SceneComponents::EnemyAnimations;
    using SceneComponents::EnemyArmorBreak;
    // FieldsOf brings in the fields of the ViewElement base, the type through which SpawnEnemy
    // finds this component on an instance's root. An enemy whose content gives no _type is Simple.
    registry.Component<EnemyTemplate>("EnemyTemplate")
        .FieldsOf<ViewHub::ViewElement>()
        .Enum("_type", &EnemyTemplate::_type, EnemyTypeOptions(), Data::EnemyTypes::Simple)
        .AssetRef<Data::GameConfigAsset>("_config", &EnemyTemplate::_config)
        .Required()
        .ComponentRef<Engine::Slider>("_hpBar", &EnemyTemplate::_hpBar)
        .ComponentRef<EnemyAnimations>("_animations", &EnemyTemplate::_animations)
        .ComponentRef<InteractionObject::LadderTemplate>("_ladder", &EnemyTemplate::_ladder);
    // The keys are single names except _winKeys, which holds several and so goes through
    // ReadStringList. _hitFlash is 0.12 when content leaves it out.
    registry.Component<EnemyAnimations>("EnemyAnimations")
        .ComponentRef<Engine::Animator>("_animator", &EnemyAnimations::_animator)
        .ObjectRef("_visual", &EnemyAnimations::_visual)
        .String("_ladderHold", &EnemyAnimations::_ladderHold)
        .String("_winAfterClimbKey", &EnemyAnimations::_winAfterClimbKey)
        .Custom<std::vector<std::string>>("_winKeys", &EnemyAnimations::_winKeys, "a list of names",
                                          Data::ReadStringList)
        .String("_climbKey", &EnemyAnimations::_climbKey)
        .String("_attackKey", &EnemyAnimations::_attackKey)
        .String("_runSpeedMultiplier", &EnemyAnimations::_runSpeedMultiplier)
        .Vec2("_speedRange", &EnemyAnimations::_speedRange, glm::vec2(1.0f))
        .ComponentRef<Engine::Text>("_showOnCrit", &EnemyAnimations::_showOnCrit)
        .ComponentRef<Engine::ParticleSystem>("_showOnHeadshot", &EnemyAnimations::_showOnHeadshot)
        .ComponentRef<Engine::Renderable>("_renderer", &EnemyAnimations::_renderer)
        .AssetRef<Engine::Material>("_normalMat", &EnemyAnimations::_normalMat)
        .AssetRef<Engine::Material>("_frozenMat", &EnemyAnimations::_frozenMat)
        .ComponentList<EnemyArmorBreak>("_onHit", &EnemyAnimations::_onHit)
        .ComponentRef<Engine::Collider>("_collider", &EnemyAnimations::_collider)
        .ComponentList<Engine::Renderable>("_renderers", &EnemyAnimations::_renderers)
        .AssetRef<Engine::Material>("_dead", &EnemyAnimations::_dead)
        .ObjectRef("_hpBar", &EnemyAnimations::_hpBar)
        .ComponentRef<Engine::NavMeshAgent>("_agent", &EnemyAnimations::_agent)
        .ComponentRef<Engine::ParticleSystem>("_deathFx", &EnemyAnimations::_deathFx)
        .Float("_hitFlash", &EnemyAnimations::_hitFlash, 0.12f, 0.0f, 2.0f)
        .ComponentRef<Engine::Text>("_headshotText", &EnemyAnimations::_headshotText);
    // _shield is a list, so a shield can consist of several bodies, while _helmet and _axe refer
    // to one each.
    registry.Component<EnemyArmorBreak>("EnemyArmorBreak")
        .AssetRef<Data::GameConfigAsset>("_config", &EnemyArmorBreak::_config)
        .Required()
        .Enum("_type", &EnemyArmorBreak::_type, EnemyTypeOptions(), Data::EnemyTypes::Simple)
        .ComponentRef<Engine::Rigidbody>("_helmet", &EnemyArmorBreak::_helmet)
        .ComponentRef<Engine::Rigidbody>("_axe", &EnemyArmorBreak::_axe)
        .ComponentList<Engine::Rigidbody>("_shield", &EnemyArmorBreak::_shield);
    registry.Component<ViewComponents::EnemyAttackEvent>("EnemyAttackEvent");
    registry.Component<ViewComponents::ClimbOnWallTrigger>("ClimbOnWallTrigger");
}

} // namespace Modules::RP::Enemy
