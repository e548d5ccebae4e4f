#pragma once
// The component registry: every scene-component type and every configuration-asset type that content
// can name, registered under its C++ class name (no namespaces) with a factory and its authored fields
// listed once, as data, through member pointers:
//
//     void RegisterPlatformComponents(ComponentRegistry& reg) {
//         reg.Component<FPSLocker>("FPSLocker")
//             .Int("_targetFPS", &FPSLocker::_targetFPS, 60, 1, 240)
//             .Bool("_lockInEditor", &FPSLocker::_lockInEditor, true);
//         reg.Asset<GameConfig>("GameConfig")
//             .AssetRef("_audio", &GameConfig::_audio).Required()
//             .Validate([](const GameConfig& c, ContentErrors& e, std::string_view f) { c.Check(e, f); });
//     }
//
// Each module registers its types in an explicit function like that one (static initialisers would be
// dropped from static libraries). Every listed field is stored on every instance: the authored value,
// or the registered default when the field is absent. The lists are public, so `rampart validate` and
// documentation can show them (Describe).
// Limitations: register everything before content is loaded; the registry must outlive every content
// database that uses it. Types must be default-constructible unless a factory is given. Field types:
// see TypeBuilder (plain values, Euler rotations, object / transform / component / asset / template
// references, asset-or-component references, lists of references, records pairing values with a
// component, and custom hooks). Asset types may add checks of the whole instance (Validate) for rules
// that concern several fields or the record as a whole. Asset types with a format of their own (animator
// controllers) are read from documents of their own kind (AssetDocument).
// A member inherited from a plain base record does not deduce its type through the derived class's
// member pointer: name it (`.Int<int32_t>("Coins", &GameConfigAsset::Coins)`).
#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/Asset.h"
#include "platform/content/FieldBinding.h"
#include "platform/content/References.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Rotation.h"
#include "platform/scene/Transform.h"
#include "platform/services/Assert.h"

namespace Engine {

enum class RegisteredKind { Component, Asset };

class ComponentRegistry;

// A check of a whole configuration asset (see TypeBuilder::Validate): records every problem it finds
// in `errors`, at pointers into `file` (the asset's document).
using AssetCheck =
    std::function<void(const Engine::Asset& asset, ContentErrors& errors, std::string_view file)>;

struct TypeEntry {
    std::string Name;
    RegisteredKind Kind = RegisteredKind::Component;
    std::type_index Type = typeid(void);
    std::function<std::unique_ptr<Engine::Component>()> MakeComponent; // Component kind
    std::function<std::shared_ptr<Engine::Asset>()> MakeAsset;         // Asset kind
    void (*ThrowPointer)() = nullptr; // throws a null pointer of the type (for IsA)
    TypeTest IsBaseOf = nullptr;      // true for a type that is this type or derives from it
    std::vector<FieldBinding> Fields;
    std::vector<AssetCheck> Checks; // Asset kind: run in order once the plain and custom fields are stored
    // Asset kind read from documents of its own kind rather than "asset" ones (ComponentRegistry::
    // AssetDocument): the kind, the reader of such a document (an empty result: refused, errors
    // recorded) and the maker of an instance from what it read.
    std::string DocumentKind;
    std::function<std::any(ObjectReader& root, ContentErrors& errors)> ReadDocument;
    std::function<std::shared_ptr<Engine::Asset>(const std::any& data)> MakeFromDocument;

