/*
 * Describes the tutorial's scene types to the content registry, with the defaults and limits of
 * their authored values. For the numeric fields, the arguments after the member pointer are the
 * default and then, for floats, the lowest and highest value. The defaults repeat the member
 * initializers where those are visible, so both need changing together.
 */
#include "game/tutorial/Registration.h"

#include <limits>

#include "game/tutorial/TapTutorialHand.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialLadder.h"
#include "game/tutorial/TutorialLevelComponent.h"

namespace Modules::RP::Tutorial {

void RegisterTutorialTypes(Engine::ComponentRegistry& registry) {
    // Used where a value has no practical upper limit.
    constexpr float Max = std::numeric_limits<float>::max();
    using ViewComponents::TutorialLevelComponent;
    registry.Component<TutorialLevelComponent>("TutorialLevelComponent")
        .String("_saveKey", &TutorialLevelComponent::_saveKey)
        .Required()
        .ObjectRef("_toActivate", &TutorialLevelComponent::_toActivate)
        .ComponentList<ViewHub::ViewElement>("_toSpawn", &TutorialLevelComponent::_toSpawn)
        .ObjectRef("_arrow", &TutorialLevelComponent::_arrow);
    using ViewComponents::TutorialLadder;
    // The height is a fraction of the way from the ladder's foot to its top, hence the range 0 to
    // 1; 0.5 is halfway.
    registry.Component<TutorialLadder>("TutorialLadder")
        .ComponentList<ViewHub::ViewElement>("_climbers", &TutorialLadder::_climbers)
        .Float("_climbHeight", &TutorialLadder::_climbHeight, 0.5f, 0.0f, 1.0f);
    using SceneComponents::TutorialHand;
    // The lower limit of _speed keeps it above zero because ShowTime divides by it. At 0.001, with
    // the other two values at 1, the hand stays for 1 / 0.001 * 1 = 1000 seconds.
    registry.Component<TutorialHand>("TutorialHand")
        .Float("_baseTime", &TutorialHand::_baseTime, 1.0f, 0.0f, Max)
        .Float("_speed", &TutorialHand::_speed, 1.0f, 0.001f, Max)
        .Float("_numberOfIteration", &TutorialHand::_numberOfIteration, 1.0f, 0.0f, Max)
        .ObjectRef("_tutorial", &TutorialHand::_tutorial)
        .Required()
        .ComponentRef<UICoreECS::ECSUIScreen>("_showWith", &TutorialHand::_showWith);
    using SceneComponents::TapTutorialHand;
    // With _showAfterLevel at 0, a player at saved level 0 already passes the test in Show, as 0
    // >= 0 + 1 is false.
    registry.Component<TapTutorialHand>("TapTutorialHand")
        .ObjectRef("_hand", &TapTutorialHand::_hand)
        .Required()
        .String("_saveKey", &TapTutorialHand::_saveKey)
        .Required()
        .Int("_showAfterLevel", &TapTutorialHand::_showAfterLevel, 0)
        .Bool("_hideAfter3sec", &TapTutorialHand::_hideAfter3sec, false)
        .ComponentRef<UICoreECS::ECSUIScreen>("_showWith", &TapTutorialHand::_showWith);
}

} // namespace Modules::RP::Tutorial
