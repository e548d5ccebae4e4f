/*
 * Maps the authored state to the one action a click performs, using the world that the base class
 * stored in Init.
 */
#include "ui/StateTransitionButton.h"

#include "game/common/Components.h"
#include "states/StateFactory.h"
#include "ui/ClickFeedback.h"

namespace Modules::RP::UI::SceneComponents {

void StateTransitionButton::Do() {
    // Leaving here also skips the feedback, so a click without a world is silent.
    if (!_world) return;
    using Modules::EventGroup::StateFactory;
    namespace Ev = Modules::EventGroup;
    Ecs::World& world = *_world;
    switch (_state) {
    case States::NextLevelState:
        StateFactory::CreateState<Ev::NextLevelState>(world);
        break;
    case States::GamePlayState:
        StateFactory::CreateState<Ev::GamePlayState>(world);
        break;
    case States::RoundCompletedState:
        StateFactory::CreateState<Ev::RoundCompletedState>(world);
        break;
    case States::RoundFailedState:
        StateFactory::CreateState<Ev::RoundFailedState>(world);
        break;
    case States::RestartRoundState:
        StateFactory::CreateState<Ev::RestartRoundState>(world);
        break;
    case States::NextLevelWithoutTTS:
        // The tag goes on an entity of its own before the state is created, so it already exists
        // when NextLevelState appears.
        world.Get<Modules::RP::Components::SkipTTSTag>(world.NewEntity());
        StateFactory::CreateState<Ev::NextLevelState>(world);
        break;
    // Creates no state; the tag alone carries the request.
    case States::BarrelShop:
        world.Get<Modules::RP::InteractionObject::Components::ShowBarrelShopTag>(world.NewEntity());
        break;
    }
    PlayClickFeedback();
}

} // namespace Modules::RP::UI::SceneComponents
