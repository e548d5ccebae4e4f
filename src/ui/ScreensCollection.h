#pragma once
// The screens collection: per layer, the object template of each screen id. Authored as three kinds
// of configuration asset: a collection lists layer assets, a layer lists entry assets, an entry
// pairs an id with a screen template.
// Limitations: lookups take the first match; a later layer or entry with the same id is never seen.
#include <memory>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/References.h"

namespace UICoreECS {

class ScreenIDEntry : public Engine::Asset {
public:
    int ID = 0;
    Engine::TemplateRef Screen; // a template whose root carries an ECSUIScreen
};

class ScreenCollectionLayer : public Engine::Asset {
public:
    int LayerID = 0;
    std::vector<std::shared_ptr<ScreenIDEntry>> Screens;

    // The template of the first entry with `id`, or nullptr.
    const Engine::TemplateRef* GetScreen(int id) const;
};

class ScreensCollection : public Engine::Asset {
public:
    std::vector<std::shared_ptr<ScreenCollectionLayer>> Layers;

    // The first layer with LayerID `layer`, then its GetScreen(id); nullptr when either is missing.
    const Engine::TemplateRef* GetScreen(int id, int layer) const;
};

} // namespace UICoreECS
