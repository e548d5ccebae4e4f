#pragma once
// A wallet label on a screen: which wallet it shows and the text it currently shows. When its screen
// is created the screen system calls Init, which registers the label with the world (a WalletUIView
// entity); from then on WalletUISystem rewrites Text whenever a wallet changes or a screen is shown.
// Limitations: Text is the string the UI's text widget renders; the label does not draw itself.
#include <string>

#include "currency/WalletType.h"
#include "ui/AUIEntity.h"

namespace Modules::Currency {

class WalletUI : public UICoreECS::AUIEntity {
public:
    // The wallet this label shows.
    WalletType Wallet = WalletType::Player;
    // What the label shows: the wallet's amount in plain decimal once refreshed.
    std::string Text;

    // Registers this label with `world` (a new entity with WalletUIView); the screen entity is unused.
    void Init(Ecs::World& world, int screenEntity) override;
};

} // namespace Modules::Currency
