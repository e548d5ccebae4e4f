#pragma once
// Counts the trigger touches its object hears: how many colliders entered and left (OnTriggerEnter /
// OnTriggerExit), and how many are inside now. Put it on a trigger zone (or on an object that passes
// through triggers) to watch what crosses it: demo scenes, tests, simple gameplay checks.
// Limitations: counts every other collider alike (no layer or tag filter); a collider that enters
// twice counts twice.
#include "platform/scene/Component.h"

namespace Engine {

class TriggerCounter : public Component {
public:
    // Touches begun since the object was made.
    int GetEnterCount() const { return _enters; }
    // Touches ended since the object was made.
    int GetExitCount() const { return _exits; }
    // Touches going on now (begun and not yet ended).
    int GetInsideCount() const { return _enters - _exits; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    int _enters = 0;
    int _exits = 0;
};

} // namespace Engine
