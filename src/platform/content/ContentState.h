#pragma once
// The shared state behind a ContentDatabase: the document library, the component registry, the
// caches of loaded templates, asset definitions, scenes, build list and layers (each loaded once per
// address, a refusal remembered with its errors), and the configuration-asset instances. Object
// templates keep a weak link to it so that instantiating them can reach assets and templates.
// Limitations: loading is thread-safe but serialised by one lock (a long load on the asset loader's
// worker makes the main thread wait if it loads too); asset instances are made on the main thread only.
#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/BuildSettings.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/LayerTable.h"
#include "platform/content/ObjectTemplate.h"

namespace Engine {
class SceneManager;
}

namespace Engine::Detail {

// A configuration asset document after loading: its type and every field, references checked.
struct AssetDefinition {
    std::string Address;
    const TypeEntry* Type = nullptr;
    std::vector<CompiledField> Fields;
    std::any Document; // types read from documents of their own kind: what the type's reader returned
};

// A scene document after loading: its root objects (several roots).
struct SceneDefinition {
    std::string Address;
    ObjectTree Tree;
};

class ContentState : public std::enable_shared_from_this<ContentState> {
public:
    ContentState(std::filesystem::path root, const ComponentRegistry& registry, ParseLimits limits);
    ~ContentState();
    ContentState(const ContentState&) = delete;
    ContentState& operator=(const ContentState&) = delete;

    // The documents of the content root.
    ContentLibrary& GetLibrary() { return _library; }
    // The registry every document is read through.
    const ComponentRegistry& GetRegistry() const { return _registry; }

    // Loaders (any thread): the compiled document, or nullptr with the reasons appended to `errors`.
    std::shared_ptr<const ObjectTemplate> LoadTemplate(std::string_view address, ContentErrors& errors);
    std::shared_ptr<const AssetDefinition> LoadAssetDefinition(std::string_view address,
                                                               ContentErrors& errors);
    std::shared_ptr<const SceneDefinition> LoadScene(std::string_view address, ContentErrors& errors);
    std::shared_ptr<const BuildSettings> LoadBuild(ContentErrors& errors);
    // The layers document, or the defaults when content has none; nullptr when it has errors.
    std::shared_ptr<const LayerTable> LoadLayers(ContentErrors& errors);

    // Main thread: the asset instance at `address`, made on first use and shared afterwards.
    std::shared_ptr<Asset> GetAsset(std::string_view address, ContentErrors& errors);
    // Main thread: loads the asset document at `address` and runs its type's checks (on a throwaway
    // instance unless they have run already); true when acceptable. Makes no shared asset.
    bool CheckAsset(std::string_view address, ContentErrors& errors);
    // Main thread: makes the instance of every asset a tree refers to (directly or through assets).
    void MakeAssetsOf(const ObjectTree& tree, ContentErrors& errors);

    // The scene manager Instantiate uses when it is given neither a manager nor a parent.
    SceneManager* GetSceneManager() const { return _manager; }
    void SetSceneManager(SceneManager* manager) { _manager = manager; }

private:
    friend class Compiler;
    // A new instance of a loaded asset with its address and its plain and custom fields stored.
    std::shared_ptr<Asset> MakeWithoutReferences(const AssetDefinition& definition) const;
    // The problems the type's checks find in the asset, judged on `instance` the first time and
    // remembered; appended to `errors`. True when there are none.
    bool PassesChecks(const AssetDefinition& definition, const Asset& instance, ContentErrors& errors);
    template <class T> struct Compiled {
        std::shared_ptr<const T> Value;
        ContentErrors Errors;
    };

    std::recursive_mutex _mutex;
    ContentLibrary _library;
    const ComponentRegistry& _registry;
    std::map<std::string, Compiled<ObjectTemplate>, std::less<>> _templates;
    std::map<std::string, Compiled<AssetDefinition>, std::less<>> _assetDefinitions;
    std::map<std::string, Compiled<SceneDefinition>, std::less<>> _scenes;
    std::optional<Compiled<BuildSettings>> _build;
    std::optional<Compiled<LayerTable>> _layers;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> _assets;
    std::map<std::string, ContentErrors, std::less<>> _assetChecks; // by address, for types with checks
    SceneManager* _manager = nullptr;
};

} // namespace Engine::Detail
