// The game's sounds as the shipped content plays them, headless: the effects of a played level and the
// background tune with its own stored switch.
#include <gtest/gtest.h>

#include <string>

#include "app/lib/GameHarness.h"
#include "feedback/MusicPlayer.h"
#include "feedback/MusicSwitchButton.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "platform/store/GlobalStore.h"

namespace {

TEST(GameSound, APlayedLevelSoundsItsEventsAndTheTuneHasItsOwnSwitch) {
    // Declared outside the inner block so that it outlives the game that plays through it; the
    // backend is unset only after the game is destroyed.
    Engine::SilentAudioBackend sound;
    Engine::Audio::SetBackend(&sound);
    {
        App::GameHarness game;
        ASSERT_TRUE(game.Boot());
        game.Advance(1.5);
        Modules::RP::MusicPlayer* music = Modules::RP::MusicPlayer::Instance();
        ASSERT_NE(music, nullptr) << "the game scene holds the tune";
        ASSERT_NE(music->_source.Get(), nullptr);
        EXPECT_TRUE(music->_source->IsPlaying());
        EXPECT_TRUE(music->_source->Loop);

        // ToggleMusic returns the new setting, so false here means the tune was just switched off.
        EXPECT_FALSE(Modules::RP::MusicPlayer::ToggleMusic());
        EXPECT_FALSE(music->_source->IsPlaying());
        // The fallback of -1 is neither setting, so a switch that was never stored fails the check
        // instead of passing as off.
        EXPECT_EQ(Engine::Prefs().GetInt("music_enabled", -1), 0);
        EXPECT_TRUE(Modules::RP::MusicPlayer::ToggleMusic());
        EXPECT_TRUE(music->_source->IsPlaying());
        EXPECT_EQ(Engine::Prefs().GetInt("music_enabled", -1), 1);

        ASSERT_TRUE(game.PlayScript(std::string(RAMPART_SOURCE_DIR) + "/scripts/play/level1.json"));
        // The result is not used; the assertion on the next line looks at the screen itself.
        game.RunUntil([&] { return game.ScreenShown("BonusChoiceScreen"); }, 90.0);
        ASSERT_TRUE(game.ScreenShown("BonusChoiceScreen")) << "the level was won";
        // Asks only that each clip played at least once, as the exact number depends on the course
        // of the level.
        for (const char* clip : {"click", "screen_switch", "shoot", "hit", "kill", "coin", "level_win"}) {
            SCOPED_TRACE(clip);
            EXPECT_GT(sound.PlayCount(clip), 0);
        }
    }
    Engine::Audio::SetBackend(nullptr);
}

TEST(GameSound, TheGameplayScreensMusicToggleSwitchesTheTuneAndShowsTheSetting) {
    Engine::SilentAudioBackend sound;
    Engine::Audio::SetBackend(&sound);
    {
        App::GameHarness game;
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.TapIntoPlay());
        ASSERT_TRUE(game.RunUntil([&] { return game.ScreenShown("GameplayScreen"); }, 5.0));
        Modules::RP::MusicPlayer* music = Modules::RP::MusicPlayer::Instance();
        ASSERT_NE(music, nullptr);
        const auto* toggle = game.GetRuntime().GetScenes().FindObjectOfType<Modules::RP::MusicSwitchButton>();
        ASSERT_NE(toggle, nullptr);
        // Tells whether the on or the off view is active; a view that is not set counts as hidden.
        // The checks ask for both, since a toggle showing both looks at once would pass a test of
        // one alone.
        const auto shown = [toggle](bool onLook) {
            const Engine::SceneObject* view = (onLook ? toggle->_activeView : toggle->_inActiveView).Get();
            return view && view->ActiveInHierarchy();
        };
        EXPECT_TRUE(shown(true) && !shown(false));
        // Starts with off because the tune is on at first. Ending with on matters as well: the
        // ToggleMusic call after the loop expects to switch it off.
        for (const bool on : {false, true}) {
            SCOPED_TRACE(on ? "switched back on" : "switched off");
            ASSERT_EQ(game.Click("MusicToggle"), Engine::ClickResult::Clicked);
            game.Advance(0.1);
            EXPECT_EQ(Engine::Prefs().GetInt("music_enabled", -1), on ? 1 : 0);
            EXPECT_EQ(music->_source->IsPlaying(), on);
            EXPECT_EQ(shown(true), on);
            EXPECT_EQ(shown(false), !on);
        }
        // A flip from elsewhere (the window's N key) shows on the toggle in the next frame.
        EXPECT_FALSE(Modules::RP::MusicPlayer::ToggleMusic());
        game.Advance(0.05);
        EXPECT_TRUE(shown(false) && !shown(true));
        EXPECT_FALSE(music->_source->IsPlaying());
    }
    Engine::Audio::SetBackend(nullptr);
}

} // namespace
