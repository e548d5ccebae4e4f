/*
 * Reads the layer names and the pairs that do not collide, and answers lookups on them by linear
 * search. Read fills the names first, then resolves each pair of names to layer numbers, and gives
 * back a table only if no error was added on the way. Bad entries are skipped rather than ending
 * the read, so one pass can report several mistakes.
 */
#include "platform/content/LayerTable.h"

#include <algorithm>

#include "platform/content/DocumentKind.h"

namespace Engine {

LayerTable LayerTable::Defaults() {
    LayerTable table;
    table._layers.emplace_back("Default", 0);
    return table;
}

std::optional<LayerTable> LayerTable::Read(const ContentDocument& document, ContentErrors& errors) {
    const std::size_t before = errors.Count();
    ObjectReader root = document.Read(errors);
    DocumentKinds::Expect(root, DocumentKinds::Layers);
    LayerTable table;
    // An empty string marks a free layer, which is why empty names are refused before the
    // duplicate check. With "Enemy": 8 followed by "Foe": 8, the second finds "Enemy" in slot 8
    // and is refused.
    std::string byIndex[32];
    ObjectReader layers = root.Required("layers").Object();
    for (auto& [name, value] : layers.Entries()) {
        const std::optional<int> index = value.Int<int>(0, 31);
        if (!index) continue;
        if (name.empty()) {
            value.Error("a layer name must not be empty");
            continue;
        }
        if (!byIndex[*index].empty()) {
            value.Error("layer " + std::to_string(*index) + " is already named \"" + byIndex[*index] + "\"");
            continue;
        }
        byIndex[*index] = name;
        table._layers.emplace_back(name, *index);
    }
    layers.Finish();
    // Must follow the loop above, since pairs are looked up among the names it stored.
    table.ReadIgnoredCollisions(root.Field("ignoreCollisions"));
    root.Finish();
    // Compared with the starting count, not zero, because the caller's list may already hold
    // errors.
    if (errors.Count() != before) return std::nullopt;
    return table;
}

void LayerTable::ReadIgnoredCollisions(ValueReader list) {
    for (const ValueReader& pair : list.Array()) {
        const std::vector<ValueReader> names = pair.Array();
        if (!pair.Present() || !pair.Json()->is_array()) continue; // reported by Array
        if (names.size() != 2) {
            pair.Error("expected a pair of layer names [\"A\", \"B\"], got " + std::to_string(names.size()) +
                       " element(s)");
            continue;
        }
        // -1 marks a name that did not resolve. Both names are tried before the pair is dropped,
        // so two unknown names give two errors.
        int layers[2] = {-1, -1};
        for (int i = 0; i < 2; ++i) {
            const std::optional<std::string> name = names[static_cast<std::size_t>(i)].String();
            if (!name) continue;
            if (const std::optional<int> layer = Find(*name)) {
                layers[i] = *layer;
            } else {
                names[static_cast<std::size_t>(i)].Error("unknown layer \"" + *name +
                                                         "\" (known layers: " + ListNames() + ")");
            }
        }
        if (layers[0] < 0 || layers[1] < 0) continue;
        // Lower layer first, so (9, 8) and (8, 9) both become (8, 9) and count as one pair;
        // Collide orders its arguments the same way. The spelled-out type copies the values, as
        // std::minmax returns references.
        const std::pair<int, int> key = std::minmax(layers[0], layers[1]);
        if (std::find(_ignored.begin(), _ignored.end(), key) != _ignored.end()) {
            pair.Error("the pair \"" + NameOf(key.first) + "\" / \"" + NameOf(key.second) +
                       "\" is already listed");
            continue;
        }
        _ignored.push_back(key);
    }
}

bool LayerTable::Collide(int a, int b) const {
    const std::pair<int, int> key = std::minmax(a, b);
    return std::find(_ignored.begin(), _ignored.end(), key) == _ignored.end();
}

std::optional<int> LayerTable::Find(std::string_view name) const {
    for (const auto& [layerName, index] : _layers)
        if (layerName == name) return index;
    return std::nullopt;
}

std::string LayerTable::NameOf(int layer) const {
    for (const auto& [name, index] : _layers)
        if (index == layer) return name;
    return {};
}

std::string LayerTable::ListNames() const {
    std::string out;
    for (const auto& [name, index] : _layers) out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace Engine