    // The field named `name`, or nullptr.
    const FieldBinding* FindField(std::string_view name) const;
    // "component" or "asset", for messages.
    const char* KindName() const { return Kind == RegisteredKind::Component ? "component" : "asset"; }
};

namespace Detail {
template <class T> [[noreturn]] void ThrowNullPointer() {
    throw static_cast<T*>(nullptr);
}
// The demangled C++ name of a type without its namespaces ("Engine::Health" -> "Health").
std::string UnqualifiedTypeName(const std::type_info& type);
} // namespace Detail

// True when the registered type is B or derives from it publicly. Works without an instance (and off
// the main thread): a null pointer of the type is thrown and caught as B*, which the language allows
// exactly for such derivations.
namespace Detail {
template <class B> bool ThrowAndCatch(const TypeEntry& type) {
    try {
        type.ThrowPointer();
    } catch (B*) {
        return true;
    } catch (...) {
    }
    return false;
}
// The answer of `test` for (base, type.Type), worked out once per pair: each throw costs microseconds,
// and loading content asks the same few questions hundreds of times. Safe from any thread.
bool RememberedIsA(std::type_index base, const TypeEntry& type, bool (*test)(const TypeEntry&));
} // namespace Detail

template <class B> bool IsA(const TypeEntry& type) {
    return Detail::RememberedIsA(std::type_index(typeid(B)), type, &Detail::ThrowAndCatch<B>);
}

// Adds the fields of one registered type. Each field function takes the name used in content, the
// member it fills, and (for plain values) the default used when the field is absent.
template <class T> class TypeBuilder {
public:
    TypeBuilder(TypeEntry& entry, const ComponentRegistry& registry) : _entry(&entry), _registry(&registry) {}

    // true / false.
    TypeBuilder& Bool(std::string name, bool T::*member, bool def = false) {
        return Value(FieldDef::Bool(std::move(name), def),
                     [member](T& t, const FieldValue& v) { t.*member = v.AsBool(); });
    }
    // An integer in [min, max] (the member type's range unless narrowed).
    template <std::integral M>
    TypeBuilder& Int(std::string name, M T::*member, std::type_identity_t<M> def = 0,
                     std::type_identity_t<M> min = std::numeric_limits<M>::min(),
                     std::type_identity_t<M> max = std::numeric_limits<M>::max()) {
        static_assert(!std::is_same_v<M, bool>, "TypeBuilder::Int: use Bool for bool members");
        static_assert(std::numeric_limits<M>::digits <= 63,
                      "TypeBuilder::Int: content integers are 64-bit signed; use a narrower member type");
        return Value(FieldDef::Int(std::move(name), static_cast<int64_t>(def), static_cast<int64_t>(min),
                                   static_cast<int64_t>(max)),
                     [member](T& t, const FieldValue& v) { t.*member = static_cast<M>(v.AsInt()); });
    }
    // A finite number in [min, max] (float range unless narrowed).
    template <std::floating_point M>
    TypeBuilder& Float(std::string name, M T::*member, std::type_identity_t<M> def = 0,
                       std::type_identity_t<M> min = -std::numeric_limits<float>::max(),
                       std::type_identity_t<M> max = std::numeric_limits<float>::max()) {
        return Value(FieldDef::Float(std::move(name), def, min, max),
                     [member](T& t, const FieldValue& v) { t.*member = static_cast<M>(v.AsFloat()); });
    }
    // Any string.
    TypeBuilder& String(std::string name, std::string T::*member, std::string def = {}) {
        return Value(FieldDef::String(std::move(name), std::move(def)),
                     [member](T& t, const FieldValue& v) { t.*member = v.AsString(); });
    }
    // One of the named values of an enumeration (content gives the name or the number).
    template <class E>
    requires std::is_enum_v<E> TypeBuilder& Enum(std::string name, E T::*member,
                                                 std::vector<std::pair<std::string, E>> options, E def) {
        std::vector<EnumOption> list;
        for (auto& [optionName, value] : options)
            list.push_back({std::move(optionName), static_cast<int>(value)});
        return Value(FieldDef::Enum(std::move(name), std::move(list), static_cast<int>(def)),
                     [member](T& t, const FieldValue& v) { t.*member = static_cast<E>(v.AsInt()); });
    }
    // [x, y].
    TypeBuilder& Vec2(std::string name, glm::vec2 T::*member, glm::vec2 def = glm::vec2(0.0f)) {
        return Value(FieldDef::Vec2(std::move(name), def),
                     [member](T& t, const FieldValue& v) { t.*member = v.AsVec2(); });
    }
    // [x, y, z].
    TypeBuilder& Vec3(std::string name, glm::vec3 T::*member, glm::vec3 def = glm::vec3(0.0f)) {
        return Value(FieldDef::Vec3(std::move(name), def),
                     [member](T& t, const FieldValue& v) { t.*member = v.AsVec3(); });
    }
    // RGB(A) in [0, 1]; opaque white unless given.
    TypeBuilder& Color(std::string name, glm::vec4 T::*member, glm::vec4 def = glm::vec4(1.0f)) {
        return Value(FieldDef::Color(std::move(name), def),
                     [member](T& t, const FieldValue& v) { t.*member = v.AsColor(); });
    }
    // A rotation authored as Euler angles in degrees (z, then x, then y).
    TypeBuilder& Rotation(std::string name, glm::quat T::*member, glm::vec3 defDegrees = glm::vec3(0.0f)) {
        FieldBinding binding;
        binding.Def = FieldDef::Vec3(std::move(name), defDegrees);
        binding.Role = FieldRole::Rotation;
        binding.Apply = [member](Engine::Object& o, const CompiledField& f, ApplyContext&) {
            static_cast<T&>(o).*member = Euler(f.Value.AsVec3());
        };
        return Add(std::move(binding));
    }

    // Another object of the same template or scene, by path relative to the holder ("Body/Head", "..").
    TypeBuilder& ObjectRef(std::string name, Ref<SceneObject> T::*member) {
        return Reference(FieldDef::Path(std::move(name)), FieldRole::ObjectRef, false, "", nullptr,
                         [member](T& t, const CompiledField& f, ApplyContext& c) {
                             t.*member = f.Refs.empty() ? Ref<SceneObject>() : ObjectAt(f.Refs[0], c);
                         });
    }
    // A list of such objects.
    TypeBuilder& ObjectList(std::string name, std::vector<Ref<SceneObject>> T::*member) {
        return Reference(FieldDef::Array(std::move(name), FieldDef::Path("")), FieldRole::ObjectRef, true, "",
                         nullptr, [member](T& t, const CompiledField& f, ApplyContext& c) {
                             (t.*member).clear();
                             for (const ResolvedRef& r : f.Refs) (t.*member).push_back(ObjectAt(r, c));
                         });
    }
    // A component of type C on an object of the same template or scene: {"object": path, "type": name};
    // without "type", the object's first component that is a C.
    template <class C> TypeBuilder& ComponentRef(std::string name, Ref<C> T::*member) {
        static_assert(std::is_base_of_v<Engine::Component, C>, "ComponentRef: C must be a component type");
        return Reference(ComponentShape(std::move(name)), FieldRole::ComponentRef, false, TargetName<C>(),
                         &IsA<C>, [member](T& t, const CompiledField& f, ApplyContext& c) {
                             t.*member = f.Refs.empty() ? Ref<C>() : ComponentAt<C>(f.Refs[0], c);
                         });
    }
    // A list of such components.
    template <class C> TypeBuilder& ComponentList(std::string name, std::vector<Ref<C>> T::*member) {
        static_assert(std::is_base_of_v<Engine::Component, C>, "ComponentList: C must be a component type");
        return Reference(FieldDef::Array(std::move(name), ComponentShape("")), FieldRole::ComponentRef, true,
                         TargetName<C>(), &IsA<C>, [member](T& t, const CompiledField& f, ApplyContext& c) {
                             (t.*member).clear();
                             for (const ResolvedRef& r : f.Refs) (t.*member).push_back(ComponentAt<C>(r, c));
                         });
    }
    // The transform of another object of the same template or scene, by path (as ObjectRef).
    TypeBuilder& TransformRef(std::string name, Ref<Transform> T::*member) {
        return Reference(FieldDef::Path(std::move(name)), FieldRole::ObjectRef, false, "", nullptr,
                         [member](T& t, const CompiledField& f, ApplyContext& c) {
                             SceneObject* object = f.Refs.empty() ? nullptr : c.GetNodeObject(f.Refs[0].Node);
                             t.*member = object ? Ref<Transform>(&object->GetTransform()) : Ref<Transform>();
                         });
    }
    // A list of records that each pair plain values with a component of type C of the same template or
    // scene. An element is a component reference whose other members are the record's values, read as
    // `values` describe them: [{"ID": 1, "object": "Rig/Near"}, {"ID": 2, "object": "Rig/Far"}].
    // `make` builds one record from the component and its values (absent ones hold their defaults).
    template <class C, class R>
    TypeBuilder& ComponentRecordList(std::string name, std::vector<R> T::*member,
                                     std::vector<FieldDef> values,
                                     std::function<R(Ref<C> component, const FieldValueMap& values)> make) {
        static_assert(std::is_base_of_v<Engine::Component, C>,
                      "ComponentRecordList: C must be a component type");
        std::vector<FieldDef> shape = {FieldDef::Path("object").MakeRequired(), FieldDef::String("type")};
        shape.insert(shape.end(), values.begin(), values.end());
        FieldBinding binding;
        binding.Def = FieldDef::Array(std::move(name), FieldDef::Object("", std::move(shape)));
        binding.Role = FieldRole::ComponentRef;
        binding.List = true;
        binding.TargetName = TargetName<C>();
        binding.Accepts = &IsA<C>;
        binding.RecordFields = std::move(values);
        binding.Apply = [member, make = std::move(make)](Engine::Object& o, const CompiledField& f,
                                                         ApplyContext& c) {
            std::vector<R>& records = static_cast<T&>(o).*member;
            records.clear();
            for (const ResolvedRef& r : f.Refs) records.push_back(make(ComponentAt<C>(r, c), r.Values));
        };
        return Add(std::move(binding));
    }
    // A configuration asset of type A, by address; loaded once per address and shared.
    template <class A> TypeBuilder& AssetRef(std::string name, std::shared_ptr<A> T::*member) {
        static_assert(std::is_base_of_v<Engine::Asset, A>, "AssetRef: A must be an asset type");
        return Reference(FieldDef::Asset(std::move(name)), FieldRole::AssetRef, false, TargetName<A>(),
                         &IsA<A>, [member](T& t, const CompiledField& f, ApplyContext& c) {
                             t.*member = f.Refs.empty()
                                             ? nullptr
                                             : std::dynamic_pointer_cast<A>(c.GetAsset(f.Refs[0].Address));
                         });
    }
    // A list of such assets.
    template <class A> TypeBuilder& AssetList(std::string name, std::vector<std::shared_ptr<A>> T::*member) {
        static_assert(std::is_base_of_v<Engine::Asset, A>, "AssetList: A must be an asset type");
        return Reference(FieldDef::Array(std::move(name), FieldDef::Asset("")), FieldRole::AssetRef, true,
                         TargetName<A>(), &IsA<A>, [member](T& t, const CompiledField& f, ApplyContext& c) {
                             (t.*member).clear();
                             for (const ResolvedRef& r : f.Refs)
                                 (t.*member).push_back(std::dynamic_pointer_cast<A>(c.GetAsset(r.Address)));
                         });
    }
    // An object template, by address, to instantiate later.
    TypeBuilder& Template(std::string name, TemplateRef T::*member) {
        return Reference(FieldDef::Asset(std::move(name)), FieldRole::TemplateRef, false, "", nullptr,
                         [member](T& t, const CompiledField& f, ApplyContext& c) {
                             t.*member = f.Refs.empty() ? TemplateRef() : c.GetTemplate(f.Refs[0].Address);
                         });
    }
    // A list of such templates.
    TypeBuilder& TemplateList(std::string name, std::vector<TemplateRef> T::*member) {
        return Reference(FieldDef::Array(std::move(name), FieldDef::Asset("")), FieldRole::TemplateRef, true,
                         "", nullptr, [member](T& t, const CompiledField& f, ApplyContext& c) {
                             (t.*member).clear();
                             for (const ResolvedRef& r : f.Refs)
                                 (t.*member).push_back(c.GetTemplate(r.Address));
                         });
    }
    // A configuration asset (an address string) or a component of the same template or scene (an
    // object {"object", "type"}), either of which must implement I.
    template <class I> TypeBuilder& Any(std::string name, AnyRef<I> T::*member) {
        return Reference(FieldDef::Asset(std::move(name)), FieldRole::AnyRef, false, TargetName<I>(), &IsA<I>,
                         [member](T& t, const CompiledField& f, ApplyContext& c) {
                             t.*member = f.Refs.empty() ? AnyRef<I>() : AnyAt<I>(f.Refs[0], c);
                         });
    }
    // A list of such assets or components, mixed.
    template <class I> TypeBuilder& AnyList(std::string name, std::vector<AnyRef<I>> T::*member) {
        return Reference(FieldDef::Array(std::move(name), FieldDef::Asset("")), FieldRole::AnyRef, true,
                         TargetName<I>(), &IsA<I>, [member](T& t, const CompiledField& f, ApplyContext& c) {
                             (t.*member).clear();
                             for (const ResolvedRef& r : f.Refs) (t.*member).push_back(AnyAt<I>(r, c));
                         });
    }
    // A field read by the type's own hook: `read` gets the authored value (never called when absent)
    // and returns nothing after recording an error through the reader. It may run off the main thread.
    template <class V>
    TypeBuilder& Custom(std::string name, V T::*member, std::string label,
                        std::function<std::optional<V>(const ValueReader&)> read, V def = V{}) {
        FieldBinding binding;
        binding.Def.Name = std::move(name);
        binding.Role = FieldRole::Custom;
        binding.CustomLabel = std::move(label);
        binding.CustomDefault = std::move(def);
        binding.ReadCustom = [read = std::move(read)](const ValueReader& value) -> std::any {
            std::optional<V> v = read(value);
            return v ? std::any(std::move(*v)) : std::any();
        };
        binding.Apply = [member](Engine::Object& o, const CompiledField& f, ApplyContext&) {
            static_cast<T&>(o).*member = std::any_cast<const V&>(f.Custom);
        };
        return Add(std::move(binding));
    }

    // Marks the field added last as required: it must be present (a list: with at least one element).
    TypeBuilder& Required() {
        RAMPART_ASSERT(!_entry->Fields.empty(), "TypeBuilder::Required: no field added yet");
        FieldBinding& last = _entry->Fields.back();
        last.Def.Required = true;
        if (last.Def.Type == FieldType::Array) last.Def.NonEmpty = true;
        return *this;
    }
    // Asset types: a check of the whole instance (the record's own Check function, typically). It runs
    // when an asset is made, once its plain and custom fields are stored and before its references are
    // (so it must judge only the former), and when validation checks the document (on a throwaway
    // instance). Any problem it records refuses the asset, and the refusal is remembered like any other.
    // Main thread only, like making assets.
    TypeBuilder&
    Validate(std::function<void(const T& asset, ContentErrors& errors, std::string_view file)> check) {
        static_assert(
            std::is_base_of_v<Engine::Asset, T>,
            "TypeBuilder::Validate: only configuration assets are validated as a whole (a component "
            "can check a record in a Custom field's hook)");
        _entry->Checks.push_back([check = std::move(check)](const Engine::Asset& asset, ContentErrors& errors,
                                                            std::string_view file) {
            check(static_cast<const T&>(asset), errors, file);
        });
        return *this;
    }

    // Adds every field already registered for the base type B (registered earlier; T derives from B),
    // and its checks.
    template <class B> TypeBuilder& FieldsOf();

private:
    static FieldDef ComponentShape(std::string name) {
        return FieldDef::Object(std::move(name),
                                {FieldDef::Path("object").MakeRequired(), FieldDef::String("type")});
    }
    template <class X> static std::string TargetName() { return Detail::UnqualifiedTypeName(typeid(X)); }
    static Ref<SceneObject> ObjectAt(const ResolvedRef& r, ApplyContext& c) {
        return c.GetNodeObject(r.Node);
    }
    template <class C> static Ref<C> ComponentAt(const ResolvedRef& r, ApplyContext& c) {
        return Ref<C>(dynamic_cast<C*>(c.GetNodeComponent(r.Node, r.Component)));
    }
    template <class I> static AnyRef<I> AnyAt(const ResolvedRef& r, ApplyContext& c) {
        if (r.Node >= 0) return AnyRef<I>(Ref<Engine::Component>(c.GetNodeComponent(r.Node, r.Component)));
        return AnyRef<I>(c.GetAsset(r.Address));
    }

    TypeBuilder& Value(FieldDef def, std::function<void(T&, const FieldValue&)> store) {
        FieldBinding binding;
        binding.Def = std::move(def);
        binding.Apply = [store = std::move(store)](Engine::Object& o, const CompiledField& f, ApplyContext&) {
            store(static_cast<T&>(o), f.Value);
        };
        return Add(std::move(binding));
    }
    TypeBuilder& Reference(FieldDef def, FieldRole role, bool list, std::string target, TypeTest accepts,
                           std::function<void(T&, const CompiledField&, ApplyContext&)> store) {
        FieldBinding binding;
        binding.Def = std::move(def);
        binding.Role = role;
        binding.List = list;
        binding.TargetName = std::move(target);
        binding.Accepts = accepts;
        binding.Apply = [store = std::move(store)](Engine::Object& o, const CompiledField& f,
                                                   ApplyContext& c) { store(static_cast<T&>(o), f, c); };
        return Add(std::move(binding));
    }
    TypeBuilder& Add(FieldBinding binding);

    TypeEntry* _entry;
    const ComponentRegistry* _registry;
};

namespace Detail {
// Checks a new field against its type (unique name, not reserved, allowed for the kind) and adds it.
void AddField(TypeEntry& entry, FieldBinding binding);
// True when `kind` may name the documents of an asset type: not empty and none of the engine's kinds.
bool IsOwnDocumentKind(std::string_view kind);
} // namespace Detail

template <class T> TypeBuilder<T>& TypeBuilder<T>::Add(FieldBinding binding) {
    Detail::AddField(*_entry, std::move(binding));
    return *this;
}

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers the scene-component type T under `name` (its class name); returns its field builder.
    template <class T> TypeBuilder<T> Component(std::string name) {
        return Component<T>(std::move(name), [] { return std::make_unique<T>(); });
    }
    // The same, made by `factory` (types that are not default-constructible).
    template <class T>
    TypeBuilder<T> Component(std::string name, std::function<std::unique_ptr<T>()> factory) {
        static_assert(std::is_base_of_v<Engine::Component, T>,
                      "ComponentRegistry::Component: T must be a component");
        TypeEntry& entry = Add<T>(std::move(name), RegisteredKind::Component);
        entry.MakeComponent = [factory = std::move(factory)]() -> std::unique_ptr<Engine::Component> {
            return factory();
        };
        return TypeBuilder<T>(entry, *this);
    }
    // Registers the configuration-asset type T under `name` (its class name); returns its field builder.
    template <class T> TypeBuilder<T> Asset(std::string name) {
        return Asset<T>(std::move(name), [] { return std::make_shared<T>(); });
    }
    // The same, made by `factory`.
    template <class T> TypeBuilder<T> Asset(std::string name, std::function<std::shared_ptr<T>()> factory) {
        static_assert(std::is_base_of_v<Engine::Asset, T>,
                      "ComponentRegistry::Asset: T must derive from Asset");
        TypeEntry& entry = Add<T>(std::move(name), RegisteredKind::Asset);
        entry.MakeAsset = [factory = std::move(factory)]() -> std::shared_ptr<Engine::Asset> {
            return factory();
        };
        return TypeBuilder<T>(entry, *this);
    }

