/*
 * Describes the screen module's types to the content registry: the name content uses for a type,
 * and for its fields the authored key, the member that receives the value and, for some, a
 * default. RegisterScreenTypes is the entry point and goes from the collection assets to the
 * screen, its switchers, the systems provider and the buttons. The helpers in the unnamed
 * namespace serve it alone. The strings are what content is matched by, so a member can be renamed
 * freely, but a changed string needs the same change in content.
 */
#include "ui/Registration.h"

#include "ui/DefaultEntities/ShowScreenButton.h"
#include "ui/ECSUIScreen.h"
#include "ui/PauseButton.h"
#include "ui/ScreensCollection.h"
#include "ui/StateTransitionButton.h"
#include "ui/TTSButton.h"
#include "ui/UICoreSystemsProvider.h"
#include "ui/switchers/FeedbackSwitchers.h"
#include "ui/switchers/InstantSwitchers.h"
#include "ui/switchers/ScreenFade.h"
#include "ui/switchers/TimedSwitchers.h"

namespace UICoreECS {

namespace {

// Turns one record of an authored event list into a ScreenCall, taking the method name from the
// record's values. The result of FindField is dereferenced without a test, so both lists that use
// this function must keep "method" marked as required.
ScreenCall MakeScreenCall(Engine::Ref<Engine::Component> component, const Engine::FieldValueMap& values) {
    return ScreenCall{component, Engine::FindField(values, "method")->AsString()};
}

// Kept apart from the screen, whose two chains refer to these types as components. A new switcher
// needs an entry here before content can name it.
void RegisterSwitcherTypes(Engine::ComponentRegistry& registry) {
    registry.Component<ActiveSwitcher>("ActiveSwitcher").ObjectRef("_screen", &ActiveSwitcher::_screen);
    registry.Component<CanvasSwitcher>("CanvasSwitcher")
        .ComponentRef("_canvas", &CanvasSwitcher::_canvas)
        .ComponentRef("_raycaster", &CanvasSwitcher::_raycaster);
    registry.Component<RaycasterSwitcher>("RaycasterSwitcher").ComponentRef("_raycaster", &RaycasterSwitcher::_raycaster);
    registry.Component<MoveScreenSwitch>("MoveScreenSwitch")
        .TransformRef("_hidepoint", &MoveScreenSwitch::_hidepoint)
        .TransformRef("_showPoint", &MoveScreenSwitch::_showPoint)
        .TransformRef("_screenTransform", &MoveScreenSwitch::_screenTransform)
        .Float("_transitionTime", &MoveScreenSwitch::_transitionTime, 1.0f);
    // Content must spell this type name exactly as it stands here.
    registry.Component<SleepSwithcer>("SleepSwithcer")
        .Float("_sleepTime", &SleepSwithcer::_sleepTime, 0.5f)
        .Bool("_unscaledTime", &SleepSwithcer::_unscaledTime, true);
    registry.Component<AnimatorScreenSwitch>("AnimatorScreenSwitch")
        .ComponentRef("_anim", &AnimatorScreenSwitch::_anim)
        .String("_showAnimKeyword", &AnimatorScreenSwitch::_showAnimKeyword)
        .String("_hideAnimKeyword", &AnimatorScreenSwitch::_hideAnimKeyword)
        .Float("_animTime", &AnimatorScreenSwitch::_animTime, 0.0f)
        .Float("_hideTime", &AnimatorScreenSwitch::_hideTime, 0.0f)
        .Bool("_hideAnim", &AnimatorScreenSwitch::_hideAnim, false);
    registry.Component<ScreenFade>("ScreenFade")
        .ComponentRef("_group", &ScreenFade::_group)
        .Float("_time", &ScreenFade::_time, 0.25f);
    using Modules::RP::SceneComponents::SoundSwitcher;
    using Modules::RP::SceneComponents::SoundType;
    // Content writes the sound by name, "Win" or "Loose". The default repeats the member's own
    // initialiser, so change the two together.
    registry.Component<SoundSwitcher>("SoundSwitcher")
        .Enum("_soundType", &SoundSwitcher::_soundType, {{"Win", SoundType::Win}, {"Loose", SoundType::Loose}},
              SoundType::Win);
    using Engine::Haptics::HapticStrength;
    registry.Component<VibroSwitcher>("VibroSwitcher")
        .Enum("_vibroType", &VibroSwitcher::_vibroType,
              {{"Light", HapticStrength::Light},
               {"Medium", HapticStrength::Medium},
               {"Heavy", HapticStrength::Heavy},
               {"Rigid", HapticStrength::Rigid}},
              HapticStrength::Light);
}

} // namespace

void RegisterScreenTypes(Engine::ComponentRegistry& registry) {
    // The three assets nest: an entry holds a template, a layer lists entries and the collection
    // lists layers. Even with the template required here, ScreenSwitchSystem::Create still tests
    // it for null before use.
    registry.Asset<ScreenIDEntry>("ScreenIDEntry")
        .Int("ID", &ScreenIDEntry::ID)
        .Template("Screen", &ScreenIDEntry::Screen)
        .Required();
    registry.Asset<ScreenCollectionLayer>("ScreenCollectionLayer")
        .Int("LayerID", &ScreenCollectionLayer::LayerID)
        .AssetList("Screens", &ScreenCollectionLayer::Screens);
    registry.Asset<ScreensCollection>("ScreensCollection").AssetList("Layers", &ScreensCollection::Layers);

    // The keys _onShow and _onHide fill _onShowCalls and _onHideCalls, not the events of the same
    // name; the calls are bound to the events when the screen wakes. An authored ID or Layer gives
    // way to the requested pair when ScreenSwitchSystem calls Init.
    registry.Component<ECSUIScreen>("ECSUIScreen")
        .Int("ID", &ECSUIScreen::ID)
        .Int("Layer", &ECSUIScreen::Layer)
        .ComponentList("_extensions", &ECSUIScreen::_extensions)
        .ComponentList("_showSwitchersChain", &ECSUIScreen::_showSwitchersChain)
        .ComponentList("_hideSwitchersChain", &ECSUIScreen::_hideSwitchersChain)
        .ComponentRecordList<Engine::Component, ScreenCall>("_onShow", &ECSUIScreen::_onShowCalls,
                                                            {Engine::FieldDef::String("method").MakeRequired()},
                                                            &MakeScreenCall)
        .ComponentRecordList<Engine::Component, ScreenCall>("_onHide", &ECSUIScreen::_onHideCalls,
                                                            {Engine::FieldDef::String("method").MakeRequired()},
                                                            &MakeScreenCall);
    RegisterSwitcherTypes(registry);
    // GetSystems hands both fields to ScreenSwitchSystem. Without a collection no template is
    // found, and without a root there is nothing to create a screen under.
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
    // The _button field is declared in WordEventButton, so its address is a pointer to a member of
    // that base; naming Engine::Button explicitly lets it convert to the derived class. A new
    // state needs a row here as well as a case in StateTransitionButton::Do.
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
    // No fields to author: the world comes through Init and the tap through OnPointerDown.
    registry.Component<TTSButton>("TTSButton");
    using Modules::RP::UI::SceneComponents::PauseButton;
    // Without a button, PauseButton::Init returns before it registers a click handler.
    registry.Component<PauseButton>("PauseButton").ComponentRef("_button", &PauseButton::_button).Required();
}

} // namespace UICoreECS
