#include "platform/content/LayerTable.h"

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
    root.Finish();
    if (errors.Count() != before) return std::nullopt;
    return table;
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
