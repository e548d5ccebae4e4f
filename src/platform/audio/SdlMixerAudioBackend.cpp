/*
 * Plays clips on SDL_mixer channels while a silent backend keeps the books that answer the game's
 * questions. Every start goes to the books first and then to the mixer, with samples taken from a
 * cache that synthesises each sound once. Advance brings the two together: it halts main channels
 * whose playback the books have ended and collects one-shot channels the mixer has finished.
 * Channel numbers are either in the free set or held by a source, so each one taken must come back
 * exactly once. The limiter runs in the mixer's callback, on the audio thread.
 */
#include "platform/audio/SdlMixerAudioBackend.h"

#include "platform/sdl/SdlLibraries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/ClipSynthesis.h"
#include "platform/services/Assert.h"
#include "platform/services/Log.h"

namespace Engine {
namespace {

// Pitches are rounded to this many steps per unit, so nearby pitches share one sound.
constexpr int PitchSteps = 100;
// The mixer is process-wide: at most one backend holds it.
bool s_open = false;

} // namespace

// Each step that fails undoes what came before it, and `s_open` is set only after the device is
// open, so a failed attempt can be repeated.
std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string& error) {
    if (s_open) {
        error = "an SDL_mixer audio backend is already open";
        return nullptr;
    }
    if (!SdlLibraries::Load(error)) return nullptr;
    SdlLibraries::RouteAlsaMessages();
    if (Engine::Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + Engine::Sdl().SDL_GetError();
        return nullptr;
    }
    // No changes allowed: SDL converts to whatever the hardware wants, so chunks stay mono float and
    // the mix keeps its headroom until the limiter has had its say.
    if (Engine::Sdl().Mix_OpenAudioDevice(SampleRate, AUDIO_F32SYS, 1, 1024, nullptr, 0) != 0) {
        error = std::string("the audio device could not be opened: ") + Engine::Sdl().Mix_GetError();
        Engine::Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    s_open = true;
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    backend->_channelCount = Engine::Sdl().Mix_AllocateChannels(InitialChannels);
    for (int i = 0; i < backend->_channelCount; ++i) backend->_free.insert(i);
    Engine::Sdl().Mix_MasterVolume(MIX_MAX_VOLUME);
    // The callback keeps a raw pointer to the limiter inside this object, so the destructor has to
    // unregister it. The stream is mono float, so bytes divided by sizeof(float) is the sample
    // count.
    Engine::Sdl().Mix_SetPostMix(
        [](void* self, Uint8* stream, int bytes) {
            static_cast<Limiter*>(self)->Process(reinterpret_cast<float*>(stream),
                                                 static_cast<std::size_t>(bytes) / sizeof(float), SampleRate);
        },
        &backend->_limiter);
    return backend;
}

std::unique_ptr<IAudioBackend> SdlMixerAudioBackend::OpenOrSilent() {
    std::string error;
    if (auto backend = Open(error)) return backend;
    Log::Warning("Audio: " + error + "; the game runs without sound");
    return std::make_unique<SilentAudioBackend>();
}

double SdlMixerAudioBackend::VariantScale(float variation, int variant) {
    if (!(variation > 0.0f)) return 1.0;
    const double spread = 2.0 * variant / (PitchVariants - 1) - 1.0; // -1 .. 1
    return 1.0 + std::min<double>(variation, 0.5) * spread;
}

void SdlMixerAudioBackend::Limiter::Process(float* samples, std::size_t count, int sampleRate) {
    // Share of the missing gain regained per sample: after ReleaseSeconds (6615 samples at 44100
    // Hz) about 37% of the gap to full gain is left.
    const float recover = 1.0f - std::exp(-1.0f / (ReleaseSeconds * static_cast<float>(sampleRate)));
    for (std::size_t i = 0; i < count; ++i) {
        const float level = std::abs(samples[i]);
        // The gain drops before the sample is scaled, so the peak itself is held: a level of 1.9
        // sets the gain to 0.5 and comes out at 0.95. Gain outlives the call, so recovery
        // continues across buffers.
        if (level * Gain > Ceiling) Gain = Ceiling / level;
        samples[i] *= Gain;
        Gain += (1.0f - Gain) * recover;
    }
    Processed.fetch_add(count);
}

// The order matters: the callback goes first because it points into this object, then channels are
// halted before the chunks they play are freed. The chunks do not own their samples; those go with
// `_sounds`.
SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    Engine::Sdl().Mix_SetPostMix(nullptr, nullptr);
    Engine::Sdl().Mix_HaltChannel(-1);
    for (auto& [key, sound] : _sounds)
        if (sound.Chunk) Engine::Sdl().Mix_FreeChunk(sound.Chunk);
    Engine::Sdl().Mix_CloseAudio();
    Engine::Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_open = false;
}

