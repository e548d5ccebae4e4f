#pragma once
// An object template after loading: the object tree a template document describes, flattened (nested
// template instances expanded, their overrides applied), with every component's fields read and every
// reference resolved to a node, a component index or a checked address. It is plain, read-only data,
// so it can be made on a worker thread and shared; Instantiate (Instantiate.h) builds objects from it.
// Scenes use the same tree, with several roots.
// Limitations: a template keeps only a weak link to the content database it came from; instantiating
// it after the database is gone logs an error and builds nothing.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/FieldBinding.h"

namespace Engine {

struct TypeEntry;

namespace Detail {
class ContentState;
}

// One component of a node: its registered type, its authored on/off switch and every field.
struct TemplateComponent {
    const TypeEntry* Type = nullptr;
    bool Enabled = true;
    std::vector<CompiledField> Fields; // one per field of the type, in the type's order
};

// One object of the tree, placed relative to its parent.
struct TemplateNode {
    std::string Name;
    std::string Tag = "Untagged";
    int Layer = 0;
    bool Active = true;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    int Parent = -1; // index of the parent node; -1 for a root
    std::vector<TemplateComponent> Components;
};

// Nodes depth first, every parent before its children, children in authored order.
struct ObjectTree {
    std::vector<TemplateNode> Nodes;
};

class ObjectTemplate {
public:
    ObjectTemplate(std::string address, ObjectTree tree, std::weak_ptr<Detail::ContentState> content)
        : _address(std::move(address)), _tree(std::move(tree)), _content(std::move(content)) {}

    // The address it was loaded from ("templates/enemy_simple").
    const std::string& GetAddress() const { return _address; }
    // The name of the root object.
    const std::string& GetName() const { return _tree.Nodes.front().Name; }
    // Number of objects one instance has.
    int GetObjectCount() const { return static_cast<int>(_tree.Nodes.size()); }
    // The flattened tree Instantiate builds from.
    const ObjectTree& GetTree() const { return _tree; }
    // The content database it belongs to, or nullptr when that is gone.
    std::shared_ptr<Detail::ContentState> GetContent() const { return _content.lock(); }

private:
    std::string _address;
    ObjectTree _tree;
    std::weak_ptr<Detail::ContentState> _content;
};

} // namespace Engine
