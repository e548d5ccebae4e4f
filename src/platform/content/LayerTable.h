#pragma once
// Named object layers (0 to 31) and which of them collide, read from the content document `layers`:
//     {"kind": "layers", "layers": {"Default": 0, "Enemy": 8, "Arrow": 9},
//      "ignoreCollisions": [["Arrow", "Arrow"], ["Enemy", "Arrow"]]}
// Templates and scenes give an object's layer by one of these names. Every pair of layers collides
// unless `ignoreCollisions` lists it (as a pair of names of this document, in either order). Without a
// layers document only "Default" (0) is known and everything collides.
// Limitations: names are case-sensitive; two names for one layer, an unknown name in a pair and a pair
// listed twice are refused.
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

    // Whether objects on layers a and b collide (symmetric; true unless the pair is listed).
    bool Collide(int a, int b) const;
    // The layer pairs that do not collide, as listed (each pair with its lower layer first).
    const std::vector<std::pair<int, int>>& GetIgnoredCollisions() const { return _ignored; }

private:
    void ReadIgnoredCollisions(ValueReader list);

    std::vector<std::pair<std::string, int>> _layers;
    std::vector<std::pair<int, int>> _ignored;
};

} // namespace Engine