Mix_Chunk* SdlMixerAudioBackend::SoundFor(const PlaySettings& settings) {
    const AudioClip* clip = settings.Clip.get();
    // Pitches 1.0 and 1.004 both give step 100 and share a sound; MinPitch gives step 1, the
    // lowest.
    const int step =
        std::max(1, static_cast<int>(std::lround(std::max(settings.Pitch, MinPitch) * PitchSteps)));
    const int variant = clip->PitchVariation > 0.0f
                            ? std::uniform_int_distribution<int>(0, PitchVariants - 1)(_variantRandom)
                            : 0;
    // An entry without a chunk stays in the map as well, so a clip that yields no sound is not
    // rendered, or warned about, again for the same key.
    auto [it, added] = _sounds.try_emplace({clip, step, variant});
    Sound& sound = it->second;
    if (!added) return sound.Chunk;
    sound.Clip = settings.Clip;
    // Taken from the rounded step, not from the settings, so the cached sound does not depend on
    // which pitch asked for it first.
    const double pitch = static_cast<double>(step) / PitchSteps;
    if (clip->Length / pitch > ClipSynthesis::MaxSeconds)
        Log::Warning("AudioClip '" + clip->Name + "': longer than the " +
                     std::to_string(static_cast<int>(ClipSynthesis::MaxSeconds)) +
                     " s of sound a clip can make; the rest is silent");
    // Pitch 2 asks for 22050 samples per clip second; played at 44100 they last half as long.
    const std::vector<float> samples =
        ClipSynthesis::Render(*clip, SampleRate / pitch, VariantScale(clip->PitchVariation, variant));
    if (samples.empty()) return nullptr;
    sound.Data.resize(samples.size() * sizeof(float));
    std::memcpy(sound.Data.data(), samples.data(), sound.Data.size());
    // The mixer does not copy the samples, so `Data` must not be resized or freed while the chunk
    // is in use. Map entries do not move, which keeps the pointer valid.
    sound.Chunk = Engine::Sdl().Mix_QuickLoad_RAW(sound.Data.data(), static_cast<Uint32>(sound.Data.size()));
    if (!sound.Chunk)
        Log::Warning("AudioClip '" + clip->Name + "': the mixer refused its sound: " + Engine::Sdl().Mix_GetError());
    return sound.Chunk;
}

int SdlMixerAudioBackend::TakeChannel() {
    if (_free.empty()) {
        // Doubles the channels (16, 32, 64); only the new numbers are added to the free set.
        const int grown = Engine::Sdl().Mix_AllocateChannels(std::max(InitialChannels, _channelCount * 2));
        for (int i = _channelCount; i < grown; ++i) _free.insert(i);
        _channelCount = grown;
    }
    RAMPART_ASSERT(!_free.empty(), "SdlMixerAudioBackend: the mixer gave no more channels");
    const int channel = *_free.begin();
    _free.erase(_free.begin());
    return channel;
}

// Halts before handing the channel back, so its next holder does not inherit a running sound.
void SdlMixerAudioBackend::FreeChannel(int channel) {
    Engine::Sdl().Mix_HaltChannel(channel);
    _free.insert(channel);
}

