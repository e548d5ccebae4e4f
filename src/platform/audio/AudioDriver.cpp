/*
 * Hooks a per-frame advance into the loop for this object's lifetime, fetching the backend each
 * time so a switch takes effect.
 */
#include "platform/audio/AudioDriver.h"

#include "platform/audio/AudioOutput.h"
#include "platform/scene/Loop.h"

namespace Engine {

AudioDriver::AudioDriver(Loop& loop) : _loop(loop) {
    _hook = _loop.AddHook(LoopPhase::Input, "Audio",
                          [this] { Audio::GetBackend().Advance(_loop.GetClock().GetDeltaTime()); });
}

AudioDriver::~AudioDriver() {
    _loop.RemoveHook(_hook);
}

} // namespace Engine
