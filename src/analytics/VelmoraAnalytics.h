#pragma once
// The publisher's analytics level object as the game sees it: the events of one level number
// (1-based), handed to the engine's analytics sink.
// Limitations: the publisher's transport is not part of this build; the sink keeps the events.
#include <string_view>

namespace Modules::RP {

class VelmoraAnalyticsLevel {
public:
    explicit VelmoraAnalyticsLevel(int number) : _number(number) {}

    // The level was started, completed or failed.
    void ProgressionStart() const;
    void ProgressionComplete() const;
    void ProgressionFailed() const;
    // A named event of this level.
    void CustomEvent(std::string_view name) const;

    int Number() const { return _number; }

private:
    int _number;
};

// The level object for level number `number` (1-based).
inline VelmoraAnalyticsLevel GetLevel(int number) { return VelmoraAnalyticsLevel(number); }

} // namespace Modules::RP
