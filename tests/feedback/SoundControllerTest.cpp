/*
 * Exercises the pool of audio channels behind the sound controller, using a silent backend that
 * records what would be heard. A request goes to the first channel that is not playing, and when
 * all are busy a randomly chosen one is cut off. The fixture builds the controller and its
 * channels, advances time by ticking the loop, and reads the result back from the backend. The
 * backend and the random source are shared state, so the fixture installs and seeds them before
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "feedback/SoundController.h"
#include "platform/audio/AudioDriver.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/scene/Loop.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Modules::RP::SoundController;

std::shared_ptr<AudioClip> Clip(const std::string& name, float length = 1.0f) {
    return std::make_shared<AudioClip>(name, length);
}

// A game scene with a sound controller and its channels, at 60 frames per second, into a silent backend.
class SoundControllerTest : public ::testing::Test {
protected:
    // The scene, loop and driver are initialised from members declared above them, so the
    // declaration order of the fields matters. The fixed seed keeps random choices repeatable
    // between runs.
    SoundControllerTest() : scene(scenes.CreateScene("Game", 1)), loop(scenes), driver(loop) {
        Engine::Audio::SetBackend(&backend);
        Engine::Random::InitState(1);
    }
    // The audio system holds a plain pointer to the backend member, so it is cleared before that
    // member is destroyed.
    ~SoundControllerTest() override { Engine::Audio::SetBackend(nullptr); }

    // Builds one child object per channel, then the controller on the parent. New channels are
    // appended to the shared list, so a test that makes a second controller has to clear the list
    // first.
    SoundController& MakeController(int sources) {
        Engine::SceneObject& object = scenes.CreateObject("Sound");
        for (int i = 0; i < sources; ++i) {
            auto& channel =
                scenes.CreateObject("Channel" + std::to_string(i), &object).AddComponent<AudioSource>();
            channels.push_back(&channel);
        }
        SoundController& controller = object.AddComponent<SoundController>();
        // Hands over the whole list, not just the sources made by this call.
        for (AudioSource* channel : channels) controller._audioSource.emplace_back(channel);
        return controller;
    }
    // The name of the clip each channel plays ("" for a silent one).
    std::vector<std::string> Playing() const {
        std::vector<std::string> names;
        for (AudioSource* channel : channels) {
            // The backend is asked instead of the source's Clip field, because a clip can stay
            // assigned to a source that is no longer playing.
            const AudioClip* clip = backend.GetClip(channel->GetObjectId());
            names.push_back(clip ? clip->Name : "");
        }
        return names;
    }
    void Ticks(int frames) {
        for (int i = 0; i < frames; ++i) loop.Tick();
    }

    Engine::SilentAudioBackend backend;
    Engine::SceneManager scenes;
    Engine::Scene& scene;
    Engine::Loop loop;
    Engine::AudioDriver driver;
    std::vector<AudioSource*> channels;
    Engine::Log::ScopedCapture log;
};

struct PoolCase {
    const char* Name;
    std::vector<bool> Busy; // channels already playing a long sound
    std::vector<std::string> After;
};

class SoundPool : public SoundControllerTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(SoundPool, TheFirstChannelThatIsNotPlayingGetsTheSound) {
    const PoolCase& c = GetParam();
    SoundController& controller = MakeController(static_cast<int>(c.Busy.size()));
    for (std::size_t i = 0; i < c.Busy.size(); ++i) {
        if (!c.Busy[i]) continue;
        // The busy channels are started directly, without the controller, so the starting pattern
        // does not depend on the choice being tested.
        channels[i]->Clip = Clip("busy", 10.0f);
        channels[i]->Play();
    }
    controller.LoadAndPlay(Clip("new"));
    EXPECT_EQ(Playing(), c.After);
}

// For example, with channels 0 and 2 busy the search passes channel 0 and stops at channel 1,
// giving "busy", "new", "busy".
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPool,
    ::testing::Values(PoolCase{"AllFree", {false, false, false}, {"new", "", ""}},
                      PoolCase{"FirstBusy", {true, false, false}, {"busy", "new", ""}},
                      PoolCase{"FirstTwoBusy", {true, true, false}, {"busy", "busy", "new"}},
                      PoolCase{"OnlyTheMiddleBusy", {false, true, false}, {"new", "busy", ""}},
                      PoolCase{"AGapInTheMiddle", {true, false, true}, {"busy", "new", "busy"}},
                      PoolCase{"OneChannel", {false}, {"new"}}),
    [](const ::testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.Name); });

TEST_F(SoundControllerTest, AChannelIsFreeAgainOnceItsSoundHasEnded) {
    SoundController& controller = MakeController(3);
    controller.LoadAndPlay(Clip("short", 0.1f));
    controller.LoadAndPlay(Clip("long", 5.0f));
    EXPECT_EQ(Playing(), (std::vector<std::string>{"short", "long", ""}));
    // Seven frames at 60 per second pass the 0.1 s clip but not the 5 s one, so the search finds
    // channel 0 free again and never gets to channel 2.
    Ticks(7); // 0.117 s
    controller.LoadAndPlay(Clip("next"));
    EXPECT_EQ(Playing(), (std::vector<std::string>{"next", "long", ""}));
}

// For each of 40 seeds, fills three channels, forces a reuse, restores the starting state and
// forces it again with the same seed. One round proves that a single channel restarts and that the
// choice is repeatable; all rounds together prove that each of the three can be chosen.
TEST_F(SoundControllerTest, WhenEveryChannelPlaysARandomOneIsCutOffAndReused) {
    std::set<std::size_t> chosen;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        // The previous round destroyed its channels, so the old pointers must go before new ones
        // are added.
        channels.clear();
        SoundController& controller = MakeController(3);
        controller.LoadAndPlay(Clip("a", 10.0f));
        controller.LoadAndPlay(Clip("b", 10.0f));
        controller.LoadAndPlay(Clip("c", 10.0f));
        // Moves the play times above zero, so that a channel playing on can be told from one that
        // was restarted.
        Ticks(3);

        // Seeds the random source, plays "d" over the full pool and returns the index of the
        // channel that changed, or 3 if none did.
        auto pickWith = [&](uint64_t s) {
            Engine::Random::InitState(s);
            controller.LoadAndPlay(Clip("d", 10.0f));
            const std::vector<std::string> now = Playing();
            const std::vector<std::string> before = {"a", "b", "c"};
            // The size serves as "nothing replaced yet"; the loop also uses it to notice a second
            // replaced channel.
            std::size_t replaced = now.size();
            for (std::size_t i = 0; i < now.size(); ++i) {
                if (now[i] == before[i]) {
                    EXPECT_GT(channels[i]->GetTime(), 0.0f) << "an untouched channel keeps playing on";
                    continue;
                }
                EXPECT_EQ(now[i], "d");
                EXPECT_EQ(replaced, now.size()) << "only one channel is reused";
                replaced = i;
                EXPECT_FLOAT_EQ(channels[i]->GetTime(), 0.0f)
                    << "the reused channel starts from the beginning";
            }
            return replaced;
        };
        const std::size_t first = pickWith(seed);
        // Stops here when no channel was replaced, since the result is used as an index below.
        ASSERT_LT(first, 3u) << "seed " << seed;
        chosen.insert(first);

        // The same seed makes the same choice (the engine's shared random source decides).
        channels[first]->Clip = Clip(std::string(1, static_cast<char>('a' + first)), 10.0f);
        // Puts the original name back on the reused channel, for example "b" for index 1, so the
        // comparison with "a", "b", "c" works for the second pick.
        channels[first]->Play();
        // Gives the restored channel a play time above zero, which the second pick requires if it
        // leaves that channel alone.
        Ticks(1);
        EXPECT_EQ(pickWith(seed), first) << "seed " << seed;
        scenes.DestroyImmediate(controller.GetSceneObject());
    }
    EXPECT_EQ(chosen.size(), 3u) << "every channel can be the one reused";
}

TEST_F(SoundControllerTest, NothingPlaysWhenSoundIsDisabledOrThereAreNoChannels) {
    SoundController& disabled = MakeController(2);
    disabled.SoundEnabled = false;
    disabled.LoadAndPlay(Clip("x"));
    // The shortcut methods must obey the switch just as a direct LoadAndPlay does.
    disabled.OnClick();
    EXPECT_EQ(backend.TotalPlays(), 0);

    // Without this the new controller would receive the two channels of the disabled one.
    channels.clear();
    SoundController& empty = MakeController(0);
    empty.LoadAndPlay(Clip("x"));
    EXPECT_EQ(backend.TotalPlays(), 0);
    // Disabled sound and an empty pool are both normal states, so neither may log anything.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SoundControllerTest, DestroyedChannelsAreSkipped) {
    SoundController& controller = MakeController(3);
    // The controller's list still has an entry for the destroyed source, which the search must
    // pass over. The raw pointer channels[0] may not be used from here on.
    scenes.DestroyImmediate(channels[0]->GetSceneObject());
    channels[1]->Clip = Clip("busy", 10.0f);
    channels[1]->Play();
    controller.LoadAndPlay(Clip("new"));
    EXPECT_EQ(backend.GetClip(channels[2]->GetObjectId())->Name, "new");

    // With only destroyed or busy channels left, the busy one is reused.
    scenes.DestroyImmediate(channels[2]->GetSceneObject());
    controller.LoadAndPlay(Clip("last"));
    EXPECT_EQ(backend.GetClip(channels[1]->GetObjectId())->Name, "last");

    scenes.DestroyImmediate(channels[1]->GetSceneObject());
    // With all three sources destroyed there is nothing to reuse, so the request must end without
    // a play and without touching a dead entry.
    const int plays = backend.TotalPlays();
    controller.LoadAndPlay(Clip("none"));
    EXPECT_EQ(backend.TotalPlays(), plays);
}

TEST_F(SoundControllerTest, AnUnsetClipPlaysNothingAndIsReportedOnce) {
    SoundController& controller = MakeController(2);
    controller.LoadAndPlay(Clip("keep", 10.0f));
    controller.OnCoinPickup(); // _coin was never set
    controller.OnLadderFall();
    EXPECT_EQ(Playing(), (std::vector<std::string>{"keep", ""}));
    // Two different shortcuts ask for unset clips, yet one entry is logged; neither request may
    // disturb the channel that is playing.
    EXPECT_EQ(log.Count("SoundController on 'Sound': asked to play a clip that is not set"), 1);
}

// Pairs each method name with a pointer to the clip field it should play. Every clip carries its
// method's name, so a shortcut wired to the wrong field shows up as a wrong name in the backend's
// history.
TEST_F(SoundControllerTest, EachShortcutPlaysItsClipAndIsCallableByName) {
    using ClipField = std::shared_ptr<AudioClip> SoundController::*;
    struct Shortcut {
        const char* Method;
        ClipField Field;
    };
    const std::vector<Shortcut> shortcuts = {
        {"OnClick", &SoundController::_click},
        {"OnShoot", &SoundController::_shoot},
        {"OnEnemyHit", &SoundController::_hit},
        {"OnPlayerHit", &SoundController::_playerHit},
        {"OnInteractiveObjectActivate", &SoundController::_activeObject},
        {"OnLevelWin", &SoundController::_levelWin},
        {"OnLevelFail", &SoundController::_levelFail},
        {"OnCoinPickup", &SoundController::_coin},
        {"OnLadderFall", &SoundController::_onLadderFall},
    };
    SoundController& controller = MakeController(1);
    for (const Shortcut& s : shortcuts)
        controller.*(s.Field) = Clip(std::string("clip of ") + s.Method, 0.01f);
    for (const Shortcut& s : shortcuts) {
        // Calling by text checks the binding as well as the method: a misspelt or unbound name
        // fails here.
        ASSERT_TRUE(controller.CallMethod(s.Method)) << s.Method;
        ASSERT_FALSE(backend.History().empty());
        EXPECT_EQ(backend.History().back().Clip, std::string("clip of ") + s.Method);
    }
    // Equal totals mean that each shortcut started exactly one sound.
    EXPECT_EQ(backend.TotalPlays(), static_cast<int>(shortcuts.size()));
}

TEST_F(SoundControllerTest, InstanceIsTheControllerOfTheSceneWhileItExists) {
    EXPECT_EQ(SoundController::Instance(), nullptr);
    SoundController& controller = MakeController(1);
    EXPECT_EQ(SoundController::Instance(), &controller);
    // The assignment sets _hit and also yields the pointer that is passed on to be played.
    SoundController::Instance()->LoadAndPlay(controller._hit = Clip("hit"));
    EXPECT_EQ(Playing(), (std::vector<std::string>{"hit"}));
    Engine::Destroy(controller.GetSceneObject());
    // Engine::Destroy takes effect during the tick, so the instance is checked only afterwards.
    loop.Tick();
    EXPECT_EQ(SoundController::Instance(), nullptr);
}

} // namespace
