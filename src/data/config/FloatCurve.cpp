/*
 * Evaluates a keyframed curve and reports bad keys. Evaluate settles times at or beyond the end
 * keys first, then finds the segment around the time and passes its two keys to Hermite. Check is
 * a separate pass that alters nothing, so evaluation has to cope with keys that were never
 * checked.
 */
#include "data/config/FloatCurve.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "data/config/ConfigChecks.h"
#include "platform/content/JsonPointer.h"

namespace Modules::RP::Data {

namespace {
float Hermite(const CurveKey& a, const CurveKey& b, float time) {
    const float length = b.Time - a.Time;
    // Negated so that a NaN length leaves here too; a zero length would divide by zero below.
    if (!(length > 0.0f)) return b.Value;
    // Runs from 0 at a to 1 at b. Halfway, the weights are 0.5, 0.125, 0.5 and -0.125, so values 0
    // and 1 one time unit apart, leaving with slope 2 and arriving with 0, give 0.25 + 0.5 = 0.75.
    const float s = (time - a.Time) / length;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they scale with the segment's length.
    return h00 * a.Value + h10 * length * a.OutTangent + h01 * b.Value + h11 * length * b.InTangent;
}
} // namespace

float FloatCurve::Evaluate(float time) const {
    if (Keys.empty()) return 0.0f;
    // The negated test also sends a NaN time to the first value.
    if (!(time > Keys.front().Time)) return Keys.front().Value;
    if (time >= Keys.back().Time) return Keys.back().Value;
    // A linear scan: authored curves have a handful of keys, and it stays safe on unsorted keys.
    for (std::size_t i = 0; i + 1 < Keys.size(); ++i) {
        if (time < Keys[i + 1].Time) return Hermite(Keys[i], Keys[i + 1], time);
    }
    // Reached only when the last key's time is NaN, which fails both comparisons above.
    return Keys.back().Value;
}

void FloatCurve::Check(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer) const {
    const std::string keysPointer = Engine::PointerAppend(pointer, "Keys");
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        const CurveKey& key = Keys[i];
        const std::string keyPointer = Engine::PointerAppend(keysPointer, i);
        const struct {
            std::string_view Name;
            float Value;
        } numbers[] = {{"Time", key.Time},
                       {"Value", key.Value},
                       {"InTangent", key.InTangent},
                       {"OutTangent", key.OutTangent}};
        for (const auto& number : numbers) {
            if (!std::isfinite(number.Value))
                errors.Add(std::string(file), Engine::PointerAppend(keyPointer, number.Name),
                           "expected a finite number, found " + Detail::FormatNumber(number.Value));
        }
        // Equal times are reported, and so is a NaN on either side, because the comparison is
        // negated.
        if (i > 0 && !(key.Time > Keys[i - 1].Time)) {
            errors.Add(std::string(file), Engine::PointerAppend(keyPointer, "Time"),
                       "expected a time after the previous key's " + Detail::FormatNumber(Keys[i - 1].Time) +
                           " (keys are sorted by strictly increasing time), found " +
                           Detail::FormatNumber(key.Time));
        }
    }
}

} // namespace Modules::RP::Data
