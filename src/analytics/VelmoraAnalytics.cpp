/*
 * Forwards each level event straight to the engine's analytics sink as a name plus the stored
 * level number, keeping no state of its own between calls.
 */
#include "analytics/VelmoraAnalytics.h"

#include "platform/services/Analytics.h"

namespace Modules::RP {

void VelmoraAnalyticsLevel::ProgressionStart() const { Engine::Analytics::Send("ProgressionStart", _number); }
void VelmoraAnalyticsLevel::ProgressionComplete() const { Engine::Analytics::Send("ProgressionComplete", _number); }
void VelmoraAnalyticsLevel::ProgressionFailed() const { Engine::Analytics::Send("ProgressionFailed", _number); }
void VelmoraAnalyticsLevel::CustomEvent(std::string_view name) const { Engine::Analytics::Send(name, _number); }

} // namespace Modules::RP
