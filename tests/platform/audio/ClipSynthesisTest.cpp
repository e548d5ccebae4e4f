/*
 * Checks the sound samples computed from an AudioClip's settings: their number, loudness,
 * envelope, pitch, waveform, filter, layers and notes. Clip builds the input, which Synthesize
 * turns into 16-bit samples and Render into floats. Since exact samples are rarely known in
 * advance, the tests measure them instead: sign changes stand for pitch, the largest sample for
 * loudness, and the step between neighbours for brightness. Expected values follow from the clip's
 * settings by simple arithmetic, with a small tolerance for the edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "platform/audio/ClipSynthesis.h"

namespace {

using Engine::AudioClip;
namespace Synth = Engine::ClipSynthesis;

// The defaults give a plain 440 Hz tone without sweep, noise or envelope, so a test names only
// what it changes. The clips all share one name, which matters because the noise depends on it.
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
    // Starting one past `begin` keeps s[i - 1] inside the range, and `end` must not exceed the
    // size. Zero counts as positive, so silence has no crossings.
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
    // A length or rate of zero or less gives no samples. The float 0.3f lies slightly above 0.3,
    // so rounding 0.3 × 22050 up would give 6616 instead of 6615.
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
        // The buffer is checked as well as the computed count, so the two cannot drift apart.
        EXPECT_EQ(Synth::Synthesize(*Clip(c.Length, 440.0f, 0.0f, 0.5f), c.Rate).size(), c.Expected);
    }
}

TEST(ClipSynthesis, IsDeterministicAndNoiseDependsOnTheClip) {
    const auto noisy = Clip(0.2f, 300.0f, -500.0f, 0.6f, 0.01f, 0.1f);
    const auto first = Synth::Synthesize(*noisy, 22050.0);
    EXPECT_EQ(first, Synth::Synthesize(*noisy, 22050.0));
    const auto renamed = Clip(0.2f, 300.0f, -500.0f, 0.6f, 0.01f, 0.1f);
    // Only the name differs now, so a difference in the samples must come from the noise.
    renamed->Name = "other";
    EXPECT_NE(first, Synth::Synthesize(*renamed, 22050.0)) << "the noise should be seeded by the clip";
    EXPECT_NE(first, Synth::Synthesize(*Clip(0.2f, 300.0f, -500.0f, 0.0f, 0.01f, 0.1f), 22050.0))
        << "noise should change the sound";
}

TEST(ClipSynthesis, StaysWithinThePeakAndReachesIt) {
    // The third clip reaches 100 + 100000 × 0.5 = 50100 Hz, above the 22050 Hz limit. The last one
    // falls from 20000 Hz to 0 after 0.25 s and has to stay in range for the other half.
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
        // The sample is widened to int first, as the absolute value of -32768 does not fit in 16
        // bits.
        for (int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
        EXPECT_LE(loudest, limit);
        // The upper bound alone would accept silence, so half the peak is required too.
        EXPECT_GT(loudest, limit / 2);
    }
}

TEST(ClipSynthesis, FollowsTheEnvelope) {
    constexpr double rate = 10000.0;
    // The attack of 0.02 s and the decay of 0.08 s end at 0.1 s, leaving the last 0.4 s of the
    // clip silent.
    const auto samples = Synth::Synthesize(*Clip(0.5f, 500.0f, 0.0f, 0.2f, 0.02f, 0.08f), rate);
    ASSERT_EQ(samples.size(), 5000u);
    EXPECT_EQ(samples[0], 0) << "the attack starts from silence";
    // Takes seconds and looks at the samples from `from` up to but not including `to`. Comparing
    // peaks of windows avoids depending on where the wave stands at a single sample.
    const auto loudest = [&](double from, double to) {
        int peak = 0;
        for (auto i = static_cast<std::size_t>(from * rate); i < static_cast<std::size_t>(to * rate); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        return peak;
    };
    // This window surrounds the top of the envelope at 0.02 s and is the measure for the two
    // checks after it.
    const int full = loudest(0.015, 0.03);
    EXPECT_LT(loudest(0.0, 0.005), full / 2) << "still rising";
    EXPECT_LT(loudest(0.08, 0.1), full / 2) << "mostly faded";
    EXPECT_EQ(loudest(0.1 + 1.0 / rate, 0.5), 0) << "silent after attack + decay";

    // Without a decay the sound holds, then fades within the last few milliseconds.
    const auto held = Synth::Synthesize(*Clip(0.5f, 500.0f, 0.0f, 0.0f, 0.0f, 0.0f), rate);
    int late = 0;
    // Samples 4000 to 4899 cover 0.40 to 0.49 s and stop before the closing fade, so they should
    // still be near full loudness.
    for (std::size_t i = 4000; i < 4900; ++i) late = std::max(late, std::abs(static_cast<int>(held[i])));
    EXPECT_GT(late, static_cast<int>(Synth::Peak * 32767.0 * 0.9));
    // The fade lasts EndFadeSeconds × rate samples. The last sample may keep at most two of those
    // steps' share of the peak, so the clip ends without a hard jump.
    EXPECT_LE(std::abs(static_cast<int>(held.back())),
              32767 * Synth::Peak * 2.0 / (Synth::EndFadeSeconds * rate));
}

TEST(ClipSynthesis, ToneAndSweepSetTheFrequency) {
    constexpr double rate = 44100.0;
    const auto steady = Synth::Synthesize(*Clip(1.0f, 440.0f), rate);
    // A tone crosses zero twice per cycle, so 440 cycles give 880 changes.
    EXPECT_NEAR(Crossings(steady, 0, steady.size()), 2 * 440, 2);
    // 200 Hz rising by 400 Hz/s: 150 cycles in the first half second, 250 in the second.
    const auto rising = Synth::Synthesize(*Clip(1.0f, 200.0f, 400.0f), rate);
    // The cycles are the frequency summed over time: 200 × 0.5 + 400 × 0.5² / 2 = 150. Multiplying
    // the current frequency by the time would give 400 × 0.5 = 200 and fail here.
    EXPECT_NEAR(Crossings(rising, 0, rising.size() / 2), 2 * 150, 3);
    EXPECT_NEAR(Crossings(rising, rising.size() / 2, rising.size()), 2 * 250, 3);
}


// Mean squared step between neighbouring samples: high for bright sounds, low for muffled ones.
double Roughness(const std::vector<float>& s) {
    double sum = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    // Fewer than two samples have no step, and the test for that also avoids dividing by zero.
    return s.size() > 1 ? sum / static_cast<double>(s.size() - 1) : 0.0;
}

// The same count as Crossings, for the float samples of Render.
int FloatCrossings(const std::vector<float>& s, std::size_t begin, std::size_t end) {
    int count = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++count;
    return count;
}

TEST(ClipSynthesis, EveryWaveformKeepsItsPitchAndHasItsOwnShape) {
    struct Case {
        Engine::Waveform Wave;
        double MeanAbsolute; // of a full-scale wave: 2/pi sine, 1 square, 1/2 triangle and saw
    };
    const Case cases[] = {{Engine::Waveform::Sine, 2.0 / 3.14159265},
                          {Engine::Waveform::Square, 1.0},
                          {Engine::Waveform::Triangle, 0.5},
                          {Engine::Waveform::Saw, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Wave));
        auto clip = Clip(1.0f, 220.0f);
        clip->Wave = c.Wave;
        const auto s = Synth::Render(*clip, 44100.0);
        // The pitch must not depend on the waveform: 220 Hz for one second gives 440 changes for
        // each shape.
        EXPECT_NEAR(FloatCrossings(s, 0, s.size()), 2 * 220, 3);
        double mean = 0.0;
        for (float v : s) mean += std::abs(v);
        // Dividing by the peak brings the mean to full scale. Triangle and saw share the value
        // 1/2, so this check cannot tell those two apart.
        EXPECT_NEAR(mean / static_cast<double>(s.size()) / Synth::Peak, c.MeanAbsolute, 0.03);
    }
    auto noise = Clip(1.0f, 220.0f);
    noise->Wave = Engine::Waveform::Noise;
    const auto n = Synth::Render(*noise, 44100.0);
    // Random signs would change at about half of the 44100 samples, far more often than the 440
    // changes of a 220 Hz tone.
    EXPECT_GT(FloatCrossings(n, 0, n.size()), 10000) << "noise has no pitch";
}

TEST(ClipSynthesis, TheLowPassFilterMufflesAndItsSweepOpensIt) {
    // Both clips have the same name and the same noise, so the cutoff set below is the only
    // difference between them.
    auto bright = Clip(0.5f, 440.0f, 0.0f, 1.0f);
    auto muffled = Clip(0.5f, 440.0f, 0.0f, 1.0f);
    muffled->Cutoff = 400.0f;
    EXPECT_LT(Roughness(Synth::Render(*muffled, 44100.0)), Roughness(Synth::Render(*bright, 44100.0)) / 20);

    auto opening = Clip(1.0f, 440.0f, 0.0f, 1.0f);
    opening->Cutoff = 200.0f;
    opening->CutoffEnd = 8000.0f;
    const auto s = Synth::Render(*opening, 44100.0);
    // 11025 samples are a quarter of a second, taken from the closed and the open end of the
    // cutoff sweep.
    const std::vector<float> early(s.begin(), s.begin() + 11025), late(s.end() - 11025, s.end());
    EXPECT_GT(Roughness(late), Roughness(early) * 5);
}

TEST(ClipSynthesis, AGlideMovesThePitchAndPitchScaleMovesItAll) {
    auto glide = Clip(1.0f, 800.0f);
    glide->ToneEnd = 200.0f;
    glide->Glide = 0.5f;
    const auto s = Synth::Render(*glide, 44100.0);
    // The glide ends after 0.5 s, so the second half holds 200 Hz, which makes 100 cycles or 200
    // changes.
    EXPECT_NEAR(FloatCrossings(s, s.size() / 2, s.size()), 2 * 100, 3) << "held at the end tone";
    // More than 200 cycles in half a second mean an average above 400 Hz. Jumping straight to the
    // end tone would give only 100 cycles.
    EXPECT_GT(FloatCrossings(s, 0, s.size() / 2), 2 * 200);

    const auto plain = Synth::Render(*Clip(1.0f, 400.0f), 44100.0);
    // The last argument multiplies the tone, 400 × 1.1 = 440 Hz, while the number of samples stays
    // the same. A source's higher pitch, by contrast, shortens playback.
    const auto higher = Synth::Render(*Clip(1.0f, 400.0f), 44100.0, 1.1);
    EXPECT_EQ(higher.size(), plain.size()) << "a pitch scale keeps the length";
    EXPECT_NEAR(FloatCrossings(higher, 0, higher.size()), 2 * 440, 3);
}

TEST(ClipSynthesis, SustainHoldsAndReleaseFades) {
    auto clip = Clip(0.5f, 500.0f, 0.0f, 0.0f, 0.0f, 0.1f);
    clip->Sustain = 0.5f;
    clip->Release = 0.1f;
    // The arguments after the clip are the time and the voice's length. The decay falls from 1 to
    // 0.5 within 0.1 s, so at 0.05 s the level is 0.75.
    EXPECT_NEAR(Synth::Envelope(*clip, 0.05, 0.5), 0.75, 1e-6) << "half way down the decay";
    EXPECT_NEAR(Synth::Envelope(*clip, 0.3, 0.5), 0.5, 1e-6) << "held at the sustain level";
    // The release takes the last 0.1 s, from 0.4 to 0.5 s, and starts at the sustain level: half
    // of 0.5 is left at 0.45 s.
    EXPECT_NEAR(Synth::Envelope(*clip, 0.45, 0.5), 0.25, 1e-6) << "half way through the release";
}

TEST(ClipSynthesis, LayersStartAtTheirDelayAndTheSumStaysWithinThePeak) {
    auto clip = Clip(0.6f, 300.0f);
    // The clip lasts 0.6 s but its own voice only 0.2 s, which leaves a gap before the layers
    // begin at 0.3 s.
    clip->Duration = 0.2f;
    for (int i = 0; i < 4; ++i) {
        Engine::ClipVoice loud;
        loud.Tone = 300.0f;
        loud.Delay = 0.3f;
        // The layers are identical and start together, so their waves add up fully. Without
        // scaling, the sum would pass the peak.
        clip->Layers.push_back(loud);
    }
    const auto s = Synth::Render(*clip, 10000.0);
    const auto loudest = [&](double from, double to) {
        float peak = 0.0f;
        for (auto i = static_cast<std::size_t>(from * 10000); i < static_cast<std::size_t>(to * 10000); ++i)
            peak = std::max(peak, std::abs(s[i]));
        return peak;
    };
    EXPECT_GT(loudest(0.0, 0.2), 0.1f) << "the clip's own voice";
    // The window starts slightly after 0.2 s to keep the edge of the first voice out, and the
    // comparison is exact: the gap has to be true zeros.
    EXPECT_EQ(loudest(0.21, 0.3), 0.0f) << "nothing between the voice's end and the layers' delay";
    EXPECT_NEAR(loudest(0.3, 0.6), Synth::Peak, 0.01) << "four in-phase layers scaled to the peak";
    // One factor scales the whole mix. Scaling only the loud stretch would leave the first voice
    // at its old level and change the balance.
    EXPECT_LT(loudest(0.0, 0.2), loudest(0.3, 0.6) / 2) << "and the quieter part scaled with them";

    auto silentOwn = Clip(0.6f, 300.0f);
    silentOwn->Gain = 0.0f;
    // A sum that is silent has a peak of 0. Dividing by it would give NaN, which equals nothing,
    // so this also checks that silence is left as 6000 zeros.
    EXPECT_EQ(Synth::Render(*silentOwn, 10000.0), std::vector<float>(6000, 0.0f));
}

TEST(ClipSynthesis, NotesAreReadByNameAndPlayedOneAfterAnother) {
    struct Case {
        const char* Name;
        double Frequency; // 0: not a note
    };
    // Accepted are a letter in either case, an optional # or b, and one octave digit. A semitone
    // is a factor of 2^(1/12), so C4, nine below A4, is 440 × 2^(-9/12) = 261.626 Hz. The refused
    // names have an unknown letter, no octave, two octave digits or no text.
    const Case cases[] = {{"A4", 440.0},  {"C4", 261.626}, {"C#5", 554.365}, {"Bb2", 116.541},
                          {"a3", 220.0},  {"H4", 0.0},     {"C", 0.0},       {"C10", 0.0},
                          {"E#", 0.0},    {"", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto f = Synth::NoteFrequency(c.Name);
        if (c.Frequency > 0.0) {
            // The result has to hold a value before it is dereferenced on the next line.
            ASSERT_TRUE(f);
            EXPECT_NEAR(*f, c.Frequency, 0.01);
        } else {
            EXPECT_FALSE(f);
        }
    }
    std::string error;
    // A dash is a rest and is stored as 0, and extra spaces make no entries.
    EXPECT_EQ(Synth::ParseNotes(" A4  - A5 ", error), (std::vector<double>{440.0, 0.0, 880.0}));
    EXPECT_FALSE(Synth::ParseNotes("A4 X9", error));
    // The message has to name the bad note, so that it can be found in a long tune.
    EXPECT_NE(error.find("X9"), std::string::npos);

    auto tune = Clip(0.9f);
    tune->Notes = "A4 - A5";
    // Three steps of 0.3 s fill the 0.9 s exactly, so each third of the samples holds one entry of
    // the tune.
    tune->Step = 0.3f;
    const auto s = Synth::Render(*tune, 44100.0);
    const std::size_t third = s.size() / 3;
    // 440 Hz for 0.3 s makes 132 cycles, and A5 at 880 Hz makes 264 in the last third.
    EXPECT_NEAR(FloatCrossings(s, 0, third), 2 * 132, 3);
    // Ten samples are left out on both sides, so that a note's edge does not count towards the
    // rest.
    EXPECT_EQ(FloatCrossings(s, third + 10, 2 * third - 10), 0) << "the rest is silent";
    EXPECT_NEAR(FloatCrossings(s, 2 * third, s.size()), 2 * 264, 3);
}

} // namespace
