#include "ui/Registration.h"

#include "ui/DefaultEntities/ShowScreenButton.h"
#include "ui/ECSUIScreen.h"
#include "ui/ScreensCollection.h"
#include "ui/StateTransitionButton.h"
#include "ui/TTSButton.h"
#include "ui/UICoreSystemsProvider.h"

namespace UICoreECS {

void RegisterScreenTypes(Engine::ComponentRegistry& registry) {
    registry.Asset<ScreenIDEntry>("ScreenIDEntry")
        .Int("ID", &ScreenIDEntry::ID)
        .Template("Screen", &ScreenIDEntry::Screen)
        .Required();
    registry.Asset<ScreenCollectionLayer>("ScreenCollectionLayer")
        .Int("LayerID", &ScreenCollectionLayer::LayerID)
        .AssetList("Screens", &ScreenCollectionLayer::Screens);
    registry.Asset<ScreensCollection>("ScreensCollection").AssetList("Layers", &ScreensCollection::Layers);

    registry.Component<ECSUIScreen>("ECSUIScreen")
        .Int("ID", &ECSUIScreen::ID)
        .Int("Layer", &ECSUIScreen::Layer)
        .ComponentList("_extensions", &ECSUIScreen::_extensions)
        .ComponentList("_showSwitchersChain", &ECSUIScreen::_showSwitchersChain)
        .ComponentList("_hideSwitchersChain", &ECSUIScreen::_hideSwitchersChain);
    registry.Component<UICoreSystemsProvider>("UICoreSystemsProvider")
        .TransformRef("_uiRoot", &UICoreSystemsProvider::_uiRoot)
        .AssetRef("_screens", &UICoreSystemsProvider::_screens)
        .Required();
    registry.Component<DefaultEntities::ShowScreenButton>("ShowScreenButton")
        .ComponentRef("_button", &DefaultEntities::ShowScreenButton::_button)
        .Int("_targetID", &DefaultEntities::ShowScreenButton::_targetID)
        .Int("_targetLayer", &DefaultEntities::ShowScreenButton::_targetLayer);

    using Modules::RP::UI::SceneComponents::StateTransitionButton;
    using Modules::RP::UI::SceneComponents::TTSButton;
    using States = StateTransitionButton::States;
    registry.Component<StateTransitionButton>("StateTransitionButton")
        .ComponentRef<Engine::Button>("_button", &StateTransitionButton::_button)
        .Enum("_state", &StateTransitionButton::_state,
              {{"NextLevelState", States::NextLevelState},
               {"GamePlayState", States::GamePlayState},
               {"RoundCompletedState", States::RoundCompletedState},
               {"RoundFailedState", States::RoundFailedState},
               {"RestartRoundState", States::RestartRoundState},
               {"NextLevelWithoutTTS", States::NextLevelWithoutTTS},
               {"BarrelShop", States::BarrelShop}},
              States::NextLevelState);
    registry.Component<TTSButton>("TTSButton");
}

} // namespace UICoreECS