    // Registers the asset type T under `name` (its class name), read from documents of its own `kind`
    // instead of "asset" documents: `read` reads such a document's root ("kind" included, and finishes
    // it) on any thread and returns nothing after recording what is wrong; `make` builds the instance on
    // the main thread, once per address (the instance is shared like every asset). The type has no
    // fields of its own; asset references of type T (or a base) accept these documents.
    template <class T, class D>
    void AssetDocument(std::string name, std::string kind,
                       std::function<std::optional<D>(ObjectReader& root, ContentErrors& errors)> read,
                       std::function<std::shared_ptr<T>(const D& data)> make) {
        static_assert(std::is_base_of_v<Engine::Asset, T>,
                      "ComponentRegistry::AssetDocument: T must derive from Asset");
        RAMPART_ASSERT(Detail::IsOwnDocumentKind(kind) && FindDocumentKind(kind) == nullptr,
                       "ComponentRegistry::AssetDocument: the kind must be new (not empty, not one of the "
                       "engine's own kinds, not registered twice)");
        TypeEntry& entry = Add<T>(std::move(name), RegisteredKind::Asset);
        entry.DocumentKind = std::move(kind);
        entry.ReadDocument = [read = std::move(read)](ObjectReader& root, ContentErrors& errors) -> std::any {
            std::optional<D> data = read(root, errors);
            return data ? std::any(std::move(*data)) : std::any();
        };
        entry.MakeFromDocument =
            [make = std::move(make)](const std::any& data) -> std::shared_ptr<Engine::Asset> {
            return make(std::any_cast<const D&>(data));
        };
    }
    // The asset type read from documents of `kind` (AssetDocument), or nullptr.
    const TypeEntry* FindDocumentKind(std::string_view kind) const;

