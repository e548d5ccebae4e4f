/*
 * Puts each label into the world on its own entity, held by a Ref that WalletUISystem tests before
 * use.
 */
#include "currency/WalletUI.h"

#include "currency/Components.h"
#include "platform/ecs/World.h"

namespace Modules::Currency {

void WalletUI::Init(Ecs::World& world, int screenEntity) {
    (void)screenEntity;
    world.Get<WalletUIView>(world.NewEntity()).View = Engine::Ref<WalletUI>(this);
}

} // namespace Modules::Currency
