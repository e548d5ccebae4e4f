/*
 * Runs the SDL_mixer backend without a sound card and compares what it reports with what the mixer
 * itself answers through Engine::Sdl(). The fixture opens one backend per test on the dummy
 * driver, and playbacks there are timed by the seconds given to Advance, not by the clock. The
 * output test instead lets SDL mix for a while in real time and examines the captured samples, and
 * the limiter is also tried alone on plain buffers. Only one backend can be open at a time, and
 * the driver comes from a process-wide environment variable, so each test must drop its backend
 * and leave a usable driver name behind.
 */
#include <gtest/gtest.h>

#include "platform/sdl/SdlLibraries.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "platform/audio/SdlMixerAudioBackend.h"
#include "platform/services/Log.h"
#include "support/DiskAudioCapture.h"

namespace {

using Engine::AudioClip;
using Engine::ObjectId;
using Engine::PlaySettings;
using Engine::SdlMixerAudioBackend;

// The clip is taken by value and moved on, so callers that pass their own pointer keep it. Mute is
// not covered here and stays at its default; a test that needs it sets it on the result.
PlaySettings Settings(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, bool loop = false,
                      float pitch = 1.0f) {
    PlaySettings s;
    s.Clip = std::move(clip);
    s.Volume = volume;
    s.Loop = loop;
    s.Pitch = pitch;
    return s;
}

// A backend on SDL's dummy audio driver (no sound card needed), or a skip when SDL cannot give one.
class MixerBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open, because SDL reads the variable when its audio starts. The 1
        // replaces any value set outside the test.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        _backend = SdlMixerAudioBackend::Open(error);
        // A skip in SetUp keeps the test body from running, so Backend() is not reached with a
        // null pointer.
        if (!_backend) GTEST_SKIP() << "no dummy audio device: " << error;
    }
    SdlMixerAudioBackend& Backend() { return *_backend; }

    // The short clip can be ended by a few small Advance calls, while the long one outlasts every
    // step used here.
    std::shared_ptr<AudioClip> _short = std::make_shared<AudioClip>("short", 0.3f);
    std::shared_ptr<AudioClip> _long = std::make_shared<AudioClip>("long", 5.0f);
    // Declared last and therefore destroyed first, before the fixture lets go of its clips. Its
    // end frees the mixer for the next test.
    std::unique_ptr<SdlMixerAudioBackend> _backend;
};

TEST_F(MixerBackend, GivesEachSourceItsOwnChannelAndReusesReleasedOnes) {
    // The third id shares its first number with a but not its second, so it counts as a different
    // source.
    constexpr ObjectId a{1, 1}, b{2, 1}, later{1, 2};
    EXPECT_EQ(Backend().GetChannel(a), -1) << "no channel before the source plays";
    Backend().Play(a, Settings(_long));
    Backend().Play(b, Settings(_long));
    const int channelA = Backend().GetChannel(a);
    const int channelB = Backend().GetChannel(b);
    // These must be real channels before they are passed on: Mix_Playing(-1) does not fail but
    // counts all playing channels.
    ASSERT_GE(channelA, 0);
    ASSERT_GE(channelB, 0);
    EXPECT_NE(channelA, channelB);
    EXPECT_TRUE(Engine::Sdl().Mix_Playing(channelA));

    Backend().Play(a, Settings(_short));
    EXPECT_EQ(Backend().GetChannel(a), channelA) << "a source keeps its channel across plays";
    Backend().Stop(a);
    EXPECT_EQ(Backend().GetChannel(a), channelA) << "and across stops";
    EXPECT_FALSE(Engine::Sdl().Mix_Playing(channelA));

    // Taken after the stop, which leaves the channel with its source. Only Release gives it back,
    // hence exactly one more below.
    const int freeBefore = Backend().GetFreeChannelCount();
    Backend().Release(a);
    EXPECT_EQ(Backend().GetChannel(a), -1);
    EXPECT_EQ(Backend().GetFreeChannelCount(), freeBefore + 1);
    Backend().Play(later, Settings(_long));
    // Holds only if the released channel is handed out ahead of any others that are free.
    EXPECT_EQ(Backend().GetChannel(later), channelA) << "a released channel goes to the next source";
    EXPECT_TRUE(Engine::Sdl().Mix_Playing(channelB)) << "other sources are untouched";
}

