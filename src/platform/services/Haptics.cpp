/*
 * Keeps one process-wide record of haptic pulses and passes each on to an optional backend. Play
 * is the only writer of pulses: it bumps a per-strength count, stores the strength in a fixed ring
 * and then calls the backend, while the count and history functions read that same state.
 */
#include "platform/services/Haptics.h"

namespace Engine::Haptics {
namespace {

struct State {
    Backend Output;
    std::array<int, StrengthCount> Counts{};
    // The latest pulses in a ring, so playing one never allocates.
    std::array<HapticStrength, HistoryCapacity> Recent{};
    // Oldest is the slot of the earliest kept pulse and Kept the number of valid slots, so the
    // next free slot is Oldest + Kept, wrapped at HistoryCapacity.
    std::size_t Oldest = 0;
    std::size_t Kept = 0;
};

State& Shared() {
    static State state;
    return state;
}

} // namespace

const char* ToString(HapticStrength strength) {
    switch (strength) {
    case HapticStrength::Light:
        return "Light";
    case HapticStrength::Medium:
        return "Medium";
    case HapticStrength::Heavy:
        return "Heavy";
    case HapticStrength::Rigid:
        return "Rigid";
    }
    return "?";
}

std::optional<HapticStrength> ParseStrength(std::string_view name) {
    for (HapticStrength strength : AllStrengths()) {
        if (name == ToString(strength)) return strength;
    }
    return std::nullopt;
}

const std::array<HapticStrength, StrengthCount>& AllStrengths() {
    static constexpr std::array<HapticStrength, StrengthCount> all = {
        HapticStrength::Light, HapticStrength::Medium, HapticStrength::Heavy, HapticStrength::Rigid};
    return all;
}

RumblePattern RumbleFor(HapticStrength strength) {
    // Pulses stay short so they never blur into each other at the game's fastest hit rate; the light
    // tap uses only the high-frequency motor, the knock of Rigid mostly the low one.
    switch (strength) {
    case HapticStrength::Light:
        return {0.0f, 0.35f, 40};
    case HapticStrength::Medium:
        return {0.35f, 0.55f, 60};
    case HapticStrength::Heavy:
        return {0.75f, 0.75f, 80};
    case HapticStrength::Rigid:
        return {1.0f, 0.4f, 50};
    }
    return {};
}

void Play(HapticStrength strength) {
    State& state = Shared();
    const auto index = static_cast<std::size_t>(strength);
    // The bound check keeps a value cast from outside the enum from writing past the counts.
    if (index < StrengthCount) ++state.Counts[index];
    // With 3 pulses kept from slot 0, this writes slot 3. With all 256 kept, (0 + 256) % 256 is
    // slot 0, so the oldest pulse is overwritten and Oldest moves on to 1.
    state.Recent[(state.Oldest + state.Kept) % HistoryCapacity] = strength;
    if (state.Kept < HistoryCapacity) ++state.Kept;
    else state.Oldest = (state.Oldest + 1) % HistoryCapacity;
    // Recording comes first, so a backend that reads History or the counts already sees this
    // pulse.
    if (state.Output) state.Output(strength);
}

void SetBackend(Backend backend) {
    Shared().Output = std::move(backend);
}

bool HasBackend() {
    return static_cast<bool>(Shared().Output);
}

int PlayedCount(HapticStrength strength) {
    const auto index = static_cast<std::size_t>(strength);
    return index < StrengthCount ? Shared().Counts[index] : 0;
}

int PlayedCount() {
    int total = 0;
    for (int count : Shared().Counts) total += count;
    return total;
}

std::vector<HapticStrength> History() {
    const State& state = Shared();
    std::vector<HapticStrength> history;
    history.reserve(state.Kept);
    for (std::size_t i = 0; i < state.Kept; ++i) history.push_back(state.Recent[(state.Oldest + i) % HistoryCapacity]);
    return history;
}

void ClearRecord() {
    State& state = Shared();
    // Old strengths stay in Recent, but with Kept at 0 History reads none of them.
    state.Counts.fill(0);
    state.Oldest = 0;
    state.Kept = 0;
}

} // namespace Engine::Haptics
