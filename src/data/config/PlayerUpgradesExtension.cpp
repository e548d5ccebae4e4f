/*
 * Limits the empty-array error to one log line, whichever element type GetUpgrade was called with,
 * through a single shared flag.
 */
#include "data/config/PlayerUpgradesExtension.h"

#include <atomic>

#include "platform/services/Log.h"

namespace Modules::RP::Data::PlayerUpgradesExtension::Detail {

namespace {
std::atomic<bool> reported{false};
}

void ReportEmptyArray() {
    // Reads and sets in one step, so only one of several simultaneous callers logs.
    if (reported.exchange(true)) return;
    Engine::Log::Error("GetUpgrade: a bonus-level array is empty (unchecked configuration); using 0 / "
                       "the default element");
}

void ResetEmptyArrayReport() {
    reported = false;
}

} // namespace Modules::RP::Data::PlayerUpgradesExtension::Detail
