/*
 * Loads feedback components from JSON content and checks that the instantiated objects have their
 * fields filled. Each test writes files into a sandbox, loads a template through the shared
 * registry, and instantiates it into a fresh scene before looking at the components. References to
 * child objects must resolve to the new instances, while clip addresses resolve to shared assets.
 * A template with an unknown clip address must fail to load and name the offending field.
 */
#include <gtest/gtest.h>

#include "currency/RecordingStore.h"
#include "data/ContentCases.h"
#include "feedback/Registration.h"
#include "feedback/SoundController.h"
#include "feedback/VibroSettings.h"
#include "feedback/VibroSettingsInstaller.h"
#include "feedback/VibroSwitchButton.h"
#include "platform/audio/Registration.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Modules::RP::SoundController;
using Modules::VibroService::VibroSettings;
using Modules::VibroService::VibroSettingsInstaller;
using Modules::VibroService::VibroSwitchButton;
using RampartTest::ContentSandbox;
using RampartTest::ExpectOneError;

// The registry is built once, on the first call, and is never deleted, so it stays valid for
// sandboxes in later tests. Audio types are needed beside the feedback types because the templates
// also contain AudioClip and AudioSource.
const Engine::ComponentRegistry& Registry() {
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        Engine::RegisterAudioTypes(*reg);
        Modules::RP::RegisterFeedbackTypes(*reg);
        return reg;
    }();
    return *registry;
}

TEST(FeedbackRegistration, TheSoundControllerGetsItsChannelsAndClips) {
    ContentSandbox sandbox(Registry());
    sandbox.Write("sounds/click.json",
                  R"({"kind": "asset", "type": "AudioClip", "Name": "click", "Length": 0.1})");
    sandbox.Write("sounds/win.json",
                  R"({"kind": "asset", "type": "AudioClip", "Name": "win", "Length": 1.5})");
    // Channels are named by child object, and clips by their path without the .json ending. The
    // clip files are written above, so both addresses can be found when the template loads.
    sandbox.Write("templates/sound.json", R"({"kind": "template", "components": [{"type": "SoundController",
        "_audioSource": [{"object": "A"}, {"object": "B"}], "_click": "sounds/click", "_levelWin": "sounds/win"}],
        "children": [{"name": "A", "components": [{"type": "AudioSource"}]},
                     {"name": "B", "components": [{"type": "AudioSource", "Volume": 0.5}]}]})");
    sandbox.Write("templates/quiet.json", R"({"kind": "template", "components": [{"type": "SoundController",
        "SoundEnabled": false, "_shoot": "sounds/missing"}]})");
    Engine::ContentErrors errors;
    const auto sound = sandbox.Content().LoadTemplate("templates/sound", errors);
    ASSERT_NE(sound, nullptr) << errors.Format();
    Engine::SceneManager manager;
    manager.CreateScene("Game");
    Engine::SceneObject* root = Engine::Instantiate(manager, *sound);
    const SoundController* controller = root->GetComponent<SoundController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->SoundEnabled);
    ASSERT_EQ(controller->_audioSource.size(), 2u);
    // The reference must point at the source on the instantiated child A, so the pointers are
    // compared rather than the values.
    EXPECT_EQ(controller->_audioSource[0].Get(), root->GetChild(0)->GetComponent<AudioSource>());
    EXPECT_EQ(controller->_audioSource[1]->Volume, 0.5f);
    // Loading the same address again yields the same clip object, which is why pointer equality
    // holds.
    EXPECT_EQ(controller->_click, sandbox.Content().LoadAsset<AudioClip>("sounds/click", errors));
    ASSERT_NE(controller->_levelWin, nullptr);
    EXPECT_EQ(controller->_levelWin->Length, 1.5f);
    // A clip field left out of the template stays null and is no error, unlike an address that
    // cannot be found.
    EXPECT_EQ(controller->_hit, nullptr);
    EXPECT_EQ(SoundController::Instance(), controller);

    // A clip address that names nothing refuses the template.
    Engine::ContentErrors missing;
    EXPECT_EQ(sandbox.Content().LoadTemplate("templates/quiet", missing), nullptr);
    ASSERT_FALSE(missing.Empty());
    // The pointer is a path into the JSON: the first entry of "components", then its "_shoot"
    // field.
    EXPECT_EQ(missing.Items()[0].Pointer, "/components/0/_shoot") << missing.Format();
}

TEST(FeedbackRegistration, TheVibrationToggleShowsItsTwoLooks) {
    Engine::MemoryKeyValueStore store;
    RampartTest::ScopedPrefs prefs(store);
    Engine::Log::ScopedCapture log; // no application container here: logged, the stored setting is used
    // The enabled flag is static and may carry a value from an earlier test, so it is set to a
    // known state first.
    VibroSettings::SetVibroEnabled(true);
    ContentSandbox sandbox(Registry());
    // "On" starts inactive and "Off" active, the reverse of what is expected at the end, so the
    // final checks pass only if the toggle sets both views itself when it wakes.
    sandbox.Write("templates/settings.json", R"({"kind": "template",
        "components": [{"type": "VibroSettingsInstaller"}],
        "children": [{"name": "Toggle", "components": [{"type": "VibroSwitchButton",
                          "_activeView": "On", "_inActiveView": "Off"}],
                      "children": [{"name": "On", "active": false}, {"name": "Off"}]}]})");
    Engine::ContentErrors errors;
    const auto settings = sandbox.Content().LoadTemplate("templates/settings", errors);
    ASSERT_NE(settings, nullptr) << errors.Format();
    Engine::SceneManager manager;
    manager.CreateScene("Main");
    Engine::SceneObject* root = Engine::Instantiate(manager, *settings);
    EXPECT_NE(root->GetComponent<VibroSettingsInstaller>(), nullptr);
    Engine::SceneObject* toggle = root->GetChild(0);
    const VibroSwitchButton* button = toggle->GetComponent<VibroSwitchButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->_activeView.Get(), toggle->GetChild(0));
    EXPECT_EQ(button->_inActiveView.Get(), toggle->GetChild(1));
    // Vibration is on by default: the "on" look shows, the "off" look is hidden.
    EXPECT_TRUE(toggle->GetChild(0)->ActiveSelf());
    EXPECT_FALSE(toggle->GetChild(1)->ActiveSelf());
}

} // namespace
