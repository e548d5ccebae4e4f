#pragma once
// The analytics sink: game events with the level they happened in, kept in order for the publisher's
// service (not part of this build) and for state dumps and tests.
// Limitations: in-memory only; main thread only; the list grows for the whole session.
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Analytics {

struct Event {
    std::string Name; // "ProgressionStart", "ProgressionComplete", "ProgressionFailed" or a custom event's name
    int Level = 0;    // the level number the event belongs to (1-based)
};

// Records one event.
void Send(std::string_view name, int level);
// Every event recorded since the start (or the last Clear), in order.
const std::vector<Event>& Sent();
// Forgets every recorded event (tests, a new run).
void Clear();

} // namespace Engine::Analytics
