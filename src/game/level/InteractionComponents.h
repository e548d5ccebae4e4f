#pragma once
// The records of the level's interactive objects (ladders, barrels, climbs) and their signals. The
// climbing, ladder and barrel features read and write them; the round flow hides the ladders' bars
// when a level is lost. Signals are removed at the end of the frame by the game's provider.
// Limitations: scene objects and transforms are held by handle; a destroyed target reads as null and
// is skipped. The buy signal holds its button as a plain component handle until the shop exists.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/anim/ParticleSystem.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/ecs/PackedEntity.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace Ecs {
class World;
}

namespace Modules::RP::InteractionObject::Components {

// A standing ladder: its climbing line from Begin (foot) to End (top) and its knock-down bar.
struct Ladder {
    Engine::Ref<Engine::Transform> Begin;
    Engine::Ref<Engine::Transform> End;
    Engine::Ref<Engine::ParticleSystem> OnLand;   // effect played where the fallen ladder lands
    Engine::Ref<Engine::SceneObject> ProgressBar; // the knock-down bar's object
    std::vector<float> BarYOnWallLevel;           // the bar's world height per wall level (index 0 = level 1)

    // Shows or hides the bar and puts it at the height of `wallLevel` (clamped to the table),
    // keeping its x and z.
    void SetActiveProgressBar(bool value, int wallLevel);
};

// A knocked-over ladder that has not yet crushed the enemies below it (on an entity of its own).
struct LadderFallen {
    Engine::Ref<Engine::Transform> Begin;
    Engine::Ref<Engine::Transform> End;
};

// One climb of an enemy, up a ladder or the wall.
struct Climbing {
    Ecs::PackedEntity Ladder;
    float StartTime = 0.0f;
    Engine::Ref<Engine::Transform> BeginTransform;
    Engine::Ref<Engine::Transform> EndTransform;
    glm::vec3 BeginPosition{0.0f};
    glm::vec3 EndPosition{0.0f};

    // While the ladder entity lives, the current world position of BeginTransform; else BeginPosition.
    glm::vec3 Begin(const Ecs::World& world) const;
    // While the ladder entity lives, the current world position of EndTransform; else EndPosition.
    glm::vec3 End(const Ecs::World& world) const;
};

// A barrel on the wall: the obstacle it puts on the navigation surface, where it falls to, the box
// that kills enemies on its way, its model and effects, and its activation bar.
struct Barrel {
    Engine::Ref<Engine::NavMeshObstacle> Obstacle;
    glm::vec3 FallPoint{0.0f};
    Engine::Ref<Engine::Collider> KillBox;
    Engine::Ref<Engine::SceneObject> Visual;
    Engine::Ref<Engine::ParticleSystem> FallDown;
    Engine::Ref<Engine::ParticleSystem> Roll;
    Engine::Ref<Engine::SceneObject> ProgressBar;
};

// Signal: a barrel purchase was requested by this shop button.
struct BuyBarrelSignal {
    Engine::Ref<Engine::Component> Clicked; // the shop's buy button
};

// Signal: the archer has stood on the item long enough.
struct PlayerInteractedSignal {};
// Signal: an enemy's wall trigger touched the wall.
struct WallTouchedSignal {};
// Signal: a ladder entity was created this frame.
struct LadderSpawnedSignal {};
// Signal: the barrel shop was opened.
struct BarrelShopShowedSignal {};
// Marks ladders and barrels as interactive items.
struct ActiveItemTag {};
// On the barrel-shop screen entity once its shop extension is initialised.
struct BarrelShopSpawnedTag {};

} // namespace Modules::RP::InteractionObject::Components

namespace Modules::RP::GameplayDebug {

// Signal reserved for debugging builds; nothing in the game raises it.
struct DebugWinSignal {};

} // namespace Modules::RP::GameplayDebug
