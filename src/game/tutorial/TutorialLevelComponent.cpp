/*
 * Sets up a tutorial level in one pass at spawn, split by a single store check: the step above it
 * runs on every visit, the steps below it only while the save key is absent. Each listed template
 * gets a new entity, which is tagged before the template is spawned onto it.
 */
#include "game/tutorial/TutorialLevelComponent.h"

#include "game/tutorial/Components.h"
#include "levelspawner/Components.h"
#include "platform/services/Log.h"
#include "platform/store/GlobalStore.h"

namespace Modules::RP::Tutorial::ViewComponents {

void TutorialLevelComponent::EntityInit(int ecsEntity, Ecs::World& ecsWorld, bool) {
    // Has to stay above the early return, because later visits need the arrow on the entity too.
    ecsWorld.Get<Components::HideOnTutorialEnd>(ecsEntity).ToHide = _arrow;

    Engine::KeyValueStore& store = Engine::Prefs();
    if (store.HasKey(_saveKey)) return;
    store.SetInt(_saveKey, 1);
    store.Save();

    if (Engine::SceneObject* toActivate = _toActivate.Get()) toActivate->SetActive(true);
    for (std::size_t i = 0; i < _toSpawn.size(); ++i) {
        ViewHub::ViewElement* element = _toSpawn[i].Get();
        if (!element) {
            Engine::Log::Error("TutorialLevelComponent on '" + GetSceneObject().GetName() + "': _toSpawn[" +
                               std::to_string(i) + "] is not set; it is skipped");
            continue;
        }
        const int entity = ecsWorld.NewEntity();
        ecsWorld.Get<LevelSpawner::LevelEntityTag>(entity);
        ecsWorld.Get<Components::TutorialTag>(entity);
        element->Spawn(entity, ecsWorld);
    }
}

} // namespace Modules::RP::Tutorial::ViewComponents
