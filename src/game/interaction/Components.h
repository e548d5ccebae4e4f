#pragma once
// Entity records of the interactive objects' screen extensions: the screen entity of each carries a
// handle to its extension, so systems can reach it.
#include "platform/scene/Ref.h"

namespace Modules::RP::InteractionObject {
namespace UI {
class LadderDangerUI;
class BarrelShopUI;
} // namespace UI

namespace Components {

// On the screen that hosts the ladder-danger indicators.
struct LadderDangerUIView {
    Engine::Ref<UI::LadderDangerUI> View;
};

// On the barrel-shop screen.
struct BarrelShopUIView {
    Engine::Ref<UI::BarrelShopUI> View;
};

} // namespace Components
} // namespace Modules::RP::InteractionObject
