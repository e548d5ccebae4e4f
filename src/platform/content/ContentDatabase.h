#pragma once
// The content database: one content root read through the component registry. It loads object
// templates, configuration assets, scenes, the build list and the layers by address, each once, and
// remembers refusals with their errors (asking again returns the same errors without re-reading).
//
//     ContentDatabase content(contentRoot, registry);
//     auto enemy = content.LoadTemplate("templates/enemy_simple");       // nullptr: refused, logged
//     Instantiate(manager, *enemy, spawnPoint, glm::quat(1, 0, 0, 0));
//     auto config = content.LoadAsset<GameConfig>("config/game", errors);
//
// Limitations: no hot reload. Templates load on any thread (serialised); assets are made on the main
// thread. The registry must outlive the database; templates outliving it can no longer be
// instantiated (logged).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/content/Asset.h"
#include "platform/content/BuildSettings.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/LayerTable.h"
#include "platform/content/ObjectTemplate.h"

namespace Engine {

class SceneManager;

class ContentDatabase {
public:
    // Reads the content under `root` through `registry`; nothing is loaded before it is asked for.
    ContentDatabase(std::filesystem::path root, const ComponentRegistry& registry, ParseLimits limits = {});
    ~ContentDatabase();
    ContentDatabase(const ContentDatabase&) = delete;
    ContentDatabase& operator=(const ContentDatabase&) = delete;

    // The content root folder.
    const std::filesystem::path& GetRoot() const;
    // The documents under the root, loaded strictly and once.
    ContentLibrary& GetLibrary();
    // The registry components and assets are read through.
    const ComponentRegistry& GetRegistry() const;

    // The template at `address` (any thread); nullptr with the reasons appended to `errors`.
    std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view address, ContentErrors& errors);
    // The same; the reasons for a refusal are logged.
    std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view address);
    // Main thread: the configuration asset at `address`, made on first use and shared.
    std::shared_ptr<Asset> LoadAsset(std::string_view address, ContentErrors& errors);
    // The same, as type A; an asset of another type is refused with an error.
    template <class A> std::shared_ptr<A> LoadAsset(std::string_view address, ContentErrors& errors) {
        std::shared_ptr<Asset> asset = LoadAsset(address, errors);
        if (!asset) return nullptr;
        std::shared_ptr<A> typed = std::dynamic_pointer_cast<A>(asset);
        if (!typed) ReportWrongAssetType(address, Detail::UnqualifiedTypeName(typeid(A)), errors);
        return typed;
    }
    // The build list (`build`); nullptr when it is missing or has errors.
    std::shared_ptr<const BuildSettings> LoadBuildSettings(ContentErrors& errors);
    // The layers (`layers`, or the defaults without one); nullptr when the document has errors.
    std::shared_ptr<const LayerTable> LoadLayers(ContentErrors& errors);
    // Loads and checks the scene document at `address` without building it; true when acceptable.
    bool CheckScene(std::string_view address, ContentErrors& errors);
    // Main thread: loads and checks the asset document at `address` without making the shared asset (a
    // type with checks is judged on a throwaway instance); true when acceptable.
    bool CheckAsset(std::string_view address, ContentErrors& errors);

    // The scene manager Instantiate uses when given neither a manager nor a parent (nullptr: none).
    void SetSceneManager(SceneManager* manager);

    // The shared state behind the database (scene and asset loaders use it).
    const std::shared_ptr<Detail::ContentState>& GetState() const { return _state; }

private:
    void ReportWrongAssetType(std::string_view address, const std::string& expected, ContentErrors& errors);

    std::shared_ptr<Detail::ContentState> _state;
};

} // namespace Engine
