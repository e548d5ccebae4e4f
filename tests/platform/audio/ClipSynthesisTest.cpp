#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/ClipSynthesis.h"

namespace {

using Engine::AudioClip;
namespace Synth = Engine::ClipSynthesis;

std::shared_ptr<AudioClip> Clip(float length, float tone = 440.0f, float sweep = 0.0f, float noise = 0.0f,
                                float attack = 0.0f, float decay = 0.0f) {
    auto clip = std::make_shared<AudioClip>("test", length);
    clip->Tone = tone;
    clip->Sweep = sweep;
    clip->Noise = noise;
    clip->Attack = attack;
    clip->Decay = decay;
    return clip;
}

// Sign changes of the samples in [begin, end): twice the cycles of a tone.
int Crossings(const std::vector<int16_t>& s, std::size_t begin, std::size_t end) {
    int count = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++count;
    return count;
}

TEST(ClipSynthesis, MakesOneSamplePerTickOfTheClipLength) {
    struct Case {
        float Length;
        double Rate;
        std::size_t Expected;
    };
    const Case cases[] = {
        {1.0f, 44100.0, 44100},  {0.25f, 8000.0, 2000}, {0.3f, 22050.0, 6615},     {0.0f, 44100.0, 0},
        {-1.0f, 44100.0, 0},     {2.0f, 0.0, 0},        {0.1f, 44100.0 / 2, 2205}, // pitch 2: half the
                                                                                   // samples of the device
                                                                                   // rate
        {100.0f, 1000.0, 30000},                                                   // cut at MaxSeconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Length << " s at " << c.Rate << " Hz");
        EXPECT_EQ(Synth::SampleCount(c.Length, c.Rate), c.Expected);
        EXPECT_EQ(Synth::Synthesize(*Clip(c.Length, 440.0f, 0.0f, 0.5f), c.Rate).size(), c.Expected);
    }
}

TEST(ClipSynthesis, IsDeterministicAndNoiseDependsOnTheClip) {
    const auto noisy = Clip(0.2f, 300.0f, -500.0f, 0.6f, 0.01f, 0.1f);
    const auto first = Synth::Synthesize(*noisy, 22050.0);
    EXPECT_EQ(first, Synth::Synthesize(*noisy, 22050.0));
    const auto renamed = Clip(0.2f, 300.0f, -500.0f, 0.6f, 0.01f, 0.1f);
    renamed->Name = "other";
    EXPECT_NE(first, Synth::Synthesize(*renamed, 22050.0)) << "the noise should be seeded by the clip";
    EXPECT_NE(first, Synth::Synthesize(*Clip(0.2f, 300.0f, -500.0f, 0.0f, 0.01f, 0.1f), 22050.0))
        << "noise should change the sound";
}

TEST(ClipSynthesis, StaysWithinThePeakAndReachesIt) {
    const std::shared_ptr<AudioClip> clips[] = {
        Clip(0.5f), Clip(0.5f, 0.0f, 0.0f, 1.0f),    // noise only
        Clip(0.5f, 100.0f, 100000.0f, 0.3f),         // sweeps past half the sample rate
        Clip(0.5f, 20000.0f, -80000.0f, 0.0f, 0.1f), // sweeps down to 0 Hz and stays there
    };
    const int limit = static_cast<int>(std::lround(Synth::Peak * 32767.0));
    for (const auto& clip : clips) {
        SCOPED_TRACE(testing::Message()
                     << "tone " << clip->Tone << " sweep " << clip->Sweep << " noise " << clip->Noise);
        const auto samples = Synth::Synthesize(*clip, 44100.0);
        int loudest = 0;
        for (int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        EXPECT_LE(loudest, limit);
        EXPECT_GT(loudest, limit / 2);
    }
}

TEST(ClipSynthesis, FollowsTheEnvelope) {
    constexpr double rate = 10000.0;
    const auto samples = Synth::Synthesize(*Clip(0.5f, 500.0f, 0.0f, 0.2f, 0.02f, 0.08f), rate);
    ASSERT_EQ(samples.size(), 5000u);
    EXPECT_EQ(samples[0], 0) << "the attack starts from silence";
    const auto loudest = [&](double from, double to) {
        int peak = 0;
        for (auto i = static_cast<std::size_t>(from * rate); i < static_cast<std::size_t>(to * rate); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        return peak;
    };
    const int full = loudest(0.015, 0.03);
    EXPECT_LT(loudest(0.0, 0.005), full / 2) << "still rising";
    EXPECT_LT(loudest(0.08, 0.1), full / 2) << "mostly faded";
    EXPECT_EQ(loudest(0.1 + 1.0 / rate, 0.5), 0) << "silent after attack + decay";

    // Without a decay the sound holds, then fades within the last few milliseconds.
    const auto held = Synth::Synthesize(*Clip(0.5f, 500.0f, 0.0f, 0.0f, 0.0f, 0.0f), rate);
    int late = 0;
    for (std::size_t i = 4000; i < 4900; ++i) late = std::max(late, std::abs(static_cast<int>(held[i])));
    EXPECT_GT(late, static_cast<int>(Synth::Peak * 32767.0 * 0.9));
    EXPECT_LE(std::abs(static_cast<int>(held.back())),
              32767 * Synth::Peak * 2.0 / (Synth::EndFadeSeconds * rate));
}

TEST(ClipSynthesis, ToneAndSweepSetTheFrequency) {
    constexpr double rate = 44100.0;
    const auto steady = Synth::Synthesize(*Clip(1.0f, 440.0f), rate);
    EXPECT_NEAR(Crossings(steady, 0, steady.size()), 2 * 440, 2);
    // 200 Hz rising by 400 Hz/s: 150 cycles in the first half second, 250 in the second.
    const auto rising = Synth::Synthesize(*Clip(1.0f, 200.0f, 400.0f), rate);
    EXPECT_NEAR(Crossings(rising, 0, rising.size() / 2), 2 * 150, 3);
    EXPECT_NEAR(Crossings(rising, rising.size() / 2, rising.size()), 2 * 250, 3);
}

} // namespace
