/*
 * Ties the type and field names used in content to the C++ classes and their members, along with
 * defaults and limits. The strings must match the authored content, so renaming a member in C++
 * does not call for renaming its string.
 */
#include "utils/Registration.h"

#include <limits>

#include "platform/input/Key.h"
#include "utils/AnimTween.h"
#include "utils/DestroyInTime.h"
#include "utils/Myscreenshot.h"
#include "utils/TapAnimTrigger.h"
#include "utils/TapFX.h"

namespace Modules::Utils {

void RegisterUtilsTypes(Engine::ComponentRegistry& registry) {
    using SceneComponents::DestroyInTime;
    // Zero is both the default and the lower limit; the upper one is just the largest float.
    registry.Component<DestroyInTime>("DestroyInTime")
        .Float("LifeTime", &DestroyInTime::LifeTime, 0.0f, 0.0f, std::numeric_limits<float>::max());
    using SceneComponents::AnimTween;
    registry.Component<AnimTween>("AnimTween")
        .ComponentRef<Engine::Animator>("_animator", &AnimTween::_animator)
        .String("_animKey", &AnimTween::_animKey)
        .Float("_endTime", &AnimTween::_endTime, 0.0f, 0.0f, std::numeric_limits<float>::max());
    using SceneComponents::TapAnimTrigger;
    registry.Component<TapAnimTrigger>("TapAnimTrigger")
        .String("_triggerKey", &TapAnimTrigger::_triggerKey)
        .ComponentRef<Engine::Animator>("_animator", &TapAnimTrigger::_animator);
    using SceneComponents::TapFX;
    registry.Component<TapFX>("TapFX").Template("Effect", &TapFX::Effect);
    std::vector<std::pair<std::string, Engine::Key>> keys;
    // Builds the choices from every key value below KeyCount, so a key added to that range becomes
    // selectable without a change here.
    for (int i = 0; i < Engine::KeyCount; ++i) {
        const auto key = static_cast<Engine::Key>(i);
        keys.emplace_back(std::string(Engine::ToString(key)), key);
    }
    using SceneComponents::Myscreenshot;
    // The default repeats the initialiser of HotKey in the class; change the two together.
    registry.Component<Myscreenshot>("Myscreenshot")
        .Enum("HotKey", &Myscreenshot::HotKey, std::move(keys), Engine::Key::F9);
}

} // namespace Modules::Utils
