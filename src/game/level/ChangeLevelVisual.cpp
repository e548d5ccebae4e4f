/*
 * Shows one entry of a list of visuals, chosen by world number, and hides the rest.
 */
#include "game/level/ChangeLevelVisual.h"

#include "platform/scene/SceneObject.h"
#include "platform/services/Log.h"

namespace Modules::RP::Level {

void ChangeLevelVisual::Awake() {
    if (_visuals.empty()) return;
    if (!_config) {
        Engine::Log::Error("ChangeLevelVisual on \"" + GetSceneObject().GetName() +
                           "\": _config is not set; showing the first look");
    }
    const int world = _config ? _config->GetWorldNumber() : 1;
    const int count = static_cast<int>(_visuals.size());
    // With 3 visuals world 5 gives index 1; adding count keeps the index from going negative, so
    // world 0 gives 2.
    const int shown = ((world - 1) % count + count) % count;
    for (int i = 0; i < count; ++i)
        if (Engine::SceneObject* visual = _visuals[i].Get()) visual->SetActive(i == shown);
}

} // namespace Modules::RP::Level
