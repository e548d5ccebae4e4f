/*
 * Loads the saved level once at Awake and then carries out the authored clean-up. The result lives
 * in the static ProgressionInfo, so it outlasts this component and its scene object.
 */
#include "data/progress/ProgressionInfoSaveDataLoader.h"

#include <string>

#include "data/progress/ProgressionInfo.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace Modules::PlayerLevel {

void ProgressionInfoSaveDataLoader::Awake() {
    ProgressionInfo::Load();
    // Each known action returns, so only a number outside the enum, which authored content can
    // contain, reaches the warning below.
    switch (_afterLoad) {
    case AfterLoadAction::RemoveComponent:
        Engine::Destroy(*this);
        return;
    case AfterLoadAction::RemoveSceneObject:
        Engine::Destroy(GetSceneObject());
        return;
    case AfterLoadAction::DoNothing:
        return;
    }
    Engine::Log::Warning("ProgressionInfoSaveDataLoader on " + GetSceneObject().GetName() +
                         ": unknown after-load action " + std::to_string(static_cast<int32_t>(_afterLoad)) +
                         "; leaving it in place");
}

} // namespace Modules::PlayerLevel
