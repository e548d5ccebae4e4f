#pragma once
// Named object layers (0 to 31), read from the content document `layers`:
//     {"kind": "layers", "layers": {"Default": 0, "Enemy": 8, "Arrow": 9}}
// Templates and scenes give an object's layer by one of these names. Without a layers document only
// "Default" (0) is known.
// Limitations: names are case-sensitive; two names for one layer are refused.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentErrors.h"

namespace Engine {

class LayerTable {
public:
    // The address of the layers document.
    static constexpr std::string_view Address = "layers";

    // The table used when content has no layers document: "Default" = 0.
    static LayerTable Defaults();
    // Reads a layers document; nothing (errors recorded) when it is not acceptable.
    static std::optional<LayerTable> Read(const ContentDocument& document, ContentErrors& errors);

    // The layer named `name`, or nothing.
    std::optional<int> Find(std::string_view name) const;
    // The name of a layer, or "" when it has none.
    std::string NameOf(int layer) const;
    // "Default, Enemy, ..." for messages.
    std::string ListNames() const;
    // Every named layer, by name.
    const std::vector<std::pair<std::string, int>>& GetLayers() const { return _layers; }

private:
    std::vector<std::pair<std::string, int>> _layers;
};

} // namespace Engine