void SdlMixerAudioBackend::Start(int channel, Mix_Chunk* chunk, const PlaySettings& settings, bool loop) {
    // Comes before the null check, so a start without a chunk still cuts what the channel was
    // playing.
    Engine::Sdl().Mix_HaltChannel(channel);
    if (!chunk) return;
    const float volume = settings.Mute ? 0.0f : std::clamp(settings.Volume, 0.0f, 1.0f);
    // Set before playing, since the channel may still have the volume of its last playback. Volume
    // 0.5 becomes 64 of 128.
    Engine::Sdl().Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    Engine::Sdl().Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlMixerAudioBackend::Play(ObjectId source, const PlaySettings& settings) {
    // The books come first because the start below asks them whether the playback runs. Without a
    // clip they drop the main playback, and the next Advance halts its channel.
    _books.Play(source, settings);
    if (!settings.Clip) return;
    SourceChannels& channels = _sources[Key(source)];
    if (channels.Main < 0) channels.Main = TakeChannel();
    // A playback the books ended at once (no length) is not started on the mixer either.
    Start(channels.Main, _books.IsPlaying(source) ? SoundFor(settings) : nullptr, settings, settings.Loop);
}

void SdlMixerAudioBackend::PlayOneShot(ObjectId source, const PlaySettings& settings) {
    _books.PlayOneShot(source, settings);
    if (!settings.Clip) return;
    // Looked up before a channel is taken, so a clip without samples uses none.
    Mix_Chunk* chunk = SoundFor(settings);
    if (!chunk) return;
    const int channel = TakeChannel();
    _sources[Key(source)].OneShots.push_back(channel);
    Start(channel, chunk, settings, false);
}

void SdlMixerAudioBackend::StopOneShots(SourceChannels& channels) {
    for (int channel : channels.OneShots) FreeChannel(channel);
    channels.OneShots.clear();
}

void SdlMixerAudioBackend::Stop(ObjectId source) {
    _books.Stop(source);
    auto it = _sources.find(Key(source));
    if (it == _sources.end()) return;
    // The main channel is only halted and stays with the source for its next Play; Release is what
    // gives it back.
    if (it->second.Main >= 0) Engine::Sdl().Mix_HaltChannel(it->second.Main);
    StopOneShots(it->second);
}

void SdlMixerAudioBackend::Release(ObjectId source) {
    _books.Release(source);
    auto it = _sources.find(Key(source));
    if (it == _sources.end()) return;
    if (it->second.Main >= 0) FreeChannel(it->second.Main);
    StopOneShots(it->second);
    _sources.erase(it);
}

bool SdlMixerAudioBackend::IsPlaying(ObjectId source) const {
    return _books.IsPlaying(source);
}

float SdlMixerAudioBackend::GetTime(ObjectId source) const {
    return _books.GetTime(source);
}

int SdlMixerAudioBackend::GetChannel(ObjectId source) const {
    auto it = _sources.find(Key(source));
    return it == _sources.end() ? -1 : it->second.Main;
}

void SdlMixerAudioBackend::SetPaused(bool paused) {
    // The books need no pause of their own, since they move only in Advance.
    if (paused) Engine::Sdl().Mix_Pause(-1);
    else Engine::Sdl().Mix_Resume(-1);
}

void SdlMixerAudioBackend::SetMuted(bool muted) {
    _books.SetMuted(muted);
    Engine::Sdl().Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void SdlMixerAudioBackend::Advance(double seconds) {
    // The books move first, so the loop below sees which main playbacks ended in this step.
    _books.Advance(seconds);
    for (auto& [key, channels] : _sources) {
        // Undoes Key: the id is in the upper 32 bits, the generation in the lower.
        const ObjectId source{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
        if (channels.Main >= 0 && !_books.IsPlaying(source)) Engine::Sdl().Mix_HaltChannel(channels.Main);
        // One-shots give their channel back once the mixer has played them out.
        std::erase_if(channels.OneShots, [this](int channel) {
            // Asks the mixer, not the books, so a sound's last samples are not cut. A paused
            // channel still counts as playing and is kept.
            if (Engine::Sdl().Mix_Playing(channel)) return false;
            _free.insert(channel);
            return true;
        });
    }
}

} // namespace Engine
