#pragma once
// An authored keyframed curve of one float, as animation editors make them: keys with a time, a
// value and incoming / outgoing tangents (slopes, value per unit of time). Between two keys the
// curve is the cubic Hermite spline through both values with the outgoing tangent of the first
// key and the incoming tangent of the second; before the first key and after the last it holds
// their values. The arrow's flight height (GameConfig::FlyCurve) is such a curve.
// Limitations: no weighted tangents and no wrap modes; keys must be sorted by strictly increasing
// time (Check reports otherwise). Unchecked keys never crash evaluation: an empty curve is 0, and
// a segment of zero length yields its later key's value.
#include <string_view>
#include <vector>

#include "platform/content/ContentErrors.h"

namespace Modules::RP::Data {

struct CurveKey {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;  // slope arriving at this key
    float OutTangent = 0.0f; // slope leaving this key
};

class FloatCurve {
public:
    std::vector<CurveKey> Keys; // sorted by Time

    // The curve's value at `time`.
    float Evaluate(float time) const;

    // Reports non-finite numbers and keys whose time does not increase; `pointer` is where this
    // curve sits in `file`.
    void Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer) const;
};

} // namespace Modules::RP::Data
