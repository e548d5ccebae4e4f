#include "utils/Registration.h"

#include <limits>

#include "utils/DestroyInTime.h"

namespace Modules::Utils {

void RegisterUtilsTypes(Engine::ComponentRegistry& registry) {
    using SceneComponents::DestroyInTime;
    registry.Component<DestroyInTime>("DestroyInTime")
        .Float("LifeTime", &DestroyInTime::LifeTime, 0.0f, 0.0f, std::numeric_limits<float>::max());
}

} // namespace Modules::Utils
