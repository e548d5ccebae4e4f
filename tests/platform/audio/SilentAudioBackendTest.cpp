/*
 * Checks the backend that makes no sound but still keeps playbacks running, on nothing but the
 * seconds given to Advance, so no device and no waiting are needed. A table of cases steps one
 * main playback through different lengths, pitches and loop settings; the other tests cover
 * restarts, one-shots, telling sources apart and the record of starts. Two kinds of state are kept
 * apart: running playbacks, which end through Advance, Stop or Release, and the history, which
 * keeps a start after its playback has ended, until it is cleared or pushed out by newer ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SilentAudioBackend.h"

namespace {

using Engine::AudioClip;
using Engine::ObjectId;
using Engine::PlaySettings;
using Engine::SilentAudioBackend;

constexpr ObjectId SourceA{1, 1};
constexpr ObjectId SourceB{2, 1};
constexpr ObjectId SourceAReused{1, 2}; // same slot as A, later generation

// Volume and Mute stay at their defaults, which count as audible; the test of the record changes
// them on the returned value.
PlaySettings SilentSettings(std::shared_ptr<const AudioClip> clip, float pitch = 1.0f, bool loop = false) {
    PlaySettings s;
    s.Clip = std::move(clip);
    s.Pitch = pitch;
    s.Loop = loop;
    return s;
}

// One main playback, advanced in steps: is it still playing after each step, and where is it?
struct PlaybackCase {
    const char* Name;
    float Length;
    float Pitch;
    bool Loop;
    // Read before the first Advance, so it is false only for clips that have no length to play.
    bool PlayingAtStart;
    // Seconds added one after the other, not points in time: 0.25, 0.125, 0.125 ends at 0.5.
    std::vector<double> Steps;
    // One entry per step, and at least one in all, because the test reads the last entry to decide
    // which clip to expect.
    std::vector<bool> PlayingAfter;
    float FinalTime; // clip seconds into the playback after the last step (0 when stopped)
};

class SilentPlayback : public ::testing::TestWithParam<PlaybackCase> {};

TEST_P(SilentPlayback, EndsAfterLengthOverPitchUnlessLooping) {
    const PlaybackCase& c = GetParam();
    SilentAudioBackend backend;
    auto clip = std::make_shared<AudioClip>("clip", c.Length);
    backend.Play(SourceA, SilentSettings(clip, c.Pitch, c.Loop));
    EXPECT_EQ(backend.IsPlaying(SourceA), c.PlayingAtStart);
    // Stops a case with unequal lists before the loop could index past the end of the shorter one.
    ASSERT_EQ(c.Steps.size(), c.PlayingAfter.size());
    for (std::size_t i = 0; i < c.Steps.size(); ++i) {
        backend.Advance(c.Steps[i]);
        EXPECT_EQ(backend.IsPlaying(SourceA), c.PlayingAfter[i]) << "after step " << i;
    }
    // Some leeway, because the lengths are floats and the steps add up with rounding.
    EXPECT_NEAR(backend.GetTime(SourceA), c.FinalTime, 1e-4);
    // The clip is reported only while the main playback runs; once it has ended the answer is
    // null, not the last clip.
    EXPECT_EQ(backend.GetClip(SourceA), c.PlayingAfter.back() ? clip.get() : nullptr);
    // This source was never started, so nothing done to the other may show up on it.
    EXPECT_FALSE(backend.IsPlaying(SourceB));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentPlayback,
    ::testing::Values(
        PlaybackCase{
            "PlainEndsAtItsLength", 0.5f, 1.0f, false, true, {0.25, 0.125, 0.125}, {true, true, false}, 0.0f},
        PlaybackCase{"JustBeforeTheEndStillPlays", 0.5f, 1.0f, false, true, {0.499}, {true}, 0.499f},
        PlaybackCase{
            "DoublePitchHalvesTheDuration", 0.5f, 2.0f, false, true, {0.125, 0.125}, {true, false}, 0.0f},
        PlaybackCase{"HalfPitchDoublesTheDuration",
                     0.5f,
                     0.5f,
                     false,
                     true,
                     {0.5, 0.25, 0.25},
                     {true, true, false},
                     0.0f},
        PlaybackCase{
            "LoopingNeverEndsAndWraps", 0.5f, 1.0f, true, true, {0.3, 0.4, 10.0}, {true, true, true}, 0.2f},
        PlaybackCase{"NoPitchCountsAsTheSlowestRate",
                     0.5f,
                     0.0f,
                     false,
                     true,
                     {10.0, 39.0, 2.0},
                     {true, true, false},
                     0.0f},
        PlaybackCase{"AZeroLengthClipEndsAsItStarts", 0.0f, 1.0f, false, false, {0.1}, {false}, 0.0f},
        PlaybackCase{"AZeroLengthClipDoesNotLoop", 0.0f, 1.0f, true, false, {0.1}, {false}, 0.0f},
        PlaybackCase{"ANegativeLengthClipEndsAsItStarts", -1.0f, 1.0f, false, false, {0.1}, {false}, 0.0f},
        PlaybackCase{"NonPositiveStepsDoNotAdvance",
                     0.5f,
                     1.0f,
                     false,
                     true,
                     {0.0, -5.0, 0.4},
                     {true, true, true},
                     0.4f}),
    [](const ::testing::TestParamInfo<PlaybackCase>& info) { return std::string(info.param.Name); });

TEST(SilentAudioBackend, PlayingAgainRestartsTheMainPlayback) {
    SilentAudioBackend backend;
    auto first = std::make_shared<AudioClip>("first", 1.0f);
    auto second = std::make_shared<AudioClip>("second", 1.0f);
    backend.Play(SourceA, SilentSettings(first));
    backend.Advance(0.8);
    backend.Play(SourceA, SilentSettings(second));
    EXPECT_EQ(backend.GetClip(SourceA), second.get());
    EXPECT_FLOAT_EQ(backend.GetTime(SourceA), 0.0f);
    // Had the second clip taken over the old position, 0.8 + 0.5 = 1.3 would be past its 1 s
    // length and it would have ended.
    backend.Advance(0.5);
    EXPECT_TRUE(backend.IsPlaying(SourceA)) << "the second playback started from its beginning";
    // One and not two: a new main playback replaces the old one of the same source.
    EXPECT_EQ(backend.GetPlayingCount(), 1);
}

TEST(SilentAudioBackend, OneShotsLayerOverTheMainPlaybackAndDoNotCountAsPlaying) {
    SilentAudioBackend backend;
    auto music = std::make_shared<AudioClip>("music", 2.0f);
    auto shot = std::make_shared<AudioClip>("shot", 0.3f);
    backend.PlayOneShot(SourceA, SilentSettings(shot));
    // A one-shot needs no main playback, and it does not make the source count as playing.
    EXPECT_FALSE(backend.IsPlaying(SourceA));
    EXPECT_EQ(backend.GetOneShotCount(SourceA), 1);

    backend.Play(SourceA, SilentSettings(music));
    backend.PlayOneShot(SourceA, SilentSettings(shot, 1.0f, /*loop*/ true)); // one-shots never loop
    EXPECT_EQ(backend.GetOneShotCount(SourceA), 2) << "starting the main playback keeps the one-shots";
    // Just past the 0.3 s of both one-shots. The one asked to loop must be gone too, while the
    // music has most of its 2 s left.
    backend.Advance(0.31);
    EXPECT_EQ(backend.GetOneShotCount(SourceA), 0);
    EXPECT_TRUE(backend.IsPlaying(SourceA));

    backend.PlayOneShot(SourceA, SilentSettings(shot));
    backend.Stop(SourceA);
    EXPECT_FALSE(backend.IsPlaying(SourceA));
    EXPECT_EQ(backend.GetOneShotCount(SourceA), 0) << "Stop ends the one-shots too";
}

