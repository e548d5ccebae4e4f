/*
 * Public front of the content system: nearly every call is forwarded to one shared state object,
 * which does the loading and holds the results. What this layer adds is small: a template load
 * that logs its own errors, a yes-or-no scene check, and the message for an asset of the wrong
 * type.
 */
#include "platform/content/ContentDatabase.h"

#include "platform/content/ContentState.h"

namespace Engine {

ContentDatabase::ContentDatabase(std::filesystem::path root, const ComponentRegistry& registry,
                                 ParseLimits limits)
    : _state(std::make_shared<Detail::ContentState>(std::move(root), registry, limits)) {}

// Gives up only this object's share of the state; whoever copied the pointer from GetState keeps
// it alive.
ContentDatabase::~ContentDatabase() = default;

const std::filesystem::path& ContentDatabase::GetRoot() const {
    return _state->GetLibrary().Root();
}

ContentLibrary& ContentDatabase::GetLibrary() {
    return _state->GetLibrary();
}

const ComponentRegistry& ContentDatabase::GetRegistry() const {
    return _state->GetRegistry();
}

std::shared_ptr<const ObjectTemplate> ContentDatabase::LoadTemplate(std::string_view address,
                                                                    ContentErrors& errors) {
    return _state->LoadTemplate(address, errors);
}

// Collects into a local list and logs it whatever the outcome; an empty list writes nothing.
std::shared_ptr<const ObjectTemplate> ContentDatabase::LoadTemplate(std::string_view address) {
    ContentErrors errors;
    std::shared_ptr<const ObjectTemplate> loaded = _state->LoadTemplate(address, errors);
    errors.Log();
    return loaded;
}

std::shared_ptr<Asset> ContentDatabase::LoadAsset(std::string_view address, ContentErrors& errors) {
    return _state->GetAsset(address, errors);
}

std::shared_ptr<const BuildSettings> ContentDatabase::LoadBuildSettings(ContentErrors& errors) {
    return _state->LoadBuild(errors);
}

std::shared_ptr<const LayerTable> ContentDatabase::LoadLayers(ContentErrors& errors) {
    return _state->LoadLayers(errors);
}

bool ContentDatabase::CheckScene(std::string_view address, ContentErrors& errors) {
    // The loaded scene is dropped here, only its presence counts; the reasons for a refusal are in
    // `errors`.
    return _state->LoadScene(address, errors) != nullptr;
}

bool ContentDatabase::CheckAsset(std::string_view address, ContentErrors& errors) {
    return _state->CheckAsset(address, errors);
}

void ContentDatabase::SetSceneManager(SceneManager* manager) {
    _state->SetSceneManager(manager);
}

// Called by the typed LoadAsset once the asset has loaded but its cast failed. The definition is
// looked up again just to name the actual type; if that yields nothing, the message falls back to
// "another type". The error points at "/type" in the document's file, as in
// "config/game.json:/type: expected an asset of type ...".
void ContentDatabase::ReportWrongAssetType(std::string_view address, const std::string& expected,
                                           ContentErrors& errors) {
    std::string actual = "another type";
    if (const auto definition = _state->LoadAssetDefinition(address, errors)) actual = definition->Type->Name;
    errors.Add(AddressFileName(address), "/type",
               "expected an asset of type " + expected + ", got " + actual);
}

} // namespace Engine
