#pragma once
// The audio backend of window runs: real sound through SDL_mixer. Each audio source gets a mixer
// channel of its own the first time it plays (kept until it is released, then reused by later
// sources); every running one-shot borrows a further channel until the mixer has played it out.
// Clip samples are synthesised (ClipSynthesis.h) once per clip, pitch and variant and reused; a clip with
// a pitch variation gets one of a few slightly detuned variants per playback (drawn from the backend's
// own random source, never the game's, so sound cannot change a run). The mixer works in 32-bit float,
// so voices add up without being cut off, and a limiter on the mixed output turns the gain down
// smoothly whenever many voices together would go past full scale (no clipping). What the game
// can ask (IsPlaying, GetTime) follows frame time exactly as the silent backend keeps it, so a run
// behaves the same with or without sound; a main playback the frame time has ended is cut on the mixer.
// Limitations: one backend at a time (the mixer is process-wide); it opens the audio device when
// created, so headless runs must never create one; it must not be current (Audio::SetBackend) when
// destroyed; main thread only; pitch is baked into the samples (one sound per clip, pitch step and
// variant).
#include <atomic>
#include <cstdint>
#include <map>
#include <random>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/IAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

struct Mix_Chunk;

namespace Engine {

class SdlMixerAudioBackend final : public IAudioBackend {
public:
    // Sample rate the device is opened with.
    static constexpr int SampleRate = 44100;
    // Mixer channels allocated when the device opens (more are added as sources appear).
    static constexpr int InitialChannels = 16;

    // Opens the default audio device; nullptr, with `error` saying why, when it cannot.
    static std::unique_ptr<SdlMixerAudioBackend> Open(std::string& error);
    // The mixer backend, or a silent backend after one warning when no audio device can be opened.
    static std::unique_ptr<IAudioBackend> OpenOrSilent();

    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void Play(ObjectId source, const PlaySettings& settings) override;
    void PlayOneShot(ObjectId source, const PlaySettings& settings) override;
    void Stop(ObjectId source) override;
    bool IsPlaying(ObjectId source) const override;
    float GetTime(ObjectId source) const override;
    void Release(ObjectId source) override;
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;
    void Advance(double seconds) override;

    // The mixer channel of the main playback of `source`, or -1 while it has none.
    int GetChannel(ObjectId source) const;
    // Channels the mixer has allocated.
    int GetChannelCount() const { return _channelCount; }
    // Allocated channels no source or one-shot holds.
    int GetFreeChannelCount() const { return static_cast<int>(_free.size()); }
    // Samples the mixer has put out since the device opened; a sound started now is heard from about
    // this sample on (within one device buffer).
    uint64_t GetMixedSamples() const { return _limiter.Processed.load(); }
    // What was started and when, in frame time, as the silent backend keeps it.
    const SilentAudioBackend& GetRecord() const { return _books; }
    // Sounds synthesised so far (one per clip, pitch step and variant).
    int GetSoundCount() const { return static_cast<int>(_sounds.size()); }

    // Detuned variants a clip with a pitch variation is made in (spread evenly over its range).
    static constexpr int PitchVariants = 7;
    // The pitch scale of variant `variant` of a clip with pitch variation `variation`.
    static double VariantScale(float variation, int variant);

    // The output limiter: keeps the mixed signal within Ceiling by lowering the gain at once when a
    // sample would pass it and letting the gain recover over ReleaseSeconds.
    struct Limiter {
        static constexpr float Ceiling = 0.95f;
        static constexpr float ReleaseSeconds = 0.15f;
        float Gain = 1.0f;
        // Samples limited so far (the audio thread writes, any thread reads).
        std::atomic<uint64_t> Processed{0};
        // Limits `count` samples in place at `sampleRate`.
        void Process(float* samples, std::size_t count, int sampleRate);
    };

private:
    struct Sound {
        std::shared_ptr<const AudioClip> Clip; // keeps the key's address from being reused
        std::vector<uint8_t> Data;             // the samples the chunk points into
        Mix_Chunk* Chunk = nullptr;            // nullptr for a clip without samples
    };
    struct SourceChannels {
        int Main = -1;
        std::vector<int> OneShots;
    };

    SdlMixerAudioBackend() = default;
    static uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.Id) << 32) | id.Gen; }
    // The sound of `settings` (synthesised on first use), or nullptr when it has no samples.
    Mix_Chunk* SoundFor(const PlaySettings& settings);
    // A free channel, allocating more when none is left.
    int TakeChannel();
    void FreeChannel(int channel);
    // Starts `chunk` on `channel` at the settings' volume (loops forever when `loop`).
    static void Start(int channel, Mix_Chunk* chunk, const PlaySettings& settings, bool loop);
    void StopOneShots(SourceChannels& channels);

    SilentAudioBackend _books;
    std::unordered_map<uint64_t, SourceChannels> _sources;
    // Keyed by clip, pitch step and variant.
    std::map<std::tuple<const AudioClip*, int, int>, Sound> _sounds;
    std::minstd_rand _variantRandom{12345u};
    Limiter _limiter; // used on the audio thread only
    std::set<int> _free;
    int _channelCount = 0;
};

} // namespace Engine
