#include "game/provider/RampartProvider.h"

#include "core/app/SceneLoading.h"
#include "core/container/MonoContainer.h"
#include "game/common/Components.h"
#include "game/upgrades/Components.h"
#include "game/upgrades/PlayerUpgrades.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "states/Components.h"
#include "states/StateCleanupSystem.h"
#include "utils/TimedDestructorSystem.h"
#include "utils/WaitTimerSystem.h"

namespace Modules::RP {

std::unique_ptr<Ecs::Systems> RampartProvider::GetSystems(Ecs::World& world, Ecs::Systems& endFrame,
                                                          Ecs::Systems&) {
    auto game = std::make_unique<Ecs::Systems>(world, "GWGame");

    if (!Modules::Root::ContainerComponentModel::AppContainer::Instance()) {
        Engine::Log::Warning(std::string("<color=darkblue>Groundwork:</color> App container not initialized, "
                                         "resolved via init scene load\nLOOK AT: ") +
                             HelpArticle);
        Engine::Handheld::Vibrate();
        Modules::App::LoadBuildScene(0);
        return game;
    }

    // The schedule: every system at its fixed place (features add theirs at their rows).
    game->Add<Modules::EventGroup::StateCleanupSystem>();   // 58
    game->Add<Modules::Utils::TimedDestructorSystem>();     // 65
    game->Add<Modules::Utils::WaitTimerSystem>();           // 66

    if (_config) game->Inject<Data::GameConfig>(*_config);
    else Engine::Log::Error("RampartProvider: _config is not set");
    game->Inject(std::make_shared<Data::PlayerUpgrades>());

    using namespace Modules::RP::Components;
    using namespace Modules::RP::PlayerUpgrade::Components;
    endFrame.DelHere<Modules::EventGroup::StateEnter>();
    endFrame.DelHere<DestroySignal>();
    endFrame.DelHere<NewUpgradeSignal>();
    endFrame.DelHere<AddMoreHPSignal>();
    endFrame.DelHere<HealSignal>();
    endFrame.DelHere<UpgradeBoughtSignal>();
    endFrame.DelHere<AddMoneySignal>();
    endFrame.DelHere<LastEnemyKilled>();
    return game;
}

} // namespace Modules::RP
