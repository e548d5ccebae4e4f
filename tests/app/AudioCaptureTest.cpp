// The real mixer's output during a scripted level: SDL's disk audio driver writes what the device
// would play to a file, in real time, while the game runs headless at real-time pace; each sound is
// placed in the capture by how many samples the mixer had put out when it started. The sound must
// not be silent, and it must get louder at the moments the shots and kills were played.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/lib/GameHarness.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SdlMixerAudioBackend.h"
#include "feedback/MusicPlayer.h"
#include "support/DiskAudioCapture.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Heard {
    std::string Clip;
    double Seconds; // into the captured sound
};

// Root mean square of samples in [from, to) seconds.
double Loudness(const std::vector<float>& samples, double from, double to) {
    const auto rate = static_cast<double>(Engine::SdlMixerAudioBackend::SampleRate);
    const auto begin = static_cast<std::size_t>(std::max(0.0, from) * rate);
    const auto end = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, to) * rate));
    if (end <= begin) return 0.0;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

TEST(AudioCapture, AScriptedLevelIsHeardLoudestAtItsShotsAndKills) {
    constexpr int Seconds = 20;
    TestSupport::DiskAudioCapture capture;
    std::vector<Heard> heard;
    {
        std::string error;
        auto mixer = Engine::SdlMixerAudioBackend::Open(error);
        ASSERT_NE(mixer, nullptr) << error;
        const Clock::time_point opened = Clock::now();
        Engine::Audio::SetBackend(mixer.get());
        {
            App::GameHarness game;
            ASSERT_TRUE(game.Boot());
            Modules::RP::MusicPlayer::SetMusicEnabled(false); // the tune would fill the gaps between effects
            ASSERT_TRUE(game.PlayScript(std::string(RAMPART_SOURCE_DIR) + "/scripts/play/level1.json"));
            constexpr double Step = 1.0 / 60.0;

            int plays = 0;
            for (int frame = 0; frame < 60 * Seconds; ++frame) {
                std::this_thread::sleep_until(opened + std::chrono::duration_cast<Clock::duration>(
                                                           std::chrono::duration<double>(frame * Step)));
                game.Advance(Step);
                const auto& record = mixer->GetRecord();
                const double now = static_cast<double>(mixer->GetMixedSamples()) /
                                   Engine::SdlMixerAudioBackend::SampleRate;
                const auto& history = record.History();
                const int added = record.TotalPlays() - plays;
                for (int i = std::max(0, static_cast<int>(history.size()) - added);
                     i < static_cast<int>(history.size()); ++i)
                    heard.push_back({history[static_cast<std::size_t>(i)].Clip, now});
                plays = record.TotalPlays();
            }
        }
        Engine::Audio::SetBackend(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the last sounds reach the file
    }
    const std::vector<float> samples = capture.Samples();
    ASSERT_GT(samples.size(), static_cast<std::size_t>(Engine::SdlMixerAudioBackend::SampleRate * (Seconds - 2)));
    EXPECT_GT(Loudness(samples, 0.0, Seconds), 0.01) << "the level is heard";

    std::vector<double> starts;
    int shots = 0, kills = 0;
    for (const Heard& h : heard) {
        starts.push_back(h.Seconds);
        shots += h.Clip == "shoot";
        kills += h.Clip == "kill";
    }
    EXPECT_GE(shots, 5);
    EXPECT_GE(kills, 2);
    // Moments without a sound: windows that no sound started in or in the 0.9 s before (longer than
    // every effect of play). They must be much quieter than the moments a shot or kill was played.
    constexpr double Window = 0.12;
    double quiet = 0.0;
    int quietWindows = 0;
    for (double t = 2.5; t + Window < Seconds - 1; t += Window) {
        if (std::any_of(starts.begin(), starts.end(), [&](double s) { return s > t - 0.9 && s < t + Window; }))
            continue;
        quiet += Loudness(samples, t, t + Window);
        ++quietWindows;
    }
    ASSERT_GE(quietWindows, 5) << "the level never fell quiet";
    quiet /= quietWindows;
    for (const Heard& h : heard) {
        if (h.Clip != "shoot" && h.Clip != "kill") continue;
        const double during = Loudness(samples, h.Seconds, h.Seconds + Window);
        EXPECT_GT(during, 4.0 * quiet + 0.01) << h.Clip << " at " << h.Seconds << " s against " << quiet;
    }
}

} // namespace
