#pragma once
// A scene component that counts the calls of its method "Count": put it next to an Animator and name
// "Count" in a clip event (or Invoke it) to see how often the event came round — demos, tests and
// content checks read GetCount. "Reset" sets the count back to zero.
// Limitations: counts one method only; the count is not saved.
#include "platform/scene/Component.h"

namespace Engine {

class EventCounter : public Component {
public:
    // Calls of "Count" since the component was made or last reset.
    int GetCount() const { return _count; }
    // Adds one (the method "Count").
    void Count() { ++_count; }
    // Back to zero (the method "Reset").
    void Reset() { _count = 0; }

protected:
    void DeclareMethods(MethodTable& table) override;

private:
    int _count = 0;
};

} // namespace Engine
