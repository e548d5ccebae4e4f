/*
 * Ties Navigation::Update to the loop through a hook whose callback captures this, so the
 * destructor must remove it.
 */
#include "platform/nav/NavDriver.h"

#include "platform/nav/Navigation.h"
#include "platform/scene/Loop.h"

namespace Engine {

NavDriver::NavDriver(Loop& loop) : _loop(loop) {
    _hook = _loop.AddHook(LoopPhase::Update, "Navigation", [this] {
        Navigation::Update(static_cast<float>(_loop.GetClock().GetDeltaTime()));
    });
}

NavDriver::~NavDriver() {
    _loop.RemoveHook(_hook);
}

} // namespace Engine
