#pragma once
// Haptic feedback: short pulses of a named impact strength (a button tap, an arrow hit, a blow to the
// archer). Every pulse is recorded, so headless runs and tests can tell what was felt; a backend, when
// one is installed, turns pulses into something physical (on desktop: a rumble of a connected game
// controller, shaped by RumbleFor). Whether the player wants vibration at all is the game's concern:
// this service plays whatever it is asked to.
// Limitations: main thread only; one process-wide backend; the history keeps the latest
// HistoryCapacity pulses (the per-strength counts keep growing).
#include <array>
#include <cstddef>
#include <vector>
#include <functional>
#include <optional>
#include <string_view>

namespace Engine::Haptics {

// The named impact strengths, lightest to firmest; Rigid is a short, hard knock.
enum class HapticStrength { Light, Medium, Heavy, Rigid };

inline constexpr std::size_t StrengthCount = 4;
// Pulses kept in History().
inline constexpr std::size_t HistoryCapacity = 256;

// The strength's name as content writes it: "Light", "Medium", "Heavy", "Rigid".
const char* ToString(HapticStrength strength);
// The strength with that exact name, if any.
std::optional<HapticStrength> ParseStrength(std::string_view name);
// Every strength in declaration order (for content registration and tools).
const std::array<HapticStrength, StrengthCount>& AllStrengths();

// How a strength feels on a dual-motor rumble device: motor intensities in [0, 1] and a duration.
struct RumblePattern {
    float LowFrequency = 0.0f;
    float HighFrequency = 0.0f;
    int DurationMs = 0;
};
// The rumble that stands for one pulse of `strength` (firmer strengths are stronger, not longer).
RumblePattern RumbleFor(HapticStrength strength);

using Backend = std::function<void(HapticStrength)>;

// Records one pulse of `strength`, then hands it to the backend, if any.
void Play(HapticStrength strength);
// Installs the function that makes pulses physical (an empty function: record only).
void SetBackend(Backend backend);
// True while a backend is installed.
bool HasBackend();

// Pulses played so far, of one strength or of all.
int PlayedCount(HapticStrength strength);
int PlayedCount();
// The latest pulses, oldest first (at most HistoryCapacity); a copy.
std::vector<HapticStrength> History();
// Forgets the counts and the history (the backend stays).
void ClearRecord();

} // namespace Engine::Haptics
