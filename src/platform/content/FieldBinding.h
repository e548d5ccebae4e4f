#pragma once
// How one authored field of a registered component or asset type gets from content into the C++
// member it describes. A FieldBinding holds the field's definition (name, default, range: what the
// reader checks), its role (plain value, rotation, or one of the reference kinds), and the function
// that stores a loaded value into an instance. Loading turns each authored field into a CompiledField
// (plain values read, references resolved to tree indices or addresses); instantiation applies it.
// Limitations: bindings are made by TypeBuilder (ComponentRegistry.h), not by hand; Apply runs on the
// main thread only.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/FieldDef.h"
#include "platform/content/FieldValue.h"
#include "platform/content/References.h"

namespace Engine {

class Asset;
class Component;
class Object;
class SceneObject;
struct TypeEntry;

enum class FieldRole {
    Value,        // bool, int, float, string, enum, vec2, vec3, color
    Rotation,     // authored as Euler degrees, stored as a quaternion
    ObjectRef,    // relative object path -> Ref<SceneObject>
    ComponentRef, // {"object": path, "type": name} -> Ref<C>
    AssetRef,     // configuration asset address -> std::shared_ptr<A>
    TemplateRef,  // object template address -> TemplateRef
    AnyRef,       // asset address or component reference -> AnyRef<I>
    Custom,       // read by the type's own hook
};

// A reference after loading: a node (and component) of the same object tree, or an address.
struct ResolvedRef {
    int Node = -1;        // object and component references: index among the tree's nodes
    int Component = -1;   // component references: index among that node's components
    std::string Address;  // asset and template references (and AnyRef assets)
    FieldValueMap Values; // component record lists: the record's plain values, defaults filled in
};

// One field of one component or asset, ready to apply.
struct CompiledField {
    int Field = -1;                // index in the type's field list
    FieldValue Value;              // Value and Rotation roles
    std::vector<ResolvedRef> Refs; // references, in authored order (none when absent)
    std::any Custom;               // Custom role
};

// What applying a field needs from the instantiation in progress.
class ApplyContext {
public:
    virtual ~ApplyContext() = default;
    // The object made for a node of the tree being built (nullptr outside a tree, for assets).
    virtual SceneObject* GetNodeObject(int node) = 0;
    // The index-th component made for a node.
    virtual Component* GetNodeComponent(int node, int index) = 0;
    // The configuration asset at an address (loaded once, shared); nullptr when it cannot be loaded.
    virtual std::shared_ptr<Asset> GetAsset(const std::string& address) = 0;
    // The object template at an address; an empty reference when it cannot be loaded.
    virtual TemplateRef GetTemplate(const std::string& address) = 0;
};

// Tells whether a registered type is (or derives from) a binding's target type.
using TypeTest = bool (*)(const TypeEntry& type);

struct FieldBinding {
    FieldDef Def; // reading: name, default, range; for references the authored shape (docs)
    FieldRole Role = FieldRole::Value;
    bool List = false;
    std::string TargetName;     // references: the type named in messages ("Health")
    TypeTest Accepts = nullptr; // component, asset and any references
    std::function<void(Object& target, const CompiledField& field, ApplyContext& context)> Apply;
    // Custom role: reads the authored value (errors recorded through the reader); empty = refused.
    std::function<std::any(const ValueReader& value)> ReadCustom;
    std::string CustomLabel;            // Custom role: the type as shown to authors
    std::any CustomDefault;             // Custom role: the value of an absent field
    std::vector<FieldDef> RecordFields; // component record lists: the plain members beside the reference

    // The name used in content.
    const std::string& GetName() const { return Def.Name; }
    // True for the roles resolved after reading (objects, components, assets, templates).
    bool IsReference() const {
        return Role == FieldRole::ObjectRef || Role == FieldRole::ComponentRef ||
               Role == FieldRole::AssetRef || Role == FieldRole::TemplateRef || Role == FieldRole::AnyRef;
    }
};

// A field as documentation shows it.
struct FieldInfo {
    std::string Name;
    std::string Type;    // "int in [1, 240]", "component reference (Health)", "list of object path", ...
    std::string Default; // as JSON ("60", "[0, 0, 0]"), "none" for references, "[]" for lists
    bool Required = false;
};

// The documentation view of a binding.
FieldInfo DescribeField(const FieldBinding& binding);

} // namespace Engine
