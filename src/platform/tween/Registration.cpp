/*
 * Describes TweenPlayer to the component registry by tying names used in content to its members.
 */
#include "platform/tween/Registration.h"

#include <vector>

#include "platform/tween/TweenPlayer.h"
#include "platform/tween/TweenStepReader.h"

namespace Engine {

void RegisterTweenTypes(ComponentRegistry& registry) {
    // The quoted names are what content refers to, so changing one affects content that uses it,
    // while a renamed C++ member only needs its pointer updated here. Steps is read by a function
    // of its own, ReadTweenSteps.
    registry.Component<TweenPlayer>("TweenPlayer")
        .Custom<std::vector<TweenStep>>("Steps", &TweenPlayer::Steps, "a list of tween steps",
                                        &ReadTweenSteps)
        .Enum("Order", &TweenPlayer::Order,
              {{"Sequence", TweenPlayOrder::Sequence}, {"Parallel", TweenPlayOrder::Parallel}},
              TweenPlayOrder::Sequence)
        .Int("Loops", &TweenPlayer::Loops, 1, -1, 1000000)
        // Sequences play incremental loops like restarting ones, so content offers only these two.
        .Enum("LoopType", &TweenPlayer::LoopMode, {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}},
              LoopType::Restart)
        .Bool("PlayOnStart", &TweenPlayer::PlayOnStart, true);
}

} // namespace Engine
