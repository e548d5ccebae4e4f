#pragma once
// Loading templates, configuration assets and scenes from their documents into the compiled forms of
// ObjectTemplate.h and ContentState.h. One Compiler serves one load request (and everything it pulls in)
// while the content state's lock is held. It flattens nested template instances, reads every field
// through the registry, resolves object and component references once the whole tree exists, checks
// asset and template references, and finds cycles:
// - a template that contains an instance of itself (directly or not) is refused;
// - an asset that refers to itself through other assets is refused;
// - template fields referring back to a template being loaded are fine (they are only addresses).
// Results are cached in the state, refusals with their errors.
// Limitations: internal to the content module.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentState.h"

namespace Engine::Detail {

class Compiler {
public:
    explicit Compiler(ContentState& state) : _state(state) {}

    std::shared_ptr<const ObjectTemplate> Template(const std::string& address, ContentErrors& errors);
    std::shared_ptr<const AssetDefinition> Asset(const std::string& address, ContentErrors& errors);
    std::shared_ptr<const SceneDefinition> Scene(const std::string& address, ContentErrors& errors);

    // --- used while reading a document (the document being read is the top frame) ---
    enum class Link { Root, Nested, Field };
    enum class Kind { Template, Asset, Scene };

    // A nested template instance: the template to copy, or nullptr (error recorded at `at`, or a
    // deferral under way).
    std::shared_ptr<const ObjectTemplate> NestedTemplate(const std::string& address, const ValueReader& at,
                                                         ContentErrors& errors);
    // A template field: true when it may be kept (checked, or deferred because it is being loaded).
    bool TemplateField(const std::string& address, const ValueReader& at, ContentErrors& errors);
    // An asset field: true when the asset exists and is (or derives from) the field's type.
    bool AssetField(const std::string& address, const FieldBinding& field, const ValueReader& at,
                    ContentErrors& errors);
    // The layers, or nullptr when the layers document has errors (appended once per document).
    const LayerTable* Layers(ContentErrors& errors);
    const ComponentRegistry& Registry() const { return _state._registry; }
    // Remembers the type of the asset being read, for references back to it from what it loads.
    void SetTopAssetType(const TypeEntry* type) { _stack.back().AssetType = type; }
    // True while loading unwinds to a template field that must be taken unchecked (see the .cpp).
    bool Unwinding() const { return _unwindTo >= 0; }

private:
    struct Frame {
        Kind FrameKind;
        std::string Address;
        Link Via;
        const TypeEntry* AssetType = nullptr;
    };
    int FindFrame(Kind kind, const std::string& address) const;
    std::string Chain(int from, const std::string& closing) const;
    bool EndOfFrame(int depth) const { return _unwindTo >= 0 && depth > _unwindTo; }

    std::shared_ptr<const ObjectTemplate> BuildTemplate(const std::string& address, ContentErrors& errors);
    std::shared_ptr<const AssetDefinition> BuildAsset(const std::string& address, ContentErrors& errors);
    // An asset read from a document of its type's own kind (ComponentRegistry::AssetDocument).
    std::shared_ptr<const AssetDefinition> BuildDocumentAsset(const std::string& address, ObjectReader& root,
                                                              const TypeEntry& type, ContentErrors& errors);
    std::shared_ptr<const SceneDefinition> BuildScene(const std::string& address, ContentErrors& errors);
    std::shared_ptr<const ObjectTemplate> TemplateVia(const std::string& address, Link via,
                                                      ContentErrors& errors);
    std::shared_ptr<const AssetDefinition> AssetVia(const std::string& address, Link via,
                                                    ContentErrors& errors);

    ContentState& _state;
    std::vector<Frame> _stack;
    int _unwindTo = -1;
    std::shared_ptr<const LayerTable> _layers;
    ContentErrors _layerErrors;
    bool _layersLoaded = false;
};

} // namespace Engine::Detail
