/*
 * Keeps one process-wide record of the chosen backend and the mute flag, and falls back to a
 * built-in silent backend while none is chosen.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/audio/SilentAudioBackend.h"

namespace Engine::Audio {
namespace {

struct State {
    SilentAudioBackend BuiltIn;
    IAudioBackend* Current = nullptr;
    bool Muted = false;
};

State& Shared() {
    static State state;
    return state;
}

} // namespace

IAudioBackend& GetBackend() {
    State& state = Shared();
    return state.Current ? *state.Current : state.BuiltIn;
}

void SetBackend(IAudioBackend* backend) {
    State& state = Shared();
    state.Current = backend;
    // The flag outlives any backend, so a newly chosen one must be told it here.
    GetBackend().SetMuted(state.Muted);
}

bool IsMuted() {
    return Shared().Muted;
}

void SetMuted(bool muted) {
    Shared().Muted = muted;
    GetBackend().SetMuted(muted);
}

bool ToggleMuted() {
    SetMuted(!IsMuted());
    return IsMuted();
}

} // namespace Engine::Audio
