/*
 * Keeps the registered component and asset types and checks entries and fields as they are added.
 * Registration goes through AddEntry, which refuses duplicate names and C++ types, and then
 * AddField fills the entry. Lookups afterwards are linear scans that hand out pointers to entries
 * owned by the registry. The list of types has no lock; only the remembered IsA answers, shared by
 * all registries, are guarded by a mutex.
 */
#include "platform/content/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/content/DocumentKind.h"
#include "platform/content/NameSuggestion.h"

namespace Engine {
namespace {

bool Reserved(RegisteredKind kind, std::string_view name) {
    // These keys sit next to the fields in content: a component's "type" and "enabled", an asset
    // document's "kind" and "type".
    if (name == "type") return true;
    // The rule depends on the kind: a component may have a field called "kind", and an asset one
    // called "enabled".
    return kind == RegisteredKind::Component ? name == "enabled" : name == "kind";
}

} // namespace

const FieldBinding* TypeEntry::FindField(std::string_view name) const {
    for (const FieldBinding& field : Fields)
        if (field.Def.Name == name) return &field;
    return nullptr;
}

namespace Detail {

std::string UnqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copied before the buffer is freed; the raw `type.name()` is used when demangling fails.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // The last "::" outside template arguments.
    int depth = 0;
    // For "Engine::Box<Engine::Item>" the first "::" sets `start` to 8 and the second is skipped
    // at depth 1, giving "Box<Engine::Item>".
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

bool RememberedIsA(std::type_index base, const TypeEntry& type, bool (*test)(const TypeEntry&)) {
    // Keyed by C++ types, not entries: an answer holds for the whole run, whichever registry asks.
    static std::mutex mutex;
    static std::map<std::pair<std::type_index, std::type_index>, bool> answers;
    const std::pair key(base, type.Type);
    {
        std::lock_guard lock(mutex);
        if (const auto found = answers.find(key); found != answers.end()) return found->second;
    }
    // Runs without the lock, so the throw and catch block no other thread. Two threads may both
    // work out the same pair; their answers agree and emplace keeps the first.
    const bool answer = test(type);
    std::lock_guard lock(mutex);
    answers.emplace(key, answer);
    return answer;
}

void AddField(TypeEntry& entry, FieldBinding binding) {
    const std::string& name = binding.Def.Name;
    RAMPART_ASSERT(!name.empty(), "TypeBuilder: a field needs a name");
    // Fields copied by FieldsOf pass here too, so a derived type cannot list a base field's name
    // again.
    RAMPART_ASSERT(entry.FindField(name) == nullptr, "TypeBuilder: two fields of one type share a name");
    RAMPART_ASSERT(
        !Reserved(entry.Kind, name),
        "TypeBuilder: \"type\", \"enabled\" (components) and \"kind\" (assets) are reserved names");
    RAMPART_ASSERT(entry.Kind == RegisteredKind::Component ||
                       (binding.Role != FieldRole::ObjectRef && binding.Role != FieldRole::ComponentRef),
                   "TypeBuilder: configuration assets cannot refer to scene objects or components");
    RAMPART_ASSERT(static_cast<bool>(binding.Apply), "TypeBuilder: a field needs a store function");
    for (const FieldDef& value : binding.RecordFields)
        RAMPART_ASSERT(value.Name != "object" && value.Name != "type",
                       "TypeBuilder::ComponentRecordList: \"object\" and \"type\" name the component");
    // `name` refers into `binding` and must not be used after this move. Growing the vector can
    // also move the fields, so pointers from FindField may not outlive a later AddField.
    entry.Fields.push_back(std::move(binding));
}

bool IsOwnDocumentKind(std::string_view kind) {
    for (std::string_view engine : {DocumentKinds::Template, DocumentKinds::Asset, DocumentKinds::Scene,
                                    DocumentKinds::Build, DocumentKinds::Layers})
        if (kind == engine) return false;
    return !kind.empty();
}

} // namespace Detail

TypeEntry& ComponentRegistry::AddEntry(std::string name, RegisteredKind kind, std::type_index type,
                                       void (*thrower)(), TypeTest isBaseOf) {
    RAMPART_ASSERT(Find(name) == nullptr, "ComponentRegistry: a type name is registered twice");
    RAMPART_ASSERT(Find(type) == nullptr, "ComponentRegistry: a C++ type is registered twice");
    auto entry = std::make_unique<TypeEntry>();
    entry->Name = std::move(name);
    entry->Kind = kind;
    entry->Type = type;
    entry->ThrowPointer = thrower;
    entry->IsBaseOf = isBaseOf;
    // Each entry has its own heap allocation, so the reference returned here, which a TypeBuilder
    // keeps, stays valid as `_types` grows.
    _types.push_back(std::move(entry));
    return *_types.back();
}

const TypeEntry* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& type : _types)
        if (type->Name == name) return type.get();
    return nullptr;
}

const TypeEntry* ComponentRegistry::FindDocumentKind(std::string_view kind) const {
    // Types without a document kind of their own store an empty string, so an empty search would
    // match the first of them.
    if (kind.empty()) return nullptr;
    for (const auto& type : _types)
        if (type->DocumentKind == kind) return type.get();
    return nullptr;
}

const TypeEntry* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& entry : _types)
        if (entry->Type == type) return entry.get();
    return nullptr;
}

std::vector<const TypeEntry*> ComponentRegistry::GetTypes() const {
    std::vector<const TypeEntry*> types;
    for (const auto& type : _types) types.push_back(type.get());
    // Names are unique, so the result does not depend on the order of registration.
    std::sort(types.begin(), types.end(),
              [](const TypeEntry* a, const TypeEntry* b) { return a->Name < b->Name; });
    return types;
}

std::string ComponentRegistry::SuggestName(std::string_view name, RegisteredKind kind) const {
    std::vector<std::string_view> names;
    // Only types of the wanted kind compete, so a mistyped component is never answered with an
    // asset's name.
    for (const auto& type : _types)
        if (type->Kind == kind) names.push_back(type->Name);
    return NearestName(name, names);
}

std::string ComponentRegistry::Describe() const {
    std::string out;
    for (const TypeEntry* type : GetTypes()) {
        out += type->Name + " (" + type->KindName();
        if (!type->DocumentKind.empty()) out += ", documents of kind \"" + type->DocumentKind + "\"";
        out += ")\n";
        for (const FieldBinding& field : type->Fields) {
            const FieldInfo info = DescribeField(field);
            out += "  " + info.Name + ": " + info.Type + " = " + info.Default;
            if (info.Required) out += " (required)";
            out += '\n';
        }
    }
    return out;
}

} // namespace Engine
