#pragma once
// A wallet label on a screen: which wallet it shows and the text label that shows it. When its screen
// is created the screen system calls Init, which registers the label with the world (a WalletUIView
// entity); from then on WalletUISystem rewrites the label whenever a wallet changes or a screen is
// shown.
#include "currency/WalletType.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "ui/AUIEntity.h"

namespace Modules::Currency {

class WalletUI : public UICoreECS::AUIEntity {
public:
    // The wallet this label shows.
    WalletType Wallet = WalletType::Player;
    // The label that shows the wallet's amount in plain decimal once refreshed.
    Engine::Ref<Engine::Text> Text;

    // Registers this label with `world` (a new entity with WalletUIView); the screen entity is unused.
    void Init(Ecs::World& world, int screenEntity) override;
};

} // namespace Modules::Currency