TEST_F(MixerBackend, AllocatesMoreChannelsAsSourcesAppear) {
    // More than twice the starting number, so doubling the channels once would not be enough.
    constexpr int sources = SdlMixerAudioBackend::InitialChannels * 2 + 3;
    std::set<int> channels;
    for (uint32_t i = 1; i <= sources; ++i) {
        Backend().Play(ObjectId{i, 1}, Settings(_long));
        channels.insert(Backend().GetChannel(ObjectId{i, 1}));
    }
    // The set drops duplicates, so its size equals the number of sources only if no two share a
    // channel. It is also sorted: the first element is the lowest channel and the last the
    // highest.
    EXPECT_EQ(static_cast<int>(channels.size()), sources);
    EXPECT_GE(*channels.begin(), 0);
    EXPECT_LT(*channels.rbegin(), Backend().GetChannelCount());
    // An argument of -1 asks the mixer for its channel count without changing it.
    EXPECT_EQ(Engine::Sdl().Mix_AllocateChannels(-1), Backend().GetChannelCount());
    for (int channel : channels) EXPECT_TRUE(Engine::Sdl().Mix_Playing(channel)) << "channel " << channel;
    EXPECT_EQ(Backend().GetSoundCount(), 1) << "one clip is synthesised once";
}

TEST_F(MixerBackend, OneShotsBorrowChannelsUntilStopped) {
    constexpr ObjectId a{1, 1};
    Backend().Play(a, Settings(_long));
    // Counted once the main playback has its channel, so the differences below come from the
    // one-shots alone.
    const int free = Backend().GetFreeChannelCount();
    Backend().PlayOneShot(a, Settings(_long));
    Backend().PlayOneShot(a, Settings(_long, 0.5f));
    EXPECT_EQ(Backend().GetFreeChannelCount(), free - 2);
    EXPECT_TRUE(Backend().IsPlaying(a)) << "one-shots leave the main playback alone";
    Backend().Advance(0.01);
    EXPECT_EQ(Backend().GetFreeChannelCount(), free - 2) << "still being mixed";
    Backend().Stop(a);
    // Back to free and not free + 1: the two borrowed channels return, but the main one stays with
    // the source after a stop.
    EXPECT_EQ(Backend().GetFreeChannelCount(), free);
    EXPECT_FALSE(Backend().IsPlaying(a));
}

TEST_F(MixerBackend, PlaybacksEndWithFrameTimeAndLoopUntilStopped) {
    constexpr ObjectId once{1, 1}, looped{2, 1};
    Backend().Play(once, Settings(_short));
    Backend().Play(looped, Settings(_short, 1.0f, true));
    // Two steps of 0.2 s against a 0.3 s clip: at 0.2 both play, at 0.4 the plain one has ended
    // and the looped one has wrapped to 0.4 - 0.3 = 0.1.
    Backend().Advance(0.2);
    EXPECT_TRUE(Backend().IsPlaying(once));
    EXPECT_NEAR(Backend().GetTime(once), 0.2f, 1e-5f);
    Backend().Advance(0.2);
    EXPECT_FALSE(Backend().IsPlaying(once));
    // Hardly any real time has passed, so the mixer would still be busy with the clip by itself;
    // the backend has to halt the channel.
    EXPECT_FALSE(Engine::Sdl().Mix_Playing(Backend().GetChannel(once)))
        << "the frame time ended it, so the mixer stops too";
    EXPECT_TRUE(Backend().IsPlaying(looped));
    EXPECT_TRUE(Engine::Sdl().Mix_Playing(Backend().GetChannel(looped)));
    EXPECT_NEAR(Backend().GetTime(looped), 0.1f, 1e-5f);

    // Pitch 2 plays the clip in half the frame time, from a sound of its own.
    constexpr ObjectId fast{3, 1};
    Backend().Play(fast, Settings(_short, 1.0f, false, 2.0f));
    // The two playbacks at pitch 1 share one sound, looped or not; pitch 2 adds the second. It
    // lasts 0.3 / 2 = 0.15 s, so the step of 0.16 ends it.
    EXPECT_EQ(Backend().GetSoundCount(), 2);
    Backend().Advance(0.16);
    EXPECT_FALSE(Backend().IsPlaying(fast));

    // A clip without length plays nothing and makes no sound.
    Backend().Play(once, Settings(std::make_shared<AudioClip>("empty", 0.0f)));
    EXPECT_FALSE(Backend().IsPlaying(once));
    EXPECT_FALSE(Engine::Sdl().Mix_Playing(Backend().GetChannel(once)));
}

