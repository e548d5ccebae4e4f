#pragma once
// Scene component that loads the saved level number (ProgressionInfo::Load) as soon as its scene
// object is created, then removes itself, removes its whole object, or stays, as authored.
// Limitations: the removal is the ordinary deferred Destroy (at the end of the frame).
#include <cstdint>

#include "platform/scene/Component.h"

namespace Engine {
class ComponentRegistry;
}
namespace Modules::RP::Data {
void RegisterDataTypes(Engine::ComponentRegistry& registry);
}

namespace Modules::PlayerLevel {

class ProgressionInfoSaveDataLoader : public Engine::Component {
public:
    enum class AfterLoadAction : int32_t {
        RemoveComponent = 0,
        RemoveSceneObject = 1,
        DoNothing = 2,
    };

    ProgressionInfoSaveDataLoader() = default;
    explicit ProgressionInfoSaveDataLoader(AfterLoadAction afterLoad) : _afterLoad(afterLoad) {}

    AfterLoadAction GetAfterLoad() const { return _afterLoad; }
    // Sets what happens after the load; takes effect only before Awake.
    void SetAfterLoad(AfterLoadAction afterLoad) { _afterLoad = afterLoad; }

protected:
    // Loads the level number, then acts on the authored after-load action.
    void Awake() override;

private:
    // Content loading stores the authored fields as they are (the registration names them).
    friend void Modules::RP::Data::RegisterDataTypes(Engine::ComponentRegistry& registry);

    AfterLoadAction _afterLoad = AfterLoadAction::RemoveComponent;
};

} // namespace Modules::PlayerLevel
