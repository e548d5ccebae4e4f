/*
 * Gives a 3-vector for any level from 0 up, from the table or by growing its last row separately
 * on each axis. ValuesFromString builds a complete new table from the two stored texts and swaps
 * it in only when both have parsed. Changing a text alone leaves the table as it is.
 */
#include "data/tuning/UpgradableVector.h"

#include <algorithm>
#include <cmath>

#include "data/tuning/DecimalCommaNumbers.h"
#include "platform/services/Assert.h"
#include "platform/services/Log.h"

namespace Modules::Upgradables::Data {

namespace {
constexpr std::string_view kLeftAlone = "the vector table is left as it was";

// Element i, or the last one when the list is shorter (lists are never empty here).
float RepeatLast(const std::vector<float>& list, std::size_t i) {
    // On an empty list size() - 1 would wrap round to a huge index. ParseNumberList rules that
    // out, since even an empty text counts as one item and then fails.
    return list[std::min(i, list.size() - 1)];
}
} // namespace

glm::vec3 UpgradableVector::Value(int level) const {
    RAMPART_ASSERT(level >= 0, "UpgradableVector::Value: level is negative");
    const int count = static_cast<int>(_values.size());
    if (count == 0) {
        Engine::Log::Error("UpgradableVector: the value table is empty; level " + std::to_string(level) +
                           " reads as (0, 0, 0)");
        return glm::vec3(0.0f);
    }
    if (level < count) return _values[level];
    // With two rows ending in (0, 2, 4) and a rate of (1, 1.5, 2), level 3 has exponent 2 and
    // gives (0, 4.5, 16).
    return OneByOneMultiplication(_values.back(),
                                  VectorPow(_valueIncreaseRate, static_cast<float>(level - count + 1)));
}

void UpgradableVector::AddValue(const glm::vec3& value) {
    _values.push_back(value);
}

void UpgradableVector::DeleteValue(int index) {
    RAMPART_ASSERT(index >= 0 && index < static_cast<int>(_values.size()),
                   "UpgradableVector::DeleteValue: index out of range");
    _values.erase(_values.begin() + index);
}

bool UpgradableVector::ValuesFromString() {
    // Both texts are parsed before anything is replaced.
    const auto y = ParseNumberList(_YValuesRange, "UpgradableVector._YValuesRange", kLeftAlone);
    // A bad y text ends the call before z is parsed, so only the y problem is logged.
    if (!y) return false;
    const auto z = ParseNumberList(_ZValuesRange, "UpgradableVector._ZValuesRange", kLeftAlone);
    if (!z) return false;
    const std::size_t rows = std::max(y->size(), z->size());
    std::vector<glm::vec3> values(rows);
    // The texts "1 2 3" and "5" give the rows (0, 1, 5), (0, 2, 5) and (0, 3, 5).
    for (std::size_t i = 0; i < rows; ++i) values[i] = glm::vec3(0.0f, RepeatLast(*y, i), RepeatLast(*z, i));
    _values = std::move(values);
    return true;
}

std::optional<std::vector<float>> UpgradableVector::FloatsFromString(std::string_view text) {
    return ParseNumberList(text, "UpgradableVector.FloatsFromString", "no numbers are returned");
}

glm::vec3 UpgradableVector::VectorPow(const glm::vec3& vector, float degree) {
    // The power is taken in double and narrowed once at the end, as UpgradableValue does for its
    // growth.
    const auto power = [degree](float base) {
        return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(degree)));
    };
    return glm::vec3(power(vector.x), power(vector.y), power(vector.z));
}

glm::vec3 UpgradableVector::OneByOneMultiplication(const glm::vec3& a, const glm::vec3& b) {
    return glm::vec3(a.x * b.x, a.y * b.y, a.z * b.z);
}

} // namespace Modules::Upgradables::Data
