#pragma once
// Refreshes every wallet label when a wallet changed or a screen was shown in this frame
// (CurrencyChangedSignal or UIUpdate present); otherwise it does nothing. Labels show the amount of
// their wallet as a plain decimal integer.
// When its group is destroyed it unbinds the facade from the world, so wallet changes after the world
// is gone (the facade outlives game scenes) are saved without announcing them to a dead world.
#include "currency/Components.h"
#include "currency/WalletsFacade.h"
#include "platform/ecs/Systems.h"
#include "ui/UIUpdate.h"

namespace Modules::Currency {

class WalletUISystem final : public Ecs::IRunSystem, public Ecs::IDestroySystem {
public:
    void Inject(Ecs::Injector& in) { in(_world)(_changed)(_views)(_updates)(_facade); }
    // Rewrites every label's text when a change or refresh signal exists.
    void Run(Ecs::Systems& systems) override;
    // Unbinds the facade if it still announces to this system's world.
    void Destroy(Ecs::Systems& systems) override;

private:
    Ecs::World* _world = nullptr;
    Ecs::FilterInject<Ecs::Inc<CurrencyChangedSignal>> _changed;
    Ecs::FilterInject<Ecs::Inc<WalletUIView>> _views;
    Ecs::FilterInject<Ecs::Inc<UICoreECS::UIUpdate>> _updates;
    WalletsFacade* _facade = nullptr;
    bool _reportedMissingWallet = false;
};

} // namespace Modules::Currency
