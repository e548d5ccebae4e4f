/*
 * Finds a screen's template by linear search, first the layer, then the id; null entries are
 * skipped.
 */
#include "ui/ScreensCollection.h"

namespace UICoreECS {

// The result points into the entry and lives no longer than it.
const Engine::TemplateRef* ScreenCollectionLayer::GetScreen(int id) const {
    for (const auto& entry : Screens)
        if (entry && entry->ID == id) return &entry->Screen;
    return nullptr;
}

const Engine::TemplateRef* ScreensCollection::GetScreen(int id, int layer) const {
    for (const auto& candidate : Layers)
        if (candidate && candidate->LayerID == layer) return candidate->GetScreen(id);
    return nullptr;
}

} // namespace UICoreECS
