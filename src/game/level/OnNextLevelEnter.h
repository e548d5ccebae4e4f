#pragma once
// Enters a level. On entry of NextLevelState: requests the spawn of the saved level, clears the
// round reward, hides the layer's screens and asks the screens to refresh. When the level has been
// spawned while the game is still in NextLevelState: offers the barrel shop if the start screen is
// to be skipped and the level is not the first of its world, else shows the start screen; either
// way SkipTTSTag is used up. A level spawned after the state was left shows nothing and keeps the tag.
#include "currency/WalletsFacade.h"
#include "data/config/GameConfig.h"
#include "game/common/Components.h"
#include "levelspawner/Components.h"
#include "platform/ecs/Systems.h"
#include "states/Components.h"

namespace Modules::RP::EventHandlers {

class OnNextLevelEnter final : public Ecs::IRunSystem {
public:
    void Inject(Ecs::Injector& in) {
        in(_world)(_wallets)(_config)(_entered)(_spawned)(_nextLevel)(_skipTTS);
    }
    // Level loaded first, then entry (see the banner).
    void Run(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::Shared<Currency::WalletsFacade> _wallets;
    Ecs::Shared<Data::GameConfig> _config;
    Ecs::FilterInject<Ecs::Inc<EventGroup::NextLevelState, EventGroup::StateEnter>> _entered;
    Ecs::FilterInject<Ecs::Inc<LevelSpawner::LevelSpawnedSignal>> _spawned;
    Ecs::FilterInject<Ecs::Inc<EventGroup::NextLevelState>> _nextLevel;
    Ecs::FilterInject<Ecs::Inc<Components::SkipTTSTag>> _skipTTS;
};

} // namespace Modules::RP::EventHandlers
