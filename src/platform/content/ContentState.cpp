/*
 * Turns content addresses into compiled definitions and live assets, and keeps the assets, their
 * check results, the build settings and the layer table for reuse. Templates, asset definitions
 * and scenes go to a Compiler made for the call and bound to this state. GetAsset works in a fixed
 * order: definition, plain fields, checks, then references, which call back into this state
 * through AssetApplyContext. These nested calls lock the mutex again on the same thread, so it has
 * to allow that. CheckAsset follows the same path but stops after the checks.
 */
#include "platform/content/ContentState.h"

#include <system_error>

#include "platform/content/TreeCompiler.h"

namespace Engine::Detail {
namespace {

// Applying an asset's fields: assets and templates by address, no scene objects.
class AssetApplyContext : public ApplyContext {
public:
    // Holds both by reference, so a context must not outlive the call that made it.
    AssetApplyContext(ContentState& state, ContentErrors& errors) : _state(state), _errors(errors) {}
    SceneObject* GetNodeObject(int) override { return nullptr; }
    Component* GetNodeComponent(int, int) override { return nullptr; }
    // Goes back into the state for the referenced asset; errors found there land in the list of
    // the asset being made.
    std::shared_ptr<Asset> GetAsset(const std::string& address) override {
        return _state.GetAsset(address, _errors);
    }
    TemplateRef GetTemplate(const std::string& address) override {
        return TemplateRef(_state.LoadTemplate(address, _errors), address);
    }

private:
    ContentState& _state;
    ContentErrors& _errors;
};

// Storing plain and custom fields, which never ask for anything.
class NoReferences : public ApplyContext {
public:
    SceneObject* GetNodeObject(int) override { return nullptr; }
    Component* GetNodeComponent(int, int) override { return nullptr; }
    std::shared_ptr<Asset> GetAsset(const std::string&) override { return nullptr; }
    TemplateRef GetTemplate(const std::string&) override { return {}; }
};

} // namespace

ContentState::ContentState(std::filesystem::path root, const ComponentRegistry& registry, ParseLimits limits)
    : _library(std::move(root), limits), _registry(registry) {}

ContentState::~ContentState() = default;

std::shared_ptr<const ObjectTemplate> ContentState::LoadTemplate(std::string_view address,
                                                                 ContentErrors& errors) {
    std::lock_guard lock(_mutex);
    Compiler compiler(*this);
    return compiler.Template(std::string(address), errors);
}

std::shared_ptr<const AssetDefinition> ContentState::LoadAssetDefinition(std::string_view address,
                                                                         ContentErrors& errors) {
    std::lock_guard lock(_mutex);
    Compiler compiler(*this);
    return compiler.Asset(std::string(address), errors);
}

std::shared_ptr<const SceneDefinition> ContentState::LoadScene(std::string_view address,
                                                               ContentErrors& errors) {
    std::lock_guard lock(_mutex);
    Compiler compiler(*this);
    return compiler.Scene(std::string(address), errors);
}

std::shared_ptr<const BuildSettings> ContentState::LoadBuild(ContentErrors& errors) {
    std::lock_guard lock(_mutex);
    // Filled on the first call even when the settings are refused. The value is then null, and
    // later calls repeat the stored errors without reading again.
    if (!_build) {
        Compiled<BuildSettings> entry;
        if (const auto document = _library.Load(BuildSettings::Address, entry.Errors)) {
            if (std::optional<BuildSettings> settings =
                    BuildSettings::Read(*document, _library, entry.Errors))
                entry.Value = std::make_shared<const BuildSettings>(std::move(*settings));
        }
        _build = std::move(entry);
    }
    errors.Merge(_build->Errors);
    return _build->Value;
}

std::shared_ptr<const LayerTable> ContentState::LoadLayers(ContentErrors& errors) {
    std::lock_guard lock(_mutex);
    if (!_layers) {
        Compiled<LayerTable> entry;
        std::error_code ec;
        // A missing layer file is no error and gives the defaults. A file that is present but
        // refused does not fall back to them: the value stays null and the errors are kept.
        const bool present =
            std::filesystem::exists(_library.Root() / AddressFileName(LayerTable::Address), ec);
        if (!present) {
            entry.Value = std::make_shared<const LayerTable>(LayerTable::Defaults());
        } else if (const auto document = _library.Load(LayerTable::Address, entry.Errors)) {
            if (std::optional<LayerTable> table = LayerTable::Read(*document, entry.Errors))
                entry.Value = std::make_shared<const LayerTable>(std::move(*table));
        }
        _layers = std::move(entry);
    }
    errors.Merge(_layers->Errors);
    return _layers->Value;
}

// Makes an instance with its plain and custom fields set and its reference fields left as the
// factory made them, so no other asset or template is loaded. The checks run on an instance in
// this state.
std::shared_ptr<Asset> ContentState::MakeWithoutReferences(const AssetDefinition& definition) const {
    std::shared_ptr<Asset> instance = definition.Type->MakeFromDocument
                                          ? definition.Type->MakeFromDocument(definition.Document)
                                          : definition.Type->MakeAsset();
    RAMPART_ASSERT(instance != nullptr, "ContentState: an asset factory returned nothing");
    instance->_address = definition.Address;
    NoReferences context;
    for (const CompiledField& field : definition.Fields) {
        // `field.Field` is an index into the type's field list, so compiled fields only make sense
        // together with the type in their own definition.
        const FieldBinding& binding = definition.Type->Fields[static_cast<std::size_t>(field.Field)];
        if (!binding.IsReference()) binding.Apply(*instance, field, context);
    }
    return instance;
}

// Runs the type's checks once per address and keeps their errors, an empty list meaning passed.
// Later calls merge the stored list and do not look at `instance`. A type without checks passes
// and leaves no entry in `_assetChecks`.
bool ContentState::PassesChecks(const AssetDefinition& definition, const Asset& instance,
                                ContentErrors& errors) {
    const std::vector<AssetCheck>& checks = definition.Type->Checks;
    if (checks.empty()) return true;
    const auto [entry, first] = _assetChecks.try_emplace(definition.Address);
    if (first) {
        const std::string file = AddressFileName(definition.Address);
        for (const AssetCheck& check : checks) check(instance, entry->second, file);
    }
    errors.Merge(entry->second);
    return entry->second.Empty();
}

std::shared_ptr<Asset> ContentState::GetAsset(std::string_view address, ContentErrors& errors) {
    std::lock_guard lock(_mutex);
    // An asset already made is returned as the same shared instance, and nothing is added to
    // `errors`.
    if (const auto found = _assets.find(address); found != _assets.end()) return found->second;
    const std::shared_ptr<const AssetDefinition> definition = LoadAssetDefinition(address, errors);
    if (!definition) return nullptr;
    // A check that failed before, here or in CheckAsset, refuses the asset before an instance is
    // made. No entry means the checks have not run yet or the type has none.
    if (const auto checked = _assetChecks.find(address);
        checked != _assetChecks.end() && !checked->second.Empty()) {
        errors.Merge(checked->second);
        return nullptr;
    }
    std::shared_ptr<Asset> instance = MakeWithoutReferences(*definition);
    // Comes before the references, so an asset that fails its checks does not cause others to be
    // loaded.
    if (!PassesChecks(*definition, *instance, errors)) return nullptr;
    // Asset references among assets have no cycles (refused at load), so this recursion ends.
    AssetApplyContext context(*this, errors);
    for (const CompiledField& field : definition->Fields) {
        const FieldBinding& binding = definition->Type->Fields[static_cast<std::size_t>(field.Field)];
        if (binding.IsReference()) binding.Apply(*instance, field, context);
    }
    // Stored only once the references are applied, so `_assets` never holds a half-filled
    // instance.
    _assets.emplace(std::string(address), instance);
    return instance;
}

// Tells whether the definition loads and passes its checks without making the asset for use: the
// scratch instance is dropped at the end and does not enter `_assets`. References are not followed
// here.
bool ContentState::CheckAsset(std::string_view address, ContentErrors& errors) {
    std::lock_guard lock(_mutex);
    const std::shared_ptr<const AssetDefinition> definition = LoadAssetDefinition(address, errors);
    if (!definition) return false;
    if (definition->Type->Checks.empty()) return true;
    if (const auto checked = _assetChecks.find(address); checked != _assetChecks.end()) {
        errors.Merge(checked->second);
        return checked->second.Empty();
    }
    const std::shared_ptr<Asset> scratch = MakeWithoutReferences(*definition);
    return PassesChecks(*definition, *scratch, errors);
}

// Makes the assets that a tree's components refer to, so that they are in `_assets` before they
// are asked for. The returned pointers are dropped on purpose, and a failure adds its errors while
// the walk goes on.
void ContentState::MakeAssetsOf(const ObjectTree& tree, ContentErrors& errors) {
    for (const TemplateNode& node : tree.Nodes)
        for (const TemplateComponent& component : node.Components)
            for (const CompiledField& field : component.Fields) {
                const FieldRole role = component.Type->Fields[static_cast<std::size_t>(field.Field)].Role;
                if (role != FieldRole::AssetRef && role != FieldRole::AnyRef) continue;
                // A field can hold several references, and one with a node index points inside the
                // tree. Given node 2 and node -1 with the address `ui/icon`, only the second leads
                // to GetAsset.
                for (const ResolvedRef& ref : field.Refs)
                    if (ref.Node < 0 && !ref.Address.empty()) GetAsset(ref.Address, errors);
            }
}

} // namespace Engine::Detail
