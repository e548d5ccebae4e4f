#include "data/tuning/MappingRangeEntry.h"

namespace Modules::Utils::Data {

float MappingRangeEntry::GetRangedValue(float value) const {
    // Clamp below first, then above, so a reversed range (Max < Min) still gives a defined result.
    float clamped = value;
    if (clamped < Min)
        clamped = Min;
    else if (clamped > Max)
        clamped = Max;
    // A zero-width range would divide zero by zero.
    if (Max == Min) return MinValue;
    return MinValue + (clamped - Min) * (MaxValue - MinValue) / (Max - Min);
}

} // namespace Modules::Utils::Data
