/*
 * Reads the top-level "kind" either through a reader that records errors or straight from the
 * parsed JSON, where a missing or mistyped kind gives an empty string and no error.
 */
#include "platform/content/DocumentKind.h"

namespace Engine::DocumentKinds {

std::optional<std::string> Read(ObjectReader& root) {
    return root.Required("kind").String();
}

bool Expect(ObjectReader& root, std::string_view expected) {
    const ValueReader value = root.Required("kind");
    const std::optional<std::string> kind = value.String();
    // The reader has already recorded why, so no second error is added.
    if (!kind) return false;
    if (*kind == expected) return true;
    value.Error("expected a " + std::string(expected) + " document, got kind \"" + *kind + "\"");
    return false;
}

std::string Peek(const ContentDocument& document) {
    const auto it = document.Root.find("kind");
    return it != document.Root.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace Engine::DocumentKinds
