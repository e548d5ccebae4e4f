#pragma once
// A level decoration whose look cycles with the world number: once, when its object is created, only
// the look for the current world is shown (world 1 the first, then the next, wrapping around).
#include <memory>
#include <vector>

#include "data/config/GameConfigAsset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Modules::RP::Level {

class ChangeLevelVisual : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> _visuals;
    std::shared_ptr<Data::GameConfigAsset> _config;

    // Shows _visuals[(world - 1) mod count] and hides the others.
    void Awake() override;
};

} // namespace Modules::RP::Level