TEST(SilentAudioBackend, SourcesAreTrackedApartByObjectIdAndGeneration) {
    SilentAudioBackend backend;
    auto clip = std::make_shared<AudioClip>("clip", 1.0f);
    backend.Play(SourceA, SilentSettings(clip));
    backend.Play(SourceB, SilentSettings(clip));
    // The slot is the same as that of the playing source but the generation is not, so a reused
    // slot does not take over the old playback.
    EXPECT_FALSE(backend.IsPlaying(SourceAReused));
    backend.Release(SourceA);
    EXPECT_FALSE(backend.IsPlaying(SourceA));
    EXPECT_TRUE(backend.IsPlaying(SourceB));
    EXPECT_EQ(backend.GetPlayingCount(), 1);
}

TEST(SilentAudioBackend, RecordsEveryStartWithWhetherItWasAudible) {
    SilentAudioBackend backend;
    auto click = std::make_shared<AudioClip>("click", 0.1f);
    auto empty = std::make_shared<AudioClip>("empty", 0.0f);
    // There are three ways to be inaudible: volume 0, Mute on the playback, and the mute of the
    // whole backend, which is switched on around one start below.
    PlaySettings quiet = SilentSettings(click);
    quiet.Volume = 0.0f;
    PlaySettings muted = SilentSettings(click);
    muted.Mute = true;

    backend.Play(SourceA, SilentSettings(click));
    backend.Advance(0.5);
    backend.PlayOneShot(SourceB, quiet);
    backend.Play(SourceB, muted);
    backend.SetMuted(true);
    backend.Play(SourceA, SilentSettings(click));
    // Whether a start was audible is settled when it happens; lifting the mute now does not change
    // the entry before.
    backend.SetMuted(false);
    backend.Play(SourceA, SilentSettings(empty)); // ends at once, but it was started

    const auto& history = backend.History();
    ASSERT_EQ(history.size(), 5u);
    std::vector<bool> audible;
    for (const auto& record : history) audible.push_back(record.Audible);
    // In order of starting: a plain click, the one at volume 0, the muted one, the one under the
    // global mute, and the empty clip, which counts as audible although it ends at once.
    EXPECT_EQ(audible, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_TRUE(history[1].OneShot);
    EXPECT_EQ(history[1].Source, SourceB);
    // Start times are the sum of the Advance steps so far, here the single step of 0.5.
    EXPECT_DOUBLE_EQ(history[1].StartedAt, 0.5);
    // Three through Play and one through PlayOneShot; inaudible starts count as well.
    EXPECT_EQ(backend.PlayCount("click"), 4);
    EXPECT_EQ(backend.PlayCount("empty"), 1);
    EXPECT_EQ(backend.PlayCount("other"), 0);
    EXPECT_TRUE(backend.IsPlaying(SourceB)) << "a muted playback still runs";

    backend.ClearRecord();
    EXPECT_EQ(backend.TotalPlays(), 0);
    EXPECT_TRUE(backend.History().empty());
    EXPECT_TRUE(backend.IsPlaying(SourceB)) << "clearing the record keeps the playbacks";
}

TEST(SilentAudioBackend, TheHistoryKeepsTheLatestStarts) {
    SilentAudioBackend backend;
    // Five more than fit, so c0 to c4 are pushed out and c5 becomes the oldest entry.
    const std::size_t total = SilentAudioBackend::HistoryCapacity + 5;
    for (std::size_t i = 0; i < total; ++i)
        backend.PlayOneShot(SourceA, SilentSettings(std::make_shared<AudioClip>("c" + std::to_string(i), 1.0f)));
    EXPECT_EQ(backend.History().size(), SilentAudioBackend::HistoryCapacity);
    EXPECT_EQ(backend.History().front().Clip, "c5");
    EXPECT_EQ(backend.History().back().Clip, "c" + std::to_string(total - 1));
    // The total also counts the starts that have dropped out of the history.
    EXPECT_EQ(backend.TotalPlays(), static_cast<int>(total));
}

} // namespace
