// The player's sound setting: on for a fresh install, flipped and stored by the toggle, and obeyed
// by the sound controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "feedback/SoundController.h"
#include "feedback/SoundSettings.h"
#include "feedback/SoundSwitchButton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/GlobalStore.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

using Modules::RP::SoundSettings;

// Provides an empty in-memory store as the active preferences, a scene, and a toggle with its two
// views. Each test makes its own stage, so stored values do not leak between cases.
struct SoundStage {
    SoundStage() {
        Engine::SetPrefs(&store);
        scenes.CreateScene("Game", 1);
    }
    ~SoundStage() {
        // The store is detached first so that Load finds no saved value and falls back to the
        // default; it also keeps the preferences from pointing at a destroyed member.
        Engine::SetPrefs(nullptr);
        SoundSettings::Load(); // back to the default (on) for other tests
    }
    Modules::RP::SoundSwitchButton& Toggle() {
        Engine::SceneObject& object = scenes.CreateObject("SoundToggle");
        object.SetActive(false);
        on = &scenes.CreateObject("On", &object);
        off = &scenes.CreateObject("Off", &object);
        auto& toggle = object.AddComponent<Modules::RP::SoundSwitchButton>();
        toggle._activeView = on;
        toggle._inActiveView = off;
        object.SetActive(true); // wakes with its fields set, as content builds it
        return toggle;
    }
    Engine::MemoryKeyValueStore store;
    Engine::SceneManager scenes;
    Engine::SceneObject* on = nullptr;
    Engine::SceneObject* off = nullptr;
};

TEST(SoundSetting, AFreshInstallPlaysAndEachToggleFlipsAndStoresTheSetting) {
    SoundStage s;
    Engine::SceneObject& soundObject = s.scenes.CreateObject("Sound");
    auto& source = s.scenes.CreateObject("Channel", &soundObject).AddComponent<Engine::AudioSource>();
    // SoundEnabled is left untouched, so the silence checked below can only come from the player's
    // setting.
    auto& sound = soundObject.AddComponent<Modules::RP::SoundController>();
    sound._audioSource.emplace_back(&source);
    sound._click = std::make_shared<Engine::AudioClip>("click", 1.0f);

    auto& toggle = s.Toggle();
    EXPECT_TRUE(SoundSettings::SoundOn());
    EXPECT_TRUE(s.on->ActiveSelf() && !s.off->ActiveSelf());

    toggle.Toggle();
    // The fallback -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(s.store.GetInt(SoundSettings::SaveKey, -1), 0);
    EXPECT_TRUE(!s.on->ActiveSelf() && s.off->ActiveSelf());
    sound.OnClick();
    // The source was given no clip at the start, so a null clip shows that the click never reached
    // it.
    EXPECT_EQ(source.Clip, nullptr) << "nothing plays while sound is off";

    toggle.Toggle();
    EXPECT_EQ(s.store.GetInt(SoundSettings::SaveKey, -1), 1);
    sound.OnClick();
    ASSERT_NE(source.Clip, nullptr);
    EXPECT_EQ(source.Clip->Name, "click");
}

TEST(SoundSetting, TheStoredValueIsReadAtStartAndOnlyOneMeansOn) {
    // The integer 2 reads as off: the test is for equality with 1, not for a nonzero value.
    for (const auto& [stored, on] : std::initializer_list<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}}) {
        SoundStage s;
        // Must be written before the toggle is created. Nothing here calls Load, so creating the
        // toggle has to be enough for the setting and the look to follow the store.
        s.store.SetInt(SoundSettings::SaveKey, stored);
        s.Toggle();
        EXPECT_EQ(SoundSettings::SoundOn(), on) << stored;
        EXPECT_EQ(s.on->ActiveSelf(), on) << stored;
    }
    SoundStage s;
    s.store.SetString(SoundSettings::SaveKey, "yes");
    // Text under the key is treated like a missing value and gives on, whereas an integer other
    // than 1 gives off.
    SoundSettings::Load();
    EXPECT_TRUE(SoundSettings::SoundOn()) << "a mistyped value reads as on";
}

} // namespace
