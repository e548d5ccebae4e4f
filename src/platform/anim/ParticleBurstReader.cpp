/*
 * Reads a burst list that is accepted whole or not at all: a bad element does not stop the loop,
 * so later ones are reported too, but it makes the result nothing. An absent value gives an empty
 * list, which callers can tell from a refusal.
 */
#include "platform/anim/ParticleBurstReader.h"

namespace Engine {

std::optional<std::vector<ParticleBurst>> ReadParticleBursts(const ValueReader& value) {
    if (!value.Present()) return std::vector<ParticleBurst>{};
    if (!value.Json()->is_array()) {
        value.Error("expected an array of bursts {\"time\", \"count\"}, got " + DescribeJson(*value.Json()));
        return std::nullopt;
    }
    std::vector<ParticleBurst> bursts;
    bool ok = true;
    for (const ValueReader& element : value.Array()) {
        ObjectReader burst = element.Object();
        if (!burst.Present()) {
            ok = false;
            continue;
        }
        std::optional<float> time = burst.Required("time").Float(0.0f, 3600.0f);
        std::optional<int> count = burst.Required("count").Int<int>(1, 10000);
        // Unknown members are checked here rather than by the reader, so that they refuse the list too.
        for (const auto& [key, member] : burst.Entries()) {
            if (key != "time" && key != "count") {
                member.Error("unknown field \"" + key + "\" (a burst has \"time\" and \"count\")");
                ok = false;
            }
        }
        // The loop above has already dealt with unknown members, so the reader is let go without a
        // check of its own, which would report them twice.
        burst.Abandon();
        if (time && count) {
            bursts.push_back({*time, *count});
        } else {
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    return bursts;
}

} // namespace Engine
