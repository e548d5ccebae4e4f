#pragma once
// The bonus-level lookup: every per-level configuration array (multipliers, chances, ranges,
// counts, wall variants) is read with GetUpgrade. Level 1 selects the first element, level n the
// n-th; level 0 and below also select the first, and levels past the end select the last. Readers
// of factor arrays therefore apply the value only from level 1 on.
// Limitations: an empty array is a content error (GameConfig::Check reports it); read anyway, it
// yields a value-initialised element (0 for numbers) and one logged error per process.
#include <cstddef>
#include <span>
#include <vector>

namespace Modules::RP::Data::PlayerUpgradesExtension {

namespace Detail {
// Logs the empty-array error the first time it is called in the process.
void ReportEmptyArray();
// Lets the next empty lookup log again (tests only).
void ResetEmptyArrayReport();
} // namespace Detail

// The element for a bonus level: index clamp(level - 1, 0, size - 1).
template <class T> const T& GetUpgrade(std::span<const T> array, int level) {
    if (array.empty()) {
        Detail::ReportEmptyArray();
        static const T none{};
        return none;
    }
    // Compared before subtracting, so the extreme levels cannot overflow.
    if (level <= 1) return array.front();
    const std::size_t index = static_cast<std::size_t>(level) - 1;
    return index < array.size() ? array[index] : array.back();
}

// The element for a bonus level of a vector (see above).
template <class T> const T& GetUpgrade(const std::vector<T>& array, int level) {
    return GetUpgrade(std::span<const T>(array), level);
}

} // namespace Modules::RP::Data::PlayerUpgradesExtension
