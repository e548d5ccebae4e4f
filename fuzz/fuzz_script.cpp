// The strict JSON reader and the input-script parser on arbitrary bytes. Neither crashes; a
// document is refused with at least one error or accepted without any; an accepted script plays
// in time order and ends within the longest run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/content/StrictJson.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        Engine::ContentErrors errors;
        const auto json = Engine::ParseStrictJson(text, "fuzz.json", Engine::ParseLimits{}, errors);
        if (json.has_value() == !errors.Empty()) std::abort();
        if (json) (void)json->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        (void)errors.Format();
    }
    Engine::ContentErrors errors;
    const auto script = Engine::InputScript::Parse(text, "fuzz.json", errors);
    if (script.has_value() == !errors.Empty()) std::abort();
    if (script) {
        double previous = 0.0;
        for (const Engine::ScriptAction& action : script->Actions) {
            if (action.Time + 1e-9 < previous) std::abort();
            previous = action.Time;
        }
        if (!(script->EndTime <= Engine::InputScript::MaxSeconds) || script->EndTime + 1e-9 < previous)
            std::abort();
    }
    return 0;
}
