/*
 * Simulates playback by arithmetic alone: each start becomes an entry with a duration, and Advance
 * adds frame time until that duration is reached. Sources map to a channel holding one optional
 * main playback and a list of one-shots. Starts are also written to a separate history with
 * counts, which neither Stop nor Release touches. Time moves only in Advance, so the same calls
 * give the same answers.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

std::optional<SilentAudioBackend::Playback> SilentAudioBackend::Start(const PlaySettings& settings,
                                                                      bool loop) {
    if (!settings.Clip) return std::nullopt;
    const double rate = std::max(settings.Pitch, MinPitch);
    // Frame time, not clip time: a 3 s clip at pitch 2 lasts 1.5 s.
    const double duration = static_cast<double>(settings.Clip->Length) / rate;
    // A clip without length ends as it starts, looping or not (looping it would never advance).
    if (!(duration > 0.0)) return std::nullopt;
    Playback playback;
    playback.Clip = settings.Clip;
    playback.Duration = duration;
    playback.Rate = rate;
    playback.Loop = loop;
    return playback;
}

// Counts each start that has a clip, even one whose playback ends at once or is muted.
void SilentAudioBackend::Record(ObjectId source, const PlaySettings& settings, bool oneShot) {
    if (!settings.Clip) return;
    // The slot may hold an old start, so every field has to be overwritten.
    PlayRecord& record = _history.Next();
    record.Source = source;
    record.Clip = settings.Clip->Name;
    record.OneShot = oneShot;
    record.Audible = !_muted && !settings.Mute && settings.Volume > 0.0f;
    record.StartedAt = _clock;
    ++_playCounts[settings.Clip->Name];
    ++_totalPlays;
}

SilentAudioBackend::PlayRecord& SilentAudioBackend::PlayHistory::Next() {
    if (_ring.size() < HistoryCapacity) {
        if (_ring.capacity() < HistoryCapacity) _ring.reserve(HistoryCapacity);
        return _ring.emplace_back();
    }
    // Once full, the oldest slot is reused and `_first` moves on: start 1025 overwrites slot 0,
    // and slot 1 becomes the oldest.
    PlayRecord& oldest = _ring[_first];
    _first = (_first + 1) % _ring.size();
    return oldest;
}

void SilentAudioBackend::Play(ObjectId source, const PlaySettings& settings) {
    Record(source, settings, false);
    // When Start gives nothing, this assignment still ends the previous main playback.
    _channels[Key(source)].Main = Start(settings, settings.Loop);
}

void SilentAudioBackend::PlayOneShot(ObjectId source, const PlaySettings& settings) {
    Record(source, settings, true);
    if (auto playback = Start(settings, false))
        _channels[Key(source)].OneShots.push_back(std::move(*playback));
}

void SilentAudioBackend::Stop(ObjectId source) {
    auto it = _channels.find(Key(source));
    if (it == _channels.end()) return;
    // Only the contents go; the channel entry stays and keeps its memory for the next start, until
    // Release erases it.
    it->second.Main.reset();
    it->second.OneShots.clear();
}

void SilentAudioBackend::Release(ObjectId source) {
    _channels.erase(Key(source));
}

const SilentAudioBackend::Channel* SilentAudioBackend::Find(ObjectId source) const {
    auto it = _channels.find(Key(source));
    return it == _channels.end() ? nullptr : &it->second;
}

bool SilentAudioBackend::IsPlaying(ObjectId source) const {
    const Channel* channel = Find(source);
    return channel && channel->Main.has_value();
}

float SilentAudioBackend::GetTime(ObjectId source) const {
    const Channel* channel = Find(source);
    if (!channel || !channel->Main) return 0.0f;
    // Converts frame time back to clip time: 1.5 s at rate 2 is 3 s into the clip.
    return static_cast<float>(channel->Main->Elapsed * channel->Main->Rate);
}

const AudioClip* SilentAudioBackend::GetClip(ObjectId source) const {
    const Channel* channel = Find(source);
    return channel && channel->Main ? channel->Main->Clip.get() : nullptr;
}

int SilentAudioBackend::GetOneShotCount(ObjectId source) const {
    const Channel* channel = Find(source);
    return channel ? static_cast<int>(channel->OneShots.size()) : 0;
}

int SilentAudioBackend::GetPlayingCount() const {
    int count = 0;
    for (const auto& [key, channel] : _channels) count += channel.Main ? 1 : 0;
    return count;
}

void SilentAudioBackend::Advance(double seconds) {
    // Zero, negative and NaN steps are ignored, so the clock never runs backwards.
    if (!(seconds > 0.0)) return;
    _clock += seconds;
    for (auto& [key, channel] : _channels) {
        if (channel.Main) {
            Playback& main = *channel.Main;
            main.Elapsed += seconds;
            if (main.Elapsed >= main.Duration) {
                if (main.Loop)
                    main.Elapsed = std::fmod(main.Elapsed, main.Duration);
                else
                    channel.Main.reset();
            }
        }
        // Moves the one-shots still running to the front in their old order, without a second
        // list; the resize then drops the rest.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < channel.OneShots.size(); ++i) {
            Playback& shot = channel.OneShots[i];
            shot.Elapsed += seconds;
            if (shot.Elapsed >= shot.Duration) continue;
            if (kept != i) channel.OneShots[kept] = std::move(shot);
            ++kept;
        }
        channel.OneShots.resize(kept);
    }
}

int SilentAudioBackend::PlayCount(std::string_view clipName) const {
    // The map's std::less<> allows a lookup by string_view without building a string.
    auto it = _playCounts.find(clipName);
    return it == _playCounts.end() ? 0 : it->second;
}

// The clock is not reset, so later records go on from the current backend time.
void SilentAudioBackend::ClearRecord() {
    _history.Clear();
    _playCounts.clear();
    _totalPlays = 0;
}

} // namespace Engine
