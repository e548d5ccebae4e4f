/*
 * Makes Count and Reset callable by name, in addition to the base component's methods.
 */
#include "platform/anim/EventCounter.h"

namespace Engine {

void EventCounter::DeclareMethods(MethodTable& table) {
    Component::DeclareMethods(table);
    table.Add("Count", &EventCounter::Count);
    table.Add("Reset", &EventCounter::Reset);
}

} // namespace Engine
