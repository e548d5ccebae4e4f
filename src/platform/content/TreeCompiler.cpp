/*
 * Compiles template, scene and asset documents into definitions and caches them in the content
 * state. An entry point of the Compiler looks in the cache, pushes a frame on the loading stack
 * and builds the document; for templates and scenes a TreeReader flattens the objects into one
 * list of nodes. Plain values are read on the way, while references wait until the list is
 * complete, because a path may name an object that comes later. Resolving a reference can load
 * further documents through the same Compiler, and the stack is what reveals cycles among them.
 * Failures are cached with their errors, like successes.
 */
#include "platform/content/TreeCompiler.h"

#include <functional>

#include "platform/content/DocumentKind.h"
#include "platform/scene/Rotation.h"

namespace Engine::Detail {
namespace {

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// "a Health", "an Enemy".
std::string WithArticle(const std::string& name) {
    const bool vowel =
        !name.empty() && std::string_view("AEIOUaeiou").find(name.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name;
}

std::string LastSegment(std::string_view address) {
    const std::size_t slash = address.rfind('/');
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    // The comparison includes the end, so a trailing slash yields a last, empty segment: "a/b"
    // gives "a" and "b", "a/" gives "a" and "", and an empty path gives one empty segment.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// Tells two mistakes apart: a name registered as another kind of type is reported as such, and a
// name not found at all gets the registry's closest suggestion, if it has one.
std::string UnknownType(const ComponentRegistry& registry, const std::string& name, const TypeEntry* found,
                        RegisteredKind wanted) {
    const std::string wantedText = wanted == RegisteredKind::Component ? "component" : "asset";
    if (found)
        return Quote(name) + " is " + WithArticle(found->KindName()) + " type, not " +
               WithArticle(wantedText) + " type";
    std::string message = "unknown " + wantedText + " type " + Quote(name);
    const std::string suggestion = registry.SuggestName(name, wanted);
    if (!suggestion.empty()) message += " (did you mean " + Quote(suggestion) + "?)";
    return message;
}

// The elements a reference field holds: the value itself, or each element of a list (a list of the
// wrong shape is reported here, while reading, and holds nothing).
std::vector<ValueReader> Elements(const ValueReader& value, const FieldBinding& field) {
    // A single value becomes a list of one, so the code that resolves references handles both
    // forms with the same loop.
    if (!field.List) return {value};
    return value.Array(field.Def.NonEmpty ? ElementCount::AtLeastOne : ElementCount::Any);
}

using ReferenceSink = std::function<void(int field, std::vector<ValueReader> elements)>;

ValueReader FieldOf(ObjectReader& object, const FieldBinding& field) {
    return field.Def.Required ? object.Required(field.Def.Name) : object.Field(field.Def.Name);
}

// Reads every field of `type` from `object` in the type's order. Plain values are read at once;
// references are handed to `onReference` to be resolved once everything they may name exists.
void ReadTypeFields(ObjectReader& object, const TypeEntry& type, ContentErrors& errors,
                    std::vector<CompiledField>& out, const ReferenceSink& onReference) {
    // One slot per field of the type, at the same index. Resolving relies on this: it uses a
    // field's number both for its binding and for its compiled slot, so absent fields need a slot
    // as well.
    out.resize(type.Fields.size());
    for (std::size_t i = 0; i < type.Fields.size(); ++i) {
        const FieldBinding& field = type.Fields[i];
        CompiledField& compiled = out[i];
        compiled.Field = static_cast<int>(i);
        switch (field.Role) {
        case FieldRole::Value:
        case FieldRole::Rotation:
            compiled.Value = ReadField(object, field.Def);
            break;
        case FieldRole::Custom: {
            const ValueReader value = FieldOf(object, field);
            // The default goes in first and stays when the field is absent.
            compiled.Custom = field.CustomDefault;
            if (!value.Present()) break;
            // The custom reader may report its own, more exact error. The generic message is added
            // only when the count did not change, so that one bad value is not reported twice.
            const std::size_t before = errors.Count();
            std::any read = field.ReadCustom(value);
            if (read.has_value())
                compiled.Custom = std::move(read);
            else if (errors.Count() == before)
                value.Error("expected " + field.CustomLabel + ", got " + DescribeJson(*value.Json()));
            break;
        }
        default: {
            const ValueReader value = FieldOf(object, field);
            if (value.Present()) onReference(static_cast<int>(i), Elements(value, field));
            break;
        }
        }
    }
}

// Authored placement and activity of an object (or the overrides of a template instance).
struct Placement {
    // An empty optional means "not written", which differs from writing the default value: only
    // written properties may override those of a template instance.
    std::optional<glm::vec3> Position;
    std::optional<glm::vec3> Rotation; // Euler degrees
    std::optional<glm::vec3> Scale;
    std::optional<bool> Active;

    static Placement Read(ObjectReader& object) {
        Placement p;
        p.Active = object.Field("active").Bool();
        p.Position = object.Field("position").Vec3();
        p.Rotation = object.Field("rotation").Vec3();
        p.Scale = object.Field("scale").Vec3();
        return p;
    }
    // Changes only what was authored. An instance that gives just "position" moves the template's
    // root and keeps its rotation, scale and activity.
    void ApplyTo(TemplateNode& node) const {
        if (Active) node.Active = *Active;
        if (Position) node.Position = *Position;
        if (Rotation) node.Rotation = Euler(*Rotation);
        if (Scale) node.Scale = *Scale;
    }
};

// Reads one template or scene document into a flat object tree, then resolves its references.
class TreeReader {
public:
    // The scene flag matters only to object paths: in a scene, ".." from a root reaches the level
    // of the roots, while in a template it is an error.
    TreeReader(Compiler& compiler, ContentErrors& errors, bool scene)
        : _compiler(compiler), _errors(errors), _scene(scene) {}

    // An inline object (and its subtree) under `parent` (-1: a root). `defaultName` makes "name" optional.
    void ReadObject(ObjectReader& object, int parent, const std::string* defaultName) {
        // The node is addressed by index throughout, because reading children appends to the same
        // vector and may move its elements. It is appended before its children are read, so a
        // parent has a lower index than its children.
        const int index = static_cast<int>(_tree.Nodes.size());
        _tree.Nodes.emplace_back();
        _tree.Nodes[index].Parent = parent;
        if (std::optional<std::string> name = ReadName(object, defaultName == nullptr))
            _tree.Nodes[index].Name = *name;
        else if (defaultName)
            _tree.Nodes[index].Name = *defaultName;

        const ValueReader tag = object.Field("tag");
        if (std::optional<std::string> text = tag.String()) {
            if (text->empty())
                tag.Error("a tag must not be empty");
            else
                _tree.Nodes[index].Tag = *text;
        }
        const ValueReader layer = object.Field("layer");
        if (std::optional<std::string> name = layer.String()) {
            // The layers document is asked for only when an object names a layer, so content
            // without layers does not depend on it.
            const LayerTable* layers = _compiler.Layers(_errors);
            if (!layers) {
                layer.Error("cannot check layer " + Quote(*name) + ": the layers document has errors");
            } else if (std::optional<int> number = layers->Find(*name)) {
                _tree.Nodes[index].Layer = *number;
            } else {
                layer.Error("unknown layer " + Quote(*name) + " (known layers: " + layers->ListNames() + ")");
            }
        }
        Placement::Read(object).ApplyTo(_tree.Nodes[index]);
        for (const ValueReader& component : object.Field("components").Array())
            ReadComponent(component, index);
        for (const ValueReader& child : object.Field("children").Array()) ReadChild(child, index);
    }

    // A child (or scene root): an inline object, or an instance of another template.
    void ReadChild(const ValueReader& value, int parent) {
        ObjectReader object = value.Object();
        if (!object.Present()) return;
        if (object.Has("template"))
            ReadInstance(object, parent);
        else
            ReadObject(object, parent, nullptr);
        object.Finish();
    }

    // Resolves every reference read so far; the tree is complete by now.
    void Resolve() {
        // Builds the lists that path lookup walks, with children in document order. Nodes copied
        // from nested templates are in them too, so a path may lead into an instance. This must
        // run after the last object was read, since the lists are not updated afterwards.
        _children.assign(_tree.Nodes.size(), {});
        _roots.clear();
        for (std::size_t i = 0; i < _tree.Nodes.size(); ++i) {
            const int parent = _tree.Nodes[i].Parent;
            (parent < 0 ? _roots : _children[static_cast<std::size_t>(parent)])
                .push_back(static_cast<int>(i));
        }
        for (const PendingRef& pending : _pending) ResolveField(pending);
    }

    ObjectTree& Tree() { return _tree; }

private:
    // A reference waiting to be resolved, with its holder given as indices: pointers would not
    // survive the growth of the node and component lists during reading.
    struct PendingRef {
        int Node;
        int Component;
        int Field;
        std::vector<ValueReader> Elements;
    };

    const ComponentRegistry& Registry() const { return _compiler.Registry(); }

    // An empty result stands for both an absent and a refused name. A refused one has left an
    // error, which makes the whole document fail, so whatever name the caller then falls back on
    // is never used.
    std::optional<std::string> ReadName(ObjectReader& object, bool required) {
        const ValueReader value = required ? object.Required("name") : object.Field("name");
        std::optional<std::string> name = value.String();
        if (!name) return std::nullopt;
        if (name->empty()) {
            value.Error("an object name must not be empty");
            return std::nullopt;
        }
        if (name->find('/') != std::string::npos) {
            value.Error("an object name must not contain '/' (object paths use it between names)");
            return std::nullopt;
        }
        return name;
    }

    // Places a copy of another template under the parent. The name and the overrides are read
    // before the address is checked, so mistakes in them are reported even when the template
    // cannot be used.
    void ReadInstance(ObjectReader& object, int parent) {
        const ValueReader at = object.Required("template");
        const std::optional<AssetAddress> address = at.Asset();
        const std::optional<std::string> name = ReadName(object, false);
        const Placement overrides = Placement::Read(object);
        object.Finish();
        if (!address) return;
        const std::shared_ptr<const ObjectTemplate> nested =
            _compiler.NestedTemplate(address->Address, at, _errors);
        // Either the reason is already in the errors or loading is unwinding; in both cases the
        // tree under construction will be discarded, so leaving the instance out does no harm.
        if (!nested) return;
        // Copy the nested tree below `parent`; its own references move with its nodes.
        const int base = static_cast<int>(_tree.Nodes.size());
        // Indices in the nested tree count from its own start and are shifted by base. With 5
        // nodes already here and an instance of 3, base is 5: the nested root goes under the given
        // parent, a node whose parent was 0 gets parent 5, and a reference to node 2 becomes one
        // to node 7. References without a node, such as assets, hold -1 and stay as they are.
        for (const TemplateNode& node : nested->GetTree().Nodes) {
            TemplateNode copy = node;
            copy.Parent = node.Parent < 0 ? parent : node.Parent + base;
            for (TemplateComponent& component : copy.Components)
                for (CompiledField& field : component.Fields)
                    for (ResolvedRef& ref : field.Refs)
                        if (ref.Node >= 0) ref.Node += base;
            _tree.Nodes.push_back(std::move(copy));
        }
        // A template's first node is its root, because ReadObject appends an object before its
        // children. The name and overrides change this copy alone; the cached template, shared by
        // its other users, stays as it was.
        TemplateNode& root = _tree.Nodes[static_cast<std::size_t>(base)];
        if (name) root.Name = *name;
        overrides.ApplyTo(root);
    }

    void ReadComponent(const ValueReader& value, int node) {
        ObjectReader object = value.Object();
        if (!object.Present()) return;
        const ValueReader typeAt = object.Required("type");
        const std::optional<std::string> typeName = typeAt.String();
        const TypeEntry* type = typeName ? Registry().Find(*typeName) : nullptr;
        if (typeName && (!type || type->Kind != RegisteredKind::Component))
            typeAt.Error(UnknownType(Registry(), *typeName, type, RegisteredKind::Component));
        if (!type || type->Kind != RegisteredKind::Component) {
            object.Abandon(); // without a type its fields cannot be judged
            return;
        }
        TemplateComponent component;
        component.Type = type;
        // A component is enabled unless the document says otherwise.
        component.Enabled = object.Field("enabled").Bool().value_or(true);
        // The position the component will have once it is appended at the end of this method.
        // Components with an unusable type returned earlier and take no position, so the numbers
        // stored with pending references stay right.
        const int index = static_cast<int>(_tree.Nodes[static_cast<std::size_t>(node)].Components.size());
        ReadTypeFields(object, *type, _errors, component.Fields,
                       [&](int field, std::vector<ValueReader> elements) {
                           // Resolving must wait: the object that a path names may not have been
                           // read yet.
                           _pending.push_back({node, index, field, std::move(elements)});
                       });
        object.Finish();
        _tree.Nodes[static_cast<std::size_t>(node)].Components.push_back(std::move(component));
    }

    // Turns the elements of one reference field into resolved references, in authored order. An
    // element that fails is left out, but it has also left an error or started unwinding, so a
    // list with gaps does not reach a finished definition.
    void ResolveField(const PendingRef& pending) {
        TemplateComponent& component = _tree.Nodes[static_cast<std::size_t>(pending.Node)]
                                           .Components[static_cast<std::size_t>(pending.Component)];
        const FieldBinding& field = component.Type->Fields[static_cast<std::size_t>(pending.Field)];
        CompiledField& out = component.Fields[static_cast<std::size_t>(pending.Field)];
        for (const ValueReader& element : pending.Elements) {
            ResolvedRef resolved;
            bool ok = false;
            switch (field.Role) {
            case FieldRole::ObjectRef:
                if (const std::optional<ObjectPath> path = element.Path()) {
                    // The path starts at the object that holds the component, not at the root of
                    // the document.
                    resolved.Node = ResolvePath(pending.Node, *path, element);
                    ok = resolved.Node >= 0;
                }
                break;
            case FieldRole::ComponentRef:
                ok = ResolveComponent(pending.Node, element, field, resolved);
                break;
            case FieldRole::AssetRef:
                ok = ResolveAsset(element, field, resolved);
                break;
            case FieldRole::TemplateRef:
                if (const std::optional<AssetAddress> address = element.Asset()) {
                    resolved.Address = address->Address;
                    ok = _compiler.TemplateField(address->Address, element, _errors);
                }
                break;
            case FieldRole::AnyRef:
                // The JSON shape makes the choice: an object describes a component in this tree, a
                // string is the address of an asset.
                if (element.Json()->is_object())
                    ok = ResolveComponent(pending.Node, element, field, resolved);
                else if (element.Json()->is_string())
                    ok = ResolveAsset(element, field, resolved);
                else
                    element.Error(
                        R"(expected an asset address or a component reference {"object": path, "type": name}, got )" +
                        DescribeJson(*element.Json()));
                break;
            default:
                break;
            }
            if (ok) out.Refs.push_back(std::move(resolved));
        }
    }

    // The address is stored before the check, but the caller keeps the reference only when this
    // returns true.
    bool ResolveAsset(const ValueReader& element, const FieldBinding& field, ResolvedRef& out) {
        const std::optional<AssetAddress> address = element.Asset();
        if (!address) return false;
        out.Address = address->Address;
        return _compiler.AssetField(address->Address, field, element, _errors);
    }

    // Finds the component that a reference names by object path and optional type. Without a type,
    // the first component on that object which the field accepts is taken, so the order of
    // components in the document can decide the result.
    bool ResolveComponent(int holder, const ValueReader& value, const FieldBinding& field, ResolvedRef& out) {
        ObjectReader object = value.Object();
        if (!object.Present()) return false;
        const ValueReader objectAt = object.Required("object");
        const std::optional<ObjectPath> path = objectAt.Path();
        const ValueReader typeAt = object.Field("type");
        const std::optional<std::string> typeName = typeAt.String();
        // A reference may carry further values beside "object" and "type". They are read before
        // the early returns below, so their errors are reported together with those of the path
        // and the type.
        if (!field.RecordFields.empty()) out.Values = ReadFields(object, field.RecordFields);
        object.Finish();
        // Whatever is wrong at this point was reported while reading. A missing type is fine; a
        // type that is present but not a string is not.
        if (!path || (typeAt.Present() && !typeName)) return false;
        const TypeEntry* named = nullptr;
        if (typeName) {
            named = Registry().Find(*typeName);
            if (!named || named->Kind != RegisteredKind::Component) {
                typeAt.Error(UnknownType(Registry(), *typeName, named, RegisteredKind::Component));
                return false;
            }
            // Checking the named type by itself gives an error at "type" that says it does not fit
            // the field, instead of a message that the object lacks such a component.
            if (field.Accepts && !field.Accepts(*named)) {
                typeAt.Error(WithArticle(named->Name) + " is not " + WithArticle(field.TargetName));
                return false;
            }
        }
        const int node = ResolvePath(holder, *path, objectAt);
        if (node < 0) return false;
        const std::vector<TemplateComponent>& components =
            _tree.Nodes[static_cast<std::size_t>(node)].Components;
        for (std::size_t k = 0; k < components.size(); ++k) {
            const TypeEntry& type = *components[k].Type;
            // A component of a type derived from the named one also matches. The field's own test
            // follows because it is the only filter when no type was named.
            if (named && !named->IsBaseOf(type)) continue;
            if (field.Accepts && !field.Accepts(type)) continue;
            out.Node = node;
            out.Component = static_cast<int>(k);
            return true;
        }
        value.Error(Quote(_tree.Nodes[static_cast<std::size_t>(node)].Name) + " has no " +
                    (named ? named->Name : field.TargetName) + " component");
        return false;
    }

    std::string Describe(int node) const {
        return node < 0 ? std::string("the scene") : Quote(_tree.Nodes[static_cast<std::size_t>(node)].Name);
    }

    // The node a relative path names from `holder`: child names, ".." for the parent, "." for itself.
    int ResolvePath(int holder, const ObjectPath& path, const ValueReader& at) {
        const std::string shown = "object path " + Quote(path.Path);
        // Walks one segment at a time. From a holder "Bow", the path "../Quiver/Arrow" goes to
        // Bow's parent, then to its child Quiver, then to Arrow. If Bow is a root of a scene, ".."
        // gives -1 and Quiver is looked up among the roots.
        int current = holder; // -1: the scene above its roots
        for (std::string_view segment : SplitPath(path.Path)) {
            if (segment == ".") continue;
            if (segment == "..") {
                if (current < 0) {
                    at.Error(shown + " leads out of the scene");
                    return -1;
                }
                const int parent = _tree.Nodes[static_cast<std::size_t>(current)].Parent;
                // A template's root has no known surroundings, since the template can be placed
                // under any parent, so a path may not climb above it.
                if (parent < 0 && !_scene) {
                    at.Error(shown + " leads out of the template");
                    return -1;
                }
                current = parent;
                continue;
            }
            const std::vector<int>& children =
                current < 0 ? _roots : _children[static_cast<std::size_t>(current)];
            int found = -1;
            int count = 0;
            // The loop runs on after the first match, because names need not be unique among
            // siblings: two matches make the path ambiguous, and the message gives their number.
            for (int child : children) {
                if (_tree.Nodes[static_cast<std::size_t>(child)].Name != segment) continue;
                if (found < 0) found = child;
                ++count;
            }
            if (count == 0) {
                at.Error(shown + " does not resolve: " + Describe(current) + " has no child named " +
                         Quote(segment));
                return -1;
            }
            if (count > 1) {
                at.Error(shown + " is ambiguous: " + Describe(current) + " has " + std::to_string(count) +
                         " children named " + Quote(segment));
                return -1;
            }
            current = found;
        }
        // Reached when a path stops above the roots, such as ".." written on a root object of a
        // scene.
        if (current < 0) {
            at.Error(shown + " names the scene, not an object");
            return -1;
        }
        return current;
    }

    Compiler& _compiler;
    ContentErrors& _errors;
    bool _scene;
    ObjectTree _tree;
    std::vector<PendingRef> _pending;
    std::vector<std::vector<int>> _children;
    std::vector<int> _roots;
};

} // namespace

// ---- cache and cycle handling ----
//
// The stack holds the documents being loaded, outermost first, with the link that led to each.
// A nested instance of a template that is still being loaded is a cycle when only nested-instance
// links lead back to it. When a template or asset field lies on the way, the instance is legal but
// cannot be copied yet: loading unwinds to that field, which keeps its address unchecked; everything
// loaded on the way back is dropped (not cached) and loads again, complete, when next asked for.

int Compiler::FindFrame(Kind kind, const std::string& address) const {
    for (std::size_t i = 0; i < _stack.size(); ++i)
        if (_stack[i].FrameKind == kind && _stack[i].Address == address) return static_cast<int>(i);
    return -1;
}

// Writes the documents from one frame to the top of the stack for a cycle message: with a and b
// loading, closing with a gives "a -> b -> a".
std::string Compiler::Chain(int from, const std::string& closing) const {
    std::string out;
    for (std::size_t i = static_cast<std::size_t>(from); i < _stack.size(); ++i)
        out += _stack[i].Address + " -> ";
    return out + closing;
}

// An entry point from outside: the Root link marks a document that no other document led to, so it
// does not count as a nested instance when a cycle is judged.
std::shared_ptr<const ObjectTemplate> Compiler::Template(const std::string& address, ContentErrors& errors) {
    return TemplateVia(address, Link::Root, errors);
}

std::shared_ptr<const AssetDefinition> Compiler::Asset(const std::string& address, ContentErrors& errors) {
    return AssetVia(address, Link::Root, errors);
}

std::shared_ptr<const ObjectTemplate> Compiler::TemplateVia(const std::string& address, Link via,
                                                            ContentErrors& errors) {
    // A cached failure is a hit too: the value is null and its errors are merged again, so a later
    // caller also learns why without a second read.
    if (const auto found = _state._templates.find(address); found != _state._templates.end()) {
        errors.Merge(found->second.Errors);
        return found->second.Value;
    }
    const int depth = static_cast<int>(_stack.size());
    _stack.push_back({Kind::Template, address, via});
    // The document gets an empty error list of its own for two reasons: the build takes any entry
    // in it as failure, so errors the caller already has must not be in there, and the cache must
    // hold the errors of this document alone.
    ContentErrors own;
    std::shared_ptr<const ObjectTemplate> value = BuildTemplate(address, own);
    _stack.pop_back();
    // Leaves before the cache is written: a result cut short by unwinding is incomplete, and once
    // stored it would look like a real failure to later callers.
    if (EndOfFrame(depth)) return nullptr;
    ContentState::Compiled<ObjectTemplate>& entry = _state._templates[address];
    entry.Value = value;
    entry.Errors = own;
    errors.Merge(own);
    return value;
}

// Follows the same steps as TemplateVia, with a cache and a frame kind of its own, so a template
// and an asset are not confused on the stack.
std::shared_ptr<const AssetDefinition> Compiler::AssetVia(const std::string& address, Link via,
                                                          ContentErrors& errors) {
    if (const auto found = _state._assetDefinitions.find(address); found != _state._assetDefinitions.end()) {
        errors.Merge(found->second.Errors);
        return found->second.Value;
    }
    const int depth = static_cast<int>(_stack.size());
    _stack.push_back({Kind::Asset, address, via});
    ContentErrors own;
    std::shared_ptr<const AssetDefinition> value = BuildAsset(address, own);
    _stack.pop_back();
    if (EndOfFrame(depth)) return nullptr;
    ContentState::Compiled<AssetDefinition>& entry = _state._assetDefinitions[address];
    entry.Value = value;
    entry.Errors = own;
    errors.Merge(own);
    return value;
}

// Needs no check for unwinding after the build: unwinding stops at a frame no lower than the
// template that was met again, and that template was loaded from the scene, so its frame lies
// above the scene's.
std::shared_ptr<const SceneDefinition> Compiler::Scene(const std::string& address, ContentErrors& errors) {
    if (const auto found = _state._scenes.find(address); found != _state._scenes.end()) {
        errors.Merge(found->second.Errors);
        return found->second.Value;
    }
    _stack.push_back({Kind::Scene, address, Link::Root});
    ContentErrors own;
    std::shared_ptr<const SceneDefinition> value = BuildScene(address, own);
    _stack.pop_back();
    ContentState::Compiled<SceneDefinition>& entry = _state._scenes[address];
    entry.Value = value;
    entry.Errors = own;
    errors.Merge(own);
    return value;
}

// Returns a template whose tree is to be copied at once, so unlike a field it needs the finished
// result. Null without a new error means that loading is unwinding.
std::shared_ptr<const ObjectTemplate> Compiler::NestedTemplate(const std::string& address,
                                                               const ValueReader& at, ContentErrors& errors) {
    if (Unwinding()) return nullptr;
    if (const int frame = FindFrame(Kind::Template, address); frame >= 0) {
        // Looks for the first link after the earlier frame that is not a nested instance. If a has
        // a template field naming b, and b nests a, the stack is a, b: b was reached through a
        // field, so _unwindTo becomes 0, the frame of a, whose field then keeps b's address. If a
        // nests b instead, no such link exists and the cycle is an error.
        for (std::size_t j = static_cast<std::size_t>(frame) + 1; j < _stack.size(); ++j) {
            if (_stack[j].Via != Link::Nested) {
                _unwindTo = static_cast<int>(j) - 1;
                return nullptr;
            }
        }
        at.Error("template cycle: " + Chain(frame, address));
        return nullptr;
    }
    // The nested errors are held apart so that the error at the place of use comes first and the
    // template's own problems follow it.
    ContentErrors nested;
    std::shared_ptr<const ObjectTemplate> value = TemplateVia(address, Link::Nested, nested);
    if (Unwinding()) return nullptr;
    if (!value) {
        at.Error("cannot load template " + Quote(address));
        errors.Merge(nested);
    }
    return value;
}

// Checks that a template named by a field can be loaded. The result itself is not needed, since
// the field stores only the address, and that is why a field can end an unwinding where a nested
// instance cannot.
bool Compiler::TemplateField(const std::string& address, const ValueReader& at, ContentErrors& errors) {
    if (Unwinding()) return false;
    if (FindFrame(Kind::Template, address) >= 0) return true; // being loaded: its own load decides
    // The index of the frame that holds this field, which is the number NestedTemplate stores in
    // _unwindTo when it picks this field as the place to stop.
    const int depth = static_cast<int>(_stack.size()) - 1;
    ContentErrors nested;
    const std::shared_ptr<const ObjectTemplate> value = TemplateVia(address, Link::Field, nested);
    if (_unwindTo == depth) {
        // Unwinding ends here. Clearing the mark lets the rest of the holding document go on
        // loading as usual.
        _unwindTo = -1;
        return true;
    }
    if (Unwinding()) return false;
    if (!value) {
        at.Error("cannot load template " + Quote(address));
        errors.Merge(nested);
        return false;
    }
    return true;
}

// Checks that the asset can be loaded and that its type suits the field. Assets that refer to each
// other directly in a ring are refused; a ring that passes through a template is allowed, because
// a template field keeps just an address.
bool Compiler::AssetField(const std::string& address, const FieldBinding& field, const ValueReader& at,
                          ContentErrors& errors) {
    if (Unwinding()) return false;
    const TypeEntry* type = nullptr;
    if (const int frame = FindFrame(Kind::Asset, address); frame >= 0) {
        // Stays true when the frame is the top one, so an asset that names itself is reported as a
        // cycle as well. With asset a, template t and then a again, t makes it false and the
        // reference is accepted.
        bool onlyAssets = true;
        for (std::size_t j = static_cast<std::size_t>(frame) + 1; j < _stack.size(); ++j)
            onlyAssets = onlyAssets && _stack[j].FrameKind == Kind::Asset;
        if (onlyAssets) {
            at.Error("asset cycle: " + Chain(frame, address));
            return false;
        }
        // Reached back through a template: legal; its own load reports any problem with it.
        type = _stack[static_cast<std::size_t>(frame)].AssetType;
        if (!type) return false;
    } else {
        const int depth = static_cast<int>(_stack.size()) - 1;
        ContentErrors nested;
        const std::shared_ptr<const AssetDefinition> value = AssetVia(address, Link::Field, nested);
        if (_unwindTo == depth) {
            // The asset was dropped on the way back, so there is no definition to take a type
            // from, and the address is kept without the test below.
            _unwindTo = -1;
            return true;
        }
        if (Unwinding()) return false;
        if (!value) {
            at.Error("cannot load asset " + Quote(address));
            errors.Merge(nested);
            return false;
        }
        type = value->Type;
    }
    if (field.Accepts && !field.Accepts(*type)) {
        at.Error("asset " + Quote(address) + " is " + WithArticle(type->Name) + ", not " +
                 WithArticle(field.TargetName));
        return false;
    }
    return true;
}

const LayerTable* Compiler::Layers(ContentErrors& errors) {
    if (!_layersLoaded) {
        // Set before loading, so a layers document with errors is read once and not again for each
        // object that names a layer. Its errors are kept and merged for every caller that gets
        // null.
        _layersLoaded = true;
        _layers = _state.LoadLayers(_layerErrors);
    }
    if (!_layers) errors.Merge(_layerErrors);
    return _layers.get();
}

// ---- documents ----

std::shared_ptr<const ObjectTemplate> Compiler::BuildTemplate(const std::string& address,
                                                              ContentErrors& errors) {
    const std::shared_ptr<const ContentDocument> document = _state._library.Load(address, errors);
    if (!document) return nullptr;
    ObjectReader root = document->Read(errors);
    if (!DocumentKinds::Expect(root, DocumentKinds::Template)) {
        root.Abandon();
        return nullptr;
    }
    TreeReader reader(*this, errors, false);
    // The root of a template may omit its name and then takes the last part of the address:
    // "templates/arrow" gives "arrow". Other inline objects must have one.
    const std::string defaultName = LastSegment(address);
    reader.ReadObject(root, -1, &defaultName);
    root.Finish();
    // Comes after the whole tree was read, and before the error check, since resolving adds errors
    // and may start unwinding.
    reader.Resolve();
    if (!errors.Empty() || Unwinding()) return nullptr;
    // The state owns its cached templates, so the template gets a weak pointer back; a shared one
    // would form a ring that keeps both alive for good.
    return std::make_shared<const ObjectTemplate>(address, std::move(reader.Tree()), _state.weak_from_this());
}

std::shared_ptr<const SceneDefinition> Compiler::BuildScene(const std::string& address,
                                                            ContentErrors& errors) {
    const std::shared_ptr<const ContentDocument> document = _state._library.Load(address, errors);
    if (!document) return nullptr;
    ObjectReader root = document->Read(errors);
    if (!DocumentKinds::Expect(root, DocumentKinds::Scene)) {
        root.Abandon();
        return nullptr;
    }
    TreeReader reader(*this, errors, true);
    // Roots go through ReadChild with parent -1, so a scene's root may be an inline object or a
    // template instance.
    for (const ValueReader& object : root.Field("objects").Array()) reader.ReadChild(object, -1);
    root.Finish();
    reader.Resolve();
    if (!errors.Empty()) return nullptr;
    auto scene = std::make_shared<SceneDefinition>();
    scene->Address = address;
    scene->Tree = std::move(reader.Tree());
    return scene;
}

std::shared_ptr<const AssetDefinition> Compiler::BuildAsset(const std::string& address,
                                                            ContentErrors& errors) {
    const std::shared_ptr<const ContentDocument> document = _state._library.Load(address, errors);
    if (!document) return nullptr;
    ObjectReader root = document->Read(errors);
    // A type registered with a document kind of its own is recognised by that kind and reads the
    // whole document itself. Other assets share the "asset" kind and name their type in a field.
    if (const TypeEntry* documentType = Registry().FindDocumentKind(DocumentKinds::Peek(*document)))
        return BuildDocumentAsset(address, root, *documentType, errors);
    if (!DocumentKinds::Expect(root, DocumentKinds::Asset)) {
        root.Abandon();
        return nullptr;
    }
    const ValueReader typeAt = root.Required("type");
    const std::optional<std::string> typeName = typeAt.String();
    const TypeEntry* type = typeName ? Registry().Find(*typeName) : nullptr;
    if (typeName && (!type || type->Kind != RegisteredKind::Asset))
        typeAt.Error(UnknownType(Registry(), *typeName, type, RegisteredKind::Asset));
    else if (type && !type->DocumentKind.empty())
        typeAt.Error(Quote(type->Name) + " assets are documents of their own kind: write {\"kind\": " +
                     Quote(type->DocumentKind) + ", ...} instead of an \"asset\" document");
    if (!type || type->Kind != RegisteredKind::Asset || !type->DocumentKind.empty()) {
        root.Abandon();
        return nullptr;
    }
    // Must come before the references are resolved: one of them may lead through a template back
    // to this asset, and AssetField then takes the type from the frame.
    SetTopAssetType(type);
    auto definition = std::make_shared<AssetDefinition>();
    definition->Address = address;
    definition->Type = type;
    std::vector<std::pair<int, std::vector<ValueReader>>> references;
    ReadTypeFields(root, *type, errors, definition->Fields,
                   [&](int field, std::vector<ValueReader> elements) {
                       references.emplace_back(field, std::move(elements));
                   });
    root.Finish();
    for (const auto& [index, elements] : references) {
        const FieldBinding& field = type->Fields[static_cast<std::size_t>(index)];
        CompiledField& out = definition->Fields[static_cast<std::size_t>(index)];
        for (const ValueReader& element : elements) {
            // An asset has no object tree, so an object path would have no place to start from.
            if (field.Role == FieldRole::AnyRef && element.Json()->is_object()) {
                element.Error("a configuration asset cannot refer to scene components");
                continue;
            }
            const std::optional<AssetAddress> target = element.Asset();
            if (!target) continue;
            const bool ok = field.Role == FieldRole::TemplateRef
                                ? TemplateField(target->Address, element, errors)
                                : AssetField(target->Address, field, element, errors);
            // Node and component stay at -1: the reference is an address and nothing else.
            if (ok) out.Refs.push_back({-1, -1, target->Address, {}});
        }
    }
    if (!errors.Empty() || Unwinding()) return nullptr;
    return definition;
}

std::shared_ptr<const AssetDefinition> Compiler::BuildDocumentAsset(const std::string& address,
                                                                    ObjectReader& root, const TypeEntry& type,
                                                                    ContentErrors& errors) {
    // Set before the document is read, so the frame already shows the type if reading leads back
    // to this asset.
    SetTopAssetType(&type);
    const std::size_t before = errors.Count();
    std::any data = type.ReadDocument(root, errors);
    root.Finish(); // the reader finishes it; this only makes sure
    // Either sign is enough to refuse the asset: no data, or data that came with new errors.
    // Counting from before leaves out entries that were already in the list.
    if (!data.has_value() || errors.Count() != before) return nullptr;
    auto definition = std::make_shared<AssetDefinition>();
    definition->Address = address;
    definition->Type = &type;
    // Such an asset carries its data in Document, and its Fields stay empty.
    definition->Document = std::move(data);
    return definition;
}

} // namespace Engine::Detail
