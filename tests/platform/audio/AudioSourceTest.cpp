/*
 * Checks how an AudioSource starts, stops and refuses playback, using a silent backend that
 * records plays instead of making sound. The fixture installs that backend in the global
 * Engine::Audio, and its loop and driver move playback forward one frame per tick. Tests act on a
 * source and then read the source, the backend's history and counters, or the captured log.
 * Backend and mute switch are shared by the whole process, so the destructor resets both.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioDriver.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::SilentAudioBackend;

// A scene at 60 frames per second whose sound goes to a silent backend advanced by the loop.
class AudioSourceTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration: the loop needs the scene manager and
    // the driver needs the loop. Reordering the fields below would hand over objects that do not
    // exist yet.
    AudioSourceTest() : scene(scenes.CreateScene("Main", 1)), loop(scenes), driver(loop) {
        Engine::Audio::SetBackend(&backend);
    }
    // The backend is a member and dies right after this body, so Engine::Audio must let go of it
    // first. A mute left on would silence later tests.
    ~AudioSourceTest() override {
        Engine::Audio::SetMuted(false);
        Engine::Audio::SetBackend(nullptr);
    }
    // The object belongs to the scene manager, so the reference holds only until that object is
    // destroyed.
    AudioSource& MakeSource(const char* name, std::shared_ptr<AudioClip> clip = nullptr) {
        auto& source = scenes.CreateObject(name).AddComponent<AudioSource>();
        source.Clip = std::move(clip);
        return source;
    }
    // Ticks until the source stops (at most `limit` frames); the number of frames it took.
    int FramesUntilStopped(const AudioSource& source, int limit = 600) {
        int frames = 0;
        // The limit keeps a source that never stops from hanging the test. A source that is not
        // playing at the call gives 0.
        while (source.IsPlaying() && frames < limit) {
            loop.Tick();
            ++frames;
        }
        return frames;
    }

    SilentAudioBackend backend;
    Engine::SceneManager scenes;
    Engine::Scene& scene;
    Engine::Loop loop;
    Engine::AudioDriver driver;
    // The capture spans the whole test, so messages can be counted at any point in it.
    Engine::Log::ScopedCapture log;
};

TEST_F(AudioSourceTest, APlaybackLastsItsLengthInFramesOfTheLoop) {
    // 0.51 s at 1/60 s per frame: still playing after 30 frames (0.5 s), stopped after the 31st.
    struct Case {
        float Length;
        float Pitch;
        int Frames;
    };
    // The expected count is length × 60 / pitch rounded up: 0.51 s gives 30.6 and so 31 frames, at
    // pitch 2 it gives 15.3 and so 16. The lengths avoid whole frames, where rounding could tip
    // the result.
    for (const Case& c :
         {Case{0.51f, 1.0f, 31}, Case{0.51f, 2.0f, 16}, Case{1.01f, 1.0f, 61}, Case{0.01f, 1.0f, 1}}) {
        AudioSource& source = MakeSource("Source", std::make_shared<AudioClip>("clip", c.Length));
        source.Pitch = c.Pitch;
        source.Play();
        ASSERT_TRUE(source.IsPlaying());
        EXPECT_EQ(FramesUntilStopped(source), c.Frames) << "length " << c.Length << " pitch " << c.Pitch;
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysUntilStopped) {
    AudioSource& source = MakeSource("Music", std::make_shared<AudioClip>("music", 0.5f));
    source.Loop = true;
    source.Play();
    // A hundred frames are about 1.67 s, more than three passes of the clip. GetTime must then lie
    // within the current pass and not add them up.
    for (int i = 0; i < 100; ++i) loop.Tick();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(source.GetTime(), 0.5f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledOrInactiveSourceDoesNotPlay) {
    auto clip = std::make_shared<AudioClip>("clip", 5.0f);
    AudioSource& source = MakeSource("Source", clip);
    source.Play();
    source.enabled = false;
    EXPECT_FALSE(source.IsPlaying());

    // Play on a disabled source is refused with a warning and is not kept for later.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count("AudioSource on 'Source': Play on a disabled or inactive source"), 1);

    source.enabled = true;
    // The source itself is enabled again here, so only the inactive object can be the reason for
    // the refusal.
    source.GetSceneObject().SetActive(false);
    source.PlayOneShot(clip);
    EXPECT_EQ(backend.GetOneShotCount(source.GetObjectId()), 0);
    EXPECT_EQ(log.Count("AudioSource on 'Source': PlayOneShot on a disabled or inactive source"), 1);
    // The one play counted is the first: refused calls never reach the backend.
    EXPECT_EQ(backend.TotalPlays(), 1);
}

TEST_F(AudioSourceTest, PlayingWithoutAClipWarnsAndPlaysNothing) {
    AudioSource& source = MakeSource("Empty");
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count("AudioSource on 'Empty': Play without a clip"), 1);
    EXPECT_EQ(log.Count("AudioSource on 'Empty': PlayOneShot without a clip"), 1);
    EXPECT_EQ(backend.TotalPlays(), 0);
}

TEST_F(AudioSourceTest, DestroyingASourceReleasesItsChannel) {
    AudioSource& source = MakeSource("Source", std::make_shared<AudioClip>("clip", 5.0f));
    source.Play();
    // The id is copied first, because the source must not be touched once its object is destroyed.
    const Engine::ObjectId id = source.GetObjectId();
    ASSERT_EQ(backend.GetPlayingCount(), 1);
    Engine::Destroy(source.GetSceneObject());
    // The channel is checked after one tick, by which time the destruction must have taken effect.
    loop.Tick();
    EXPECT_FALSE(backend.IsPlaying(id));
    EXPECT_EQ(backend.GetPlayingCount(), 0);
}

TEST_F(AudioSourceTest, SettingsAreTakenFromTheSourceWhenAPlaybackStarts) {
    auto clip = std::make_shared<AudioClip>("clip", 1.0f);
    AudioSource& source = MakeSource("Source", clip);
    source.Volume = 0.5f;
    source.PlayOneShot(clip, 0.0f); // Volume × 0: silent
    source.Mute = true;
    // Mute is on only around this call. The history entry must stay inaudible after it is switched
    // off again, since it describes the moment the playback began.
    source.Play();
    source.Mute = false;
    source.Volume = 3.0f; // clamped, still audible
    source.PlayOneShot(clip);
    // The entries follow the order of the calls: one-shot at volume 0, muted Play, one-shot at the
    // clamped volume.
    ASSERT_EQ(backend.History().size(), 3u);
    EXPECT_FALSE(backend.History()[0].Audible);
    EXPECT_FALSE(backend.History()[1].Audible);
    EXPECT_TRUE(backend.History()[2].Audible);
    EXPECT_FALSE(backend.History()[1].OneShot);
    EXPECT_TRUE(source.IsPlaying()) << "a muted source still plays";
}

TEST_F(AudioSourceTest, TheGlobalMuteSilencesWithoutStopping) {
    auto clip = std::make_shared<AudioClip>("clip", 1.0f);
    AudioSource& source = MakeSource("Source", clip);
    // ToggleMuted returns the new state, so the first call gives true and the second false.
    EXPECT_TRUE(Engine::Audio::ToggleMuted());
    EXPECT_TRUE(backend.IsMuted());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FALSE(backend.History().back().Audible);
    EXPECT_FALSE(Engine::Audio::ToggleMuted());
    // The mute state is noted as a playback starts, so a second Play is needed to get an audible
    // entry.
    source.Play();
    EXPECT_TRUE(backend.History().back().Audible);
}

TEST_F(AudioSourceTest, ANewBackendTakesOverTheMuteSwitch) {
    Engine::Audio::SetMuted(true);
    // This backend is local and dies before the fixture's destructor runs, so the test has to
    // detach it itself with SetBackend(nullptr).
    SilentAudioBackend other;
    Engine::Audio::SetBackend(&other);
    // The switch was set while the fixture's backend was installed, so the new one must receive it
    // as it is installed.
    EXPECT_TRUE(other.IsMuted());
    EXPECT_EQ(&Engine::Audio::GetBackend(), &other);
    Engine::Audio::SetBackend(nullptr);
    EXPECT_NE(&Engine::Audio::GetBackend(), &other) << "nullptr goes back to the built-in backend";
    EXPECT_NE(&Engine::Audio::GetBackend(), &backend);
}

} // namespace
