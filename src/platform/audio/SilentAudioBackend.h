#pragma once
// The audio backend of headless runs and tests: nothing is heard, but every playback is kept exactly
// as a mixer would run it. It knows which source plays which clip, for how long (clip length divided by
// the pitch), which playbacks loop, and when each one ends as frame time is advanced, and it keeps a
// record of what was started and whether it would have been audible.
// Once every source has played and the history is full, playing allocates nothing: channels stay
// allocated until their source is released and the history is a ring over one buffer.
// Limitations: main thread only; the history keeps the latest HistoryCapacity starts (the per-clip
// counts keep growing); changing a clip's length while it plays has no effect on that playback.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace Engine {

class SilentAudioBackend final : public IAudioBackend {
public:
    // One started playback.
    struct PlayRecord {
        ObjectId Source;
        std::string Clip;
        bool OneShot = false;
        // False when the source was muted, its volume was 0 or all audio was muted.
        bool Audible = true;
        // Backend time (seconds advanced so far) when it started.
        double StartedAt = 0.0;
    };

    static constexpr std::size_t HistoryCapacity = 1024;

    // The latest starts, oldest first.
    class PlayHistory {
    public:
        class Iterator {
        public:
            Iterator(const PlayHistory& history, std::size_t index) : _history(&history), _index(index) {}
            const PlayRecord& operator*() const { return (*_history)[_index]; }
            const PlayRecord* operator->() const { return &(*_history)[_index]; }
            Iterator& operator++() {
                ++_index;
                return *this;
            }
            bool operator==(const Iterator& other) const { return _index == other._index; }

        private:
            const PlayHistory* _history;
            std::size_t _index;
        };

        std::size_t size() const { return _ring.size(); }
        bool empty() const { return _ring.empty(); }
        const PlayRecord& operator[](std::size_t i) const { return _ring[(_first + i) % _ring.size()]; }
        const PlayRecord& front() const { return (*this)[0]; }
        const PlayRecord& back() const { return (*this)[_ring.size() - 1]; }
        Iterator begin() const { return {*this, 0}; }
        Iterator end() const { return {*this, _ring.size()}; }

    private:
        friend class SilentAudioBackend;
        // The slot the next start is written to (the oldest one once the ring is full).
        PlayRecord& Next();
        void Clear() {
            _ring.clear();
            _first = 0;
        }

        std::vector<PlayRecord> _ring;
        std::size_t _first = 0;
    };

    void Play(ObjectId source, const PlaySettings& settings) override;
    void PlayOneShot(ObjectId source, const PlaySettings& settings) override;
    void Stop(ObjectId source) override;
    bool IsPlaying(ObjectId source) const override;
    float GetTime(ObjectId source) const override;
    void Release(ObjectId source) override;
    void SetMuted(bool muted) override { _muted = muted; }
    void Advance(double seconds) override;

    // The clip of the running main playback of `source`, or nullptr.
    const AudioClip* GetClip(ObjectId source) const;
    // One-shots of `source` still running.
    int GetOneShotCount(ObjectId source) const;
    // Sources whose main playback runs.
    int GetPlayingCount() const;
    bool IsMuted() const { return _muted; }
    // Seconds advanced so far.
    double GetClock() const { return _clock; }

    // The latest starts, oldest first.
    const PlayHistory& History() const { return _history; }
    // Starts of clips with this name, main and one-shot, since the last ClearRecord.
    int PlayCount(std::string_view clipName) const;
    // Starts of any clip since the last ClearRecord.
    int TotalPlays() const { return _totalPlays; }
    // Forgets the record; running playbacks go on.
    void ClearRecord();

private:
    struct Playback {
        std::shared_ptr<const AudioClip> Clip;
        double Elapsed = 0.0;  // seconds of frame time since the start (or the last loop start)
        double Duration = 0.0; // seconds of frame time one pass lasts
        double Rate = 1.0;     // clip seconds per second of frame time
        bool Loop = false;
    };
    struct Channel {
        std::optional<Playback> Main;
        std::vector<Playback> OneShots;
    };

    static uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.Id) << 32) | id.Gen; }
    const Channel* Find(ObjectId source) const;
    // A playback of the settings, or nothing when it would end at once.
    static std::optional<Playback> Start(const PlaySettings& settings, bool loop);
    void Record(ObjectId source, const PlaySettings& settings, bool oneShot);

    std::unordered_map<uint64_t, Channel> _channels;
    PlayHistory _history;
    std::map<std::string, int, std::less<>> _playCounts;
    int _totalPlays = 0;
    double _clock = 0.0;
    bool _muted = false;
};

} // namespace Engine