TEST_F(MixerBackend, SetsChannelVolumesAndTheGlobalMute) {
    constexpr ObjectId half{1, 1}, muted{2, 1};
    Backend().Play(half, Settings(_long, 0.5f));
    // Full volume, so that the zero read from the channel can only come from Mute.
    PlaySettings silent = Settings(_long, 1.0f);
    silent.Mute = true;
    Backend().Play(muted, silent);
    // A volume of -1 reads the current value and leaves it as it is.
    EXPECT_EQ(Engine::Sdl().Mix_Volume(Backend().GetChannel(half), -1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Engine::Sdl().Mix_Volume(Backend().GetChannel(muted), -1), 0);
    EXPECT_TRUE(Backend().IsPlaying(muted)) << "a muted playback still runs";

    Backend().SetMuted(true);
    EXPECT_EQ(Engine::Sdl().Mix_MasterVolume(-1), 0);
    EXPECT_TRUE(Backend().IsPlaying(half));
    Backend().SetMuted(false);
    EXPECT_EQ(Engine::Sdl().Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    // The global mute works on the master volume alone, so each channel still has its own volume
    // when the mute is lifted.
    EXPECT_EQ(Engine::Sdl().Mix_Volume(Backend().GetChannel(half), -1), MIX_MAX_VOLUME / 2);
}

TEST_F(MixerBackend, OnlyOneBackendHoldsTheMixer) {
    std::string error;
    // The fixture still holds its backend here, which is what makes the second Open fail.
    EXPECT_EQ(SdlMixerAudioBackend::Open(error), nullptr);
    EXPECT_NE(error.find("already open"), std::string::npos) << error;
}

TEST(MixerFallback, WithoutADeviceItWarnsOnceAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine::Log::ScopedCapture capture;
    const auto backend = SdlMixerAudioBackend::OpenOrSilent();
    // Put back before the first ASSERT, which would leave the function on failure and hand later
    // tests a driver that does not exist.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(dynamic_cast<SdlMixerAudioBackend*>(backend.get()), nullptr);
    EXPECT_NE(dynamic_cast<Engine::SilentAudioBackend*>(backend.get()), nullptr);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, Engine::Log::Level::Warning);
    EXPECT_EQ(capture.Count("without sound"), 1);
}


TEST(MixerLimiter, PassesQuietSoundAndHoldsLoudSoundUnderTheCeiling) {
    using Limiter = SdlMixerAudioBackend::Limiter;
    struct Case {
        float Input;    // a constant level
        float Expected; // what comes out after it settled
    };
    const Case cases[] = {{0.3f, 0.3f}, {-0.9f, -0.9f}, {1.0f, Limiter::Ceiling}, {4.0f, Limiter::Ceiling},
                          {-12.0f, -Limiter::Ceiling}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        // A new limiter for each case, since its gain carries over from one Process call to the
        // next; the burst check below relies on that.
        Limiter limiter;
        std::vector<float> samples(4410, c.Input);
        limiter.Process(samples.data(), samples.size(), 44100);
        float loudest = 0.0f;
        for (float s : samples) loudest = std::max(loudest, std::abs(s));
        EXPECT_LE(loudest, Limiter::Ceiling + 1e-6f) << "never past the ceiling, not even at the first sample";
        EXPECT_NEAR(samples.back(), c.Expected, 0.01f);
    }
    // After a loud burst the gain comes back, so a later quiet sound is not left muffled.
    Limiter limiter;
    // Holding 5.0 at a ceiling near 1 takes a gain of about 0.2, so the first quiet sample comes
    // out near 0.04, well under 0.1. By the end of the second buffer the gain must be almost back
    // at 1.
    std::vector<float> burst(441, 5.0f), after(44100, 0.2f);
    limiter.Process(burst.data(), burst.size(), 44100);
    limiter.Process(after.data(), after.size(), 44100);
    EXPECT_LT(after.front(), 0.1f);
    EXPECT_NEAR(after.back(), 0.2f, 0.005f);
}

TEST(MixerOutput, ManyLoudVoicesAtOnceAreLimitedNotClipped) {
    // Lives outside the inner block, so the backend is destroyed and its output finished before
    // the samples are read.
    TestSupport::DiskAudioCapture capture;
    {
        std::string error;
        auto backend = SdlMixerAudioBackend::Open(error);
        if (!backend) GTEST_SKIP() << "no disk audio device: " << error;
        auto loud = std::make_shared<AudioClip>("loud", 1.0f);
        loud->Tone = 220.0f;
        for (uint32_t i = 1; i <= 12; ++i) backend->Play(ObjectId{i, 1}, Settings(loud));
        // SDL mixes on a thread of its own, so real time must pass. The wait is shorter than the 1
        // s clip, which keeps all twelve voices sounding to the end.
        Engine::Sdl().SDL_Delay(600);
    }
    const std::vector<float> samples = capture.Samples();
    // At 44100 per second, 600 ms would give 26460 samples for one channel; asking for more than
    // 11025 leaves room for a slow machine.
    ASSERT_GT(samples.size(), 44100u / 4) << "the disk driver wrote " << samples.size() << " samples";
    float loudest = 0.0f;
    int pinned = 0;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
        if (std::abs(s) >= 0.999f) ++pinned;
    }
    EXPECT_GT(loudest, 0.8f) << "twelve voices are loud";
    EXPECT_LE(loudest, SdlMixerAudioBackend::Limiter::Ceiling + 1e-3f);
    EXPECT_EQ(pinned, 0) << "no sample is cut off at full scale";
    // The sum keeps the shape of the voices (a sine spends under a third of its time above 90 % of its
    // peak); a mix cut off before the limiter would be flat-topped, near its peak most of the time.
    std::size_t sounding = 0, high = 0;
    for (float s : samples) {
        // Silence before the voices start must not count, as it would lower the share of high
        // samples and hide a flat-topped mix.
        if (std::abs(s) < 0.01f) continue;
        ++sounding;
        if (std::abs(s) > 0.9f * loudest) ++high;
    }
    // Enough samples for a meaningful share, and no division by zero. A pure sine is above 90 % of
    // its peak about 29 % of the time, so 0.4 leaves some margin.
    ASSERT_GT(sounding, 4410u);
    EXPECT_LT(static_cast<double>(high) / static_cast<double>(sounding), 0.4);
}