    // The type registered under `name`, or nullptr.
    const TypeEntry* Find(std::string_view name) const;
    // The entry of a registered C++ type, or nullptr.
    const TypeEntry* Find(std::type_index type) const;
    template <class T> const TypeEntry* Find() const { return Find(std::type_index(typeid(T))); }
    // Every registered type, sorted by name.
    std::vector<const TypeEntry*> GetTypes() const;
    // The registered name nearest to `name` (a likely typo), or "" when none is close.
    std::string SuggestName(std::string_view name, RegisteredKind kind) const;
    // Every type and its fields, one field per line, for `rampart validate` and documentation.
    std::string Describe() const;

private:
    template <class T> TypeEntry& Add(std::string name, RegisteredKind kind) {
        RAMPART_ASSERT(name == Detail::UnqualifiedTypeName(typeid(T)),
                       "ComponentRegistry: a type is registered under its C++ class name without namespaces");
        return AddEntry(std::move(name), kind, std::type_index(typeid(T)), &Detail::ThrowNullPointer<T>,
                        &IsA<T>);
    }
    TypeEntry& AddEntry(std::string name, RegisteredKind kind, std::type_index type, void (*thrower)(),
                        TypeTest isBaseOf);

    std::vector<std::unique_ptr<TypeEntry>> _types; // registration order; entries never move
};

template <class T> template <class B> TypeBuilder<T>& TypeBuilder<T>::FieldsOf() {
    static_assert(std::is_base_of_v<B, T>, "TypeBuilder::FieldsOf: T must derive from B");
    const TypeEntry* base = _registry->template Find<B>();
    RAMPART_ASSERT(base != nullptr, "TypeBuilder::FieldsOf: register the base type first");
    for (const FieldBinding& field : base->Fields) Add(FieldBinding(field));
    for (const AssetCheck& check : base->Checks) _entry->Checks.push_back(check);
    return *this;
}

} // namespace Engine
