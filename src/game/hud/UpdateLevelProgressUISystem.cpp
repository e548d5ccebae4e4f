/*
 * Turns the frame's spawn and death entities into one fraction shared by the sliders, with count
 * and total kept between frames.
 */
#include "game/hud/UpdateLevelProgressUISystem.h"

#include "data/config/SpawnConfig.h"

namespace Modules::RP::UI::Systems {

void UpdateLevelProgressUISystem::Run(Ecs::Systems&) {
    // The reset comes before the counting, so deaths seen in the spawn frame count toward the new
    // level.
    if (_spawned.Count() > 0) {
        _killedEnemies = 0;
        const bool isNextWorld = Data::SpawnConfig::IsNextWorld(*_config);
        for (int entity : _boxes) {
            const auto& box = _boxes.Get<Enemy::Components::SpawnBox>(entity);
            if (box.Config) _numberOfEnemiesSpawn = box.Config->GetNumberOfEnemies(isNextWorld);
        }
    }
    const int dying = _dying.Count();
    if (dying == 0) return;
    _killedEnemies += dying;
    // With 20 enemies, 5 already counted and 1 dying now give 6 / 20 = 0.3.
    const float progress = _numberOfEnemiesSpawn > 0
                               ? static_cast<float>(_killedEnemies) / static_cast<float>(_numberOfEnemiesSpawn)
                               : 1.0f;
    for (int entity : _views)
        if (SceneComponents::LevelProgressUI* view = _views.Get<SceneComponents::LevelProgressView>(entity).View.Get())
            view->SetProgress(progress);
}

} // namespace Modules::RP::UI::Systems