TEST_F(MixerBackend, AClipWithPitchVariationComesInSeveralVariantsOfOneLength) {
    auto shot = std::make_shared<AudioClip>("shot", 0.2f);
    shot->PitchVariation = 0.05f;
    // Each variant in use is a sound of its own, so twenty plays on one source must give more than
    // two sounds but no more than there are variants.
    for (int i = 0; i < 20; ++i) Backend().Play(ObjectId{1, 1}, Settings(shot));
    EXPECT_GT(Backend().GetSoundCount(), 2);
    EXPECT_LE(Backend().GetSoundCount(), SdlMixerAudioBackend::PitchVariants);
    EXPECT_TRUE(Backend().IsPlaying(ObjectId{1, 1}));
    // A variant at scale 0.95 that also stretched the clip would last 0.2 / 0.95 = 0.2105 s and
    // still be playing after this step.
    Backend().Advance(0.21);
    EXPECT_FALSE(Backend().IsPlaying(ObjectId{1, 1})) << "the variation changes the pitch, not the length";
    // The scales run from 1 - variation at the first index to 1 + variation at the last; without
    // variation the scale is 1 at the index tried.
    EXPECT_NEAR(SdlMixerAudioBackend::VariantScale(0.05f, 0), 0.95, 1e-6);
    EXPECT_NEAR(SdlMixerAudioBackend::VariantScale(0.05f, SdlMixerAudioBackend::PitchVariants - 1), 1.05, 1e-6);
    EXPECT_DOUBLE_EQ(SdlMixerAudioBackend::VariantScale(0.0f, 3), 1.0);

    auto plain = std::make_shared<AudioClip>("plain", 0.2f);
    // The variants made above are still counted, so only the growth from here on is compared.
    const int before = Backend().GetSoundCount();
    for (int i = 0; i < 5; ++i) Backend().Play(ObjectId{2, 1}, Settings(plain));
    EXPECT_EQ(Backend().GetSoundCount(), before + 1) << "a clip without variation is made once";
}

} // namespace
