/*
 * Places a ladder's progress bar and works out the end points of a climb.
 */
#include "game/level/InteractionComponents.h"

#include <algorithm>

#include "platform/ecs/World.h"

namespace Modules::RP::InteractionObject::Components {

void Ladder::SetActiveProgressBar(bool value, int wallLevel) {
    Engine::SceneObject* bar = ProgressBar.Get();
    if (!bar) return;
    bar->SetActive(value);
    // An empty table still lets the bar be shown or hidden, at its current height.
    if (BarYOnWallLevel.empty()) return;
    const int last = static_cast<int>(BarYOnWallLevel.size()) - 1;
    // With three heights, level 5 uses index 2 and level 0 uses index 0.
    const float y = BarYOnWallLevel[std::clamp(wallLevel - 1, 0, last)];
    Engine::Transform& transform = bar->GetTransform();
    glm::vec3 position = transform.GetPosition();
    position.y = y;
    transform.SetPosition(position);
}

namespace {
// A live ladder may move, so its transform is read anew on each call; once the ladder or the
// transform is gone, the stored position takes over.
glm::vec3 EndPoint(const Ecs::World& world, const Ecs::PackedEntity& ladder,
                   const Engine::Ref<Engine::Transform>& transform, glm::vec3 stored) {
    if (!ladder.IsAlive(world)) return stored;
    const Engine::Transform* t = transform.Get();
    return t ? t->GetPosition() : stored;
}
} // namespace

glm::vec3 Climbing::Begin(const Ecs::World& world) const {
    return EndPoint(world, Ladder, BeginTransform, BeginPosition);
}

glm::vec3 Climbing::End(const Ecs::World& world) const {
    return EndPoint(world, Ladder, EndTransform, EndPosition);
}

} // namespace Modules::RP::InteractionObject::Components
