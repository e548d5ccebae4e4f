#pragma once
// One piece of a piecewise-linear mapping: the input range [Min, Max] maps linearly onto
// [MinValue, MaxValue], inputs outside the range being clamped to its ends.
// Limitations: a degenerate range (Min == Max) maps everything to MinValue.
#include <string>

namespace Modules::Utils::Data {

struct MappingRangeEntry {
    std::string Id; // a name for authors; not used by the mapping
    float Min = 0.0f;
    float Max = 0.0f;
    float MinValue = 0.0f;
    float MaxValue = 0.0f;

    // The output for an input: linear between (Min, MinValue) and (Max, MaxValue), clamped to the range.
    float GetRangedValue(float value) const;
};

} // namespace Modules::Utils::Data
