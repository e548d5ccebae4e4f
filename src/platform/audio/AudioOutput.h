#pragma once
// The process-wide sound output: the backend every audio source plays through, and the global mute
// switch (the window's M key toggles it). Until a backend is set, a built-in silent backend is current,
// so sources made before the window exists, or without one, still keep their playing state.
// Limitations: not owning (the caller keeps a backend alive while it is current); switching backends
// drops what the old one was playing; main thread only.
#include "platform/audio/IAudioBackend.h"

namespace Engine::Audio {

// The current backend.
IAudioBackend& GetBackend();
// Makes `backend` current (it takes over the mute switch); nullptr goes back to the built-in silent one.
void SetBackend(IAudioBackend* backend);

// True while all sound is muted.
bool IsMuted();
// Mutes or unmutes all sound; playbacks keep running either way.
void SetMuted(bool muted);
// Flips the mute switch; returns the new state.
bool ToggleMuted();

} // namespace Engine::Audio
