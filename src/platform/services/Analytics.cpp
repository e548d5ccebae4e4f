/*
 * Appends events to one process-wide list; the reference from Sent shows later sends and is
 * emptied by Clear.
 */
#include "platform/services/Analytics.h"

namespace Engine::Analytics {
namespace {

std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
}

} // namespace

void Send(std::string_view name, int level) {
    Events().push_back(Event{std::string(name), level});
}

const std::vector<Event>& Sent() { return Events(); }

void Clear() { Events().clear(); }

} // namespace Engine::Analytics
