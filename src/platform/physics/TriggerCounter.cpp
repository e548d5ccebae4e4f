/*
 * Adds one to the matching count for each trigger callback received.
 */
#include "platform/physics/TriggerCounter.h"

namespace Engine {

void TriggerCounter::OnTriggerEnter(Collider&) {
    ++_enters;
}

void TriggerCounter::OnTriggerExit(Collider&) {
    ++_exits;
}

} // namespace Engine
