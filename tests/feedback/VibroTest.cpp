/*
 * Follows the vibration setting from the store to the haptic pulse and the settings toggle.
 * Constructing a VibroSettings loads the stored value into both the instance and a static flag,
 * and Misc::PlayVibro obeys that flag. The installer binds one instance into the application
 * container, where the toggle looks it up as it wakes; without one the toggle logs the problem and
 * works from the stored setting. A press flips the setting, saves it, swaps the two views and pops
 * the button's scale through a tween.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/container/MonoContainer.h"
#include "currency/RecordingStore.h"
#include "feedback/Misc.h"
#include "feedback/VibroSettings.h"
#include "feedback/VibroSettingsInstaller.h"
#include "feedback/VibroSwitchButton.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/tween/TweenManager.h"

namespace {

using Engine::Haptics::HapticStrength;
using Modules::Root::ContainerComponentModel::AMonoInstaller;
using Modules::Root::ContainerComponentModel::AppContainer;
using Modules::RP::Misc;
using Modules::VibroService::VibroSettings;
using Modules::VibroService::VibroSettingsInstaller;
using Modules::VibroService::VibroSwitchButton;
using RampartTest::RecordingStore;
using RampartTest::ScopedPrefs;

// Every test starts with vibration on (the shared value) and no pulses recorded.
class VibroTest : public ::testing::Test {
protected:
    // The enabled flag and the pulse record outlive a single test, so both are reset before and
    // after each one.
    void SetUp() override {
        VibroSettings::SetVibroEnabled(true);
        Engine::Haptics::ClearRecord();
    }
    void TearDown() override {
        VibroSettings::SetVibroEnabled(true);
        Engine::Haptics::ClearRecord();
    }
    Engine::Log::ScopedCapture log;
};

// One stored value and what loading it should give. An empty Stored means that the key is absent,
// which differs from a stored 0, and Warned marks values of the wrong type.
struct StoredCase {
    const char* Name;
    std::optional<Engine::StoredValue> Stored;
    bool Enabled;
    bool Warned;
};

class VibroStoredValue : public VibroTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(VibroStoredValue, OnlyOneMeansOnAndAMissingKeyMeansOn) {
    const StoredCase& c = GetParam();
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    // At most one of the three branches matches, so the value is written with the type it has in
    // the case; the type is part of what is tested.
    if (c.Stored) {
        if (auto* i = std::get_if<int>(&*c.Stored)) store.SetInt("vibro_enabled", *i);
        if (auto* f = std::get_if<float>(&*c.Stored)) store.SetFloat("vibro_enabled", *f);
        if (auto* s = std::get_if<std::string>(&*c.Stored)) store.SetString("vibro_enabled", *s);
    }
    // Starting from the opposite value means a load that did nothing would fail the check.
    VibroSettings::SetVibroEnabled(!c.Enabled); // the load must overwrite it
    // The constructor does the loading; there is no separate call.
    VibroSettings settings;
    EXPECT_EQ(settings.IsEnabled(), c.Enabled);
    EXPECT_EQ(VibroSettings::VibroEnabled(), c.Enabled);
    EXPECT_EQ(log.Count("stored setting 'vibro_enabled' is a"), c.Warned ? 1 : 0);
    EXPECT_EQ(store.Entries().size(), c.Stored ? 1u : 0u) << "loading writes nothing";
}

// An integer counts as on only when it is 1, and other integers mean off without a warning. A
// float or a text is the wrong type, so it is reported and the default applies: even the text "0"
// gives on.
INSTANTIATE_TEST_SUITE_P(
    Values, VibroStoredValue,
    ::testing::Values(StoredCase{"Missing", std::nullopt, true, false},
                      StoredCase{"One", Engine::StoredValue(1), true, false},
                      StoredCase{"Zero", Engine::StoredValue(0), false, false},
                      StoredCase{"Two", Engine::StoredValue(2), false, false},
                      StoredCase{"MinusOne", Engine::StoredValue(-1), false, false},
                      StoredCase{"FloatOne", Engine::StoredValue(1.0f), true, true},
                      StoredCase{"TextZero", Engine::StoredValue(std::string("0")), true, true}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.Name); });

TEST_F(VibroTest, SetVibroChangesTheSharedValueAndStoresItAtOnce) {
    RecordingStore store;
    ScopedPrefs prefs(store);
    VibroSettings settings;
    VibroSettings other; // every instance follows the shared value through VibroEnabled
    settings.SetVibro(false);
    EXPECT_FALSE(VibroSettings::VibroEnabled());
    EXPECT_FALSE(settings.IsEnabled());
    // IsEnabled answers from the instance and VibroEnabled from the shared flag, so the two can
    // differ after another instance has changed the setting.
    EXPECT_TRUE(other.IsEnabled()) << "another instance keeps its own copy until it loads";
    settings.SetVibro(true);
    // Each change is written and saved before the call returns. The journal holds nothing from the
    // two constructors, so loading alone does not write.
    EXPECT_EQ(store.Journal,
              (std::vector<std::string>{"set vibro_enabled=0", "save", "set vibro_enabled=1", "save"}));
}

TEST_F(VibroTest, PlayVibroPlaysOnlyWhileVibrationIsOn) {
    for (HapticStrength strength : Engine::Haptics::AllStrengths()) {
        for (bool enabled : {true, false}) {
            Engine::Haptics::ClearRecord();
            // Changes only the shared flag, with no settings object or store involved, since that
            // flag is what PlayVibro consults.
            VibroSettings::SetVibroEnabled(enabled);
            Misc::PlayVibro(strength);
            EXPECT_EQ(Engine::Haptics::PlayedCount(strength), enabled ? 1 : 0)
                << Engine::Haptics::ToString(strength) << (enabled ? " on" : " off");
            // The total is checked beside the count for this strength, so an extra pulse of
            // another strength would be noticed.
            EXPECT_EQ(Engine::Haptics::PlayedCount(), enabled ? 1 : 0);
        }
    }
}

// The application scene with the vibration installer, and a settings screen with the toggle.
struct SettingsScene {
    // The application object is completed before the toggle, because the toggle looks for the
    // container as it wakes.
    explicit SettingsScene(bool withContainer) {
        scenes.CreateScene("App", 0);
        if (withContainer) {
            Engine::SceneObject& app = scenes.CreateObject("App");
            // Kept inactive while it is put together: the container runs its installers on waking,
            // so the list must be filled by then.
            app.SetActive(false);
            container = &app.AddComponent<AppContainer>();
            auto& installer = app.AddComponent<VibroSettingsInstaller>();
            container->_monoInstallers.push_back(Engine::Ref<AMonoInstaller>(&installer));
            app.SetActive(true);
        }
        Engine::SceneObject& toggle = scenes.CreateObject("VibroToggle");
        // Inactive for the same reason: both views have to be assigned before the toggle wakes and
        // shows the stored setting.
        toggle.SetActive(false);
        on = &scenes.CreateObject("On", &toggle);
        off = &scenes.CreateObject("Off", &toggle);
        button = &toggle.AddComponent<VibroSwitchButton>();
        button->_activeView = on->GetHandle();
        button->_inActiveView = off->GetHandle();
        toggle.SetActive(true);
    }
    // "on" / "off" for the look shown, "both" / "none" for a broken one.
    std::string Look() const {
        if (on->ActiveSelf() && off->ActiveSelf()) return "both";
        if (on->ActiveSelf()) return "on";
        if (off->ActiveSelf()) return "off";
        return "none";
    }

    Engine::SceneManager scenes;
    Engine::Loop loop{scenes};
    AppContainer* container = nullptr;
    Engine::SceneObject* on = nullptr;
    Engine::SceneObject* off = nullptr;
    VibroSwitchButton* button = nullptr;
};

TEST_F(VibroTest, TogglingFromAFreshInstallTurnsVibrationOffAndOnAgain) {
    RecordingStore store;
    ScopedPrefs prefs(store);
    SettingsScene s(true);
    // Compares pointers, because a separate object holding an equal value would pass a comparison
    // of values.
    ASSERT_EQ(s.button->_playerSettings, s.container->Component<VibroSettings>())
        << "the container's setting";
    EXPECT_EQ(s.Look(), "on");
    Misc::PlayVibro(HapticStrength::Light);
    EXPECT_EQ(Engine::Haptics::PlayedCount(), 1) << "a fresh install vibrates";

    s.button->OnPointerDown();
    EXPECT_EQ(store.GetInt("vibro_enabled", -1), 0);
    // One press writes the new value and saves it twice. Both writes carry 0, so the setting is
    // flipped once and the second write only repeats it.
    EXPECT_EQ(store.Journal,
              (std::vector<std::string>{"set vibro_enabled=0", "save", "set vibro_enabled=0", "save"}));
    EXPECT_EQ(s.Look(), "off");
    Misc::PlayVibro(HapticStrength::Rigid);
    // The count is still 1 from the pulse before the press.
    EXPECT_EQ(Engine::Haptics::PlayedCount(), 1) << "no pulse while vibration is off";

    s.button->OnPointerDown();
    EXPECT_EQ(store.GetInt("vibro_enabled", -1), 1);
    EXPECT_EQ(s.Look(), "on");
    Misc::PlayVibro(HapticStrength::Rigid);
    EXPECT_EQ(Engine::Haptics::PlayedCount(), 2);
    // With a container and the installer in place, none of the fallback messages may appear.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VibroTest, TheToggleShowsTheStoredSettingWhenItIsCreated) {
    Engine::MemoryKeyValueStore store;
    // Has to be stored before the scene is built, because the setting is loaded while the
    // container installs.
    store.SetInt("vibro_enabled", 0);
    ScopedPrefs prefs(store);
    SettingsScene s(true);
    EXPECT_FALSE(VibroSettings::VibroEnabled());
    EXPECT_EQ(s.Look(), "off");
    // The name is resolved at run time, so renaming the method without its binding would break the
    // UI button. The press takes the stored 0 to on.
    EXPECT_TRUE(s.button->CallMethod("OnPointerDown")) << "the UI button reaches it by name";
    EXPECT_EQ(s.Look(), "on");
}

TEST_F(VibroTest, WithoutAnApplicationContainerTheToggleReportsItAndStillWorks) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    SettingsScene s(false);
    EXPECT_EQ(log.Count("VibroSwitchButton on 'VibroToggle': there is no application container"), 1);
    // The toggle supplies itself with a setting when no container exists, so a press still flips
    // and stores the value.
    ASSERT_NE(s.button->_playerSettings, nullptr);
    s.button->OnPointerDown();
    EXPECT_EQ(store.GetInt("vibro_enabled", -1), 0);
    EXPECT_EQ(s.Look(), "off");
}

TEST_F(VibroTest, AContainerWithoutTheSettingIsReportedWithTheLookupError) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    Engine::SceneManager scenes;
    scenes.CreateScene("App", 0);
    scenes.CreateObject("App").AddComponent<AppContainer>(); // installs with no installers
    Engine::SceneObject& toggle = scenes.CreateObject("VibroToggle");
    // The object is already active, so the toggle wakes inside AddComponent, before any view could
    // be assigned. The test therefore checks only the message and the fallback setting, not the
    // look.
    auto& button = toggle.AddComponent<VibroSwitchButton>();
    EXPECT_EQ(log.Count("is not at container; using the stored vibration setting"), 1);
    ASSERT_NE(button._playerSettings, nullptr);
}

TEST_F(VibroTest, APressPopsTheScaleFromOnePointOneBackToOne) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    SettingsScene s(true);
    // Created after the scene so that presses from here on find a tween manager; the other tests
    // in this group run without one.
    Engine::TweenManager tweens(s.loop);
    Engine::Transform& transform = s.button->GetTransform();

    s.button->OnPointerDown();
    EXPECT_FLOAT_EQ(transform.GetLocalScale().x, 1.1f) << "the scale jumps to 1.1 at once";
    // Six frames land inside the pop, so the scale must lie strictly between 1.1 and 1.
    for (int i = 0; i < 6; ++i) s.loop.Tick(); // 0.1 s
    const float halfway = transform.GetLocalScale().x;
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 1.1f);

    s.button->OnPointerDown(); // the running pop is killed, not completed: the new one starts at 1.1
    EXPECT_FLOAT_EQ(transform.GetLocalScale().x, 1.1f);
    // A single tween shows that the second press replaced the first pop instead of adding one that
    // would fight over the same scale.
    EXPECT_EQ(tweens.GetTweenCount(), 1);
    for (int i = 0; i < 6; ++i) s.loop.Tick();
    EXPECT_GT(transform.GetLocalScale().x, 1.0f) << "0.1 s into the second pop";
    // Together with the six frames above this makes 13 frames, about 0.217 s after the second
    // press, by which time the pop has ended. All three axes must be exactly back at 1 and the
    // tween gone.
    for (int i = 0; i < 7; ++i) s.loop.Tick();
    EXPECT_FLOAT_EQ(transform.GetLocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(transform.GetLocalScale().y, 1.0f);
    EXPECT_FLOAT_EQ(transform.GetLocalScale().z, 1.0f);
    EXPECT_EQ(tweens.GetTweenCount(), 0);
}

TEST_F(VibroTest, WithoutATweenManagerThePressLeavesTheScaleAtOne) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    SettingsScene s(true);
    ASSERT_EQ(Engine::TweenManager::Current(), nullptr);
    // A scale other than 1 makes the result visible: with nothing to animate it, the press must
    // still write 1 and not leave 1.05 or 1.1 behind.
    s.button->GetTransform().SetLocalScale(glm::vec3(1.05f));
    s.button->OnPointerDown();
    EXPECT_FLOAT_EQ(s.button->GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_FALSE(VibroSettings::VibroEnabled());
}

TEST_F(VibroTest, TheInstallerBindsALoadedSetting) {
    Engine::MemoryKeyValueStore store;
    store.SetInt("vibro_enabled", 0);
    ScopedPrefs prefs(store);
    Modules::Root::ContainerComponentModel::Container container;
    Engine::SceneManager scenes;
    scenes.CreateScene("App", 0);
    auto& installer = scenes.CreateObject("App").AddComponent<VibroSettingsInstaller>();
    // Called directly with a bare container, so binding is checked without an AppContainer running
    // the installer.
    installer.Install(container);
    std::shared_ptr<VibroSettings> bound = container.Component<VibroSettings>();
    ASSERT_NE(bound, nullptr);
    // Both the bound instance and the shared flag must show the stored 0, which proves that the
    // setting was loaded and not just created with its default of on.
    EXPECT_FALSE(bound->IsEnabled());
    EXPECT_FALSE(VibroSettings::VibroEnabled());
}

} // namespace
