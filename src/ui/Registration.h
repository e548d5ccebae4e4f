#pragma once
// Registers the screen module's types with the content registry. Components: ECSUIScreen (ID, Layer,
// _extensions, _showSwitchersChain, _hideSwitchersChain), UICoreSystemsProvider (_uiRoot, _screens),
// ShowScreenButton (_button, _targetID, _targetLayer), StateTransitionButton (_button, _state by name
// or number) and TTSButton. Assets: ScreensCollection (Layers: layer assets), ScreenCollectionLayer
// (LayerID, Screens: entry assets) and ScreenIDEntry (ID, Screen: a screen template):
//     {"kind": "asset", "type": "ScreenIDEntry", "ID": 1, "Screen": "screens/GamePlay"}
// Limitations: the screens' show and hide events are bound in code, not authored.
#include "platform/content/ComponentRegistry.h"

namespace UICoreECS {

// Adds every type of the screen module and of the game's state controls to `registry`.
void RegisterScreenTypes(Engine::ComponentRegistry& registry);

} // namespace UICoreECS
