#pragma once
// The loading view a level spawner shows while a level loads (a scene component). Spawners call
// Show when a level is requested, RecordProgress every frame while it loads and Hide once it is in
// place. A spawner without a view skips these calls.
#include "platform/scene/Component.h"

namespace Modules::LevelSpawner {

class LevelLoadingView : public Engine::Component {
public:
    // A level has been requested.
    virtual void Show() = 0;
    // The level is in place.
    virtual void Hide() = 0;
    // Loading progress from 0 to 1.
    virtual void RecordProgress(float progress) = 0;
};

} // namespace Modules::LevelSpawner
