/*
 * Turns a flattened object tree into live scene objects. The Instantiate overloads settle which
 * manager to use and meet in InstantiateWith, which takes hold of the content state and calls
 * BuildTree. BuildTree makes two passes inside one activation batch: the first creates objects and
 * components, the second stores the compiled fields through TreeApplyContext, which maps node and
 * component indices to the pointers just made. Errors met while storing are gathered and logged
 * after the batch has closed.
 */
#include "platform/content/Instantiate.h"

#include "platform/content/ContentState.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Log.h"

namespace Engine {
namespace {

// Holds references to BuildTree's locals, so it must not outlive that call. Indices are used
// unchecked: each must name a node of the tree being built, or a component of that node.
class TreeApplyContext : public ApplyContext {
public:
    TreeApplyContext(const std::vector<SceneObject*>& objects,
                     const std::vector<std::vector<Component*>>& components, Detail::ContentState& content,
                     ContentErrors& errors)
        : _objects(objects), _components(components), _content(content), _errors(errors) {}

    SceneObject* GetNodeObject(int node) override { return _objects[static_cast<std::size_t>(node)]; }
    Component* GetNodeComponent(int node, int index) override {
        return _components[static_cast<std::size_t>(node)][static_cast<std::size_t>(index)];
    }
    std::shared_ptr<Asset> GetAsset(const std::string& address) override {
        return _content.GetAsset(address, _errors);
    }
    TemplateRef GetTemplate(const std::string& address) override {
        return TemplateRef(_content.LoadTemplate(address, _errors), address);
    }

private:
    const std::vector<SceneObject*>& _objects;
    const std::vector<std::vector<Component*>>& _components;
    Detail::ContentState& _content;
    ContentErrors& _errors;
};

SceneObject* InstantiateWith(SceneManager& manager, const ObjectTemplate& source, SceneObject* parent,
                             const glm::vec3* position, const glm::quat* rotation) {
    // The template has only a weak link, so this shared pointer keeps the content state alive
    // until BuildTree returns.
    const std::shared_ptr<Detail::ContentState> content = source.GetContent();
    if (!content) {
        Log::Error("Instantiate: the content database of template \"" + source.GetAddress() +
                   "\" is gone; nothing is built");
        return nullptr;
    }
    return Detail::BuildTree(source.GetTree(), *content, manager, nullptr, parent, position, rotation)
        .front();
}

} // namespace

namespace Detail {

std::vector<SceneObject*> BuildTree(const ObjectTree& tree, ContentState& content, SceneManager& manager,
                                    Scene* scene, SceneObject* parent, const glm::vec3* position,
                                    const glm::quat* rotation) {
    ContentErrors errors;
    std::vector<SceneObject*> objects(tree.Nodes.size(), nullptr);
    std::vector<std::vector<Component*>> components(tree.Nodes.size());
    {
        // Nothing wakes before the whole tree exists and every field is stored.
        ActivationBatch batch(manager);
        for (std::size_t i = 0; i < tree.Nodes.size(); ++i) {
            const TemplateNode& node = tree.Nodes[i];
            // Parents precede their children in Nodes, so the parent's slot is already filled.
            // With Body at index 0 and Head at index 1 (Parent 0), Head reads objects[0]. Roots
            // (Parent -1) fall back to `parent`, then `scene`, then the manager's default.
            SceneObject* under = node.Parent >= 0 ? objects[static_cast<std::size_t>(node.Parent)] : parent;
            SceneObject& object = under   ? manager.CreateObject(node.Name, under)
                                  : scene ? manager.CreateObject(node.Name, *scene)
                                          : manager.CreateObject(node.Name);
            object.SetTag(node.Tag);
            object.SetLayer(node.Layer);
            object.GetTransform().SetLocalPositionAndRotation(node.Position, node.Rotation);
            object.GetTransform().SetLocalScale(node.Scale);
            if (!node.Active) object.SetActive(false);
            for (const TemplateComponent& component : node.Components) {
                std::unique_ptr<Component> made = component.Type->MakeComponent();
                RAMPART_ASSERT(made != nullptr, "Instantiate: a component factory returned nothing");
                made->enabled = component.Enabled;
                // The object takes ownership; the raw pointer is kept in authored order, so
                // components[i][k] is the instance made from node i's component k. The second pass
                // relies on that match.
                components[i].push_back(&object.AddComponent(std::move(made)));
            }
            objects[i] = &object;
        }
        // Moves only the first root, after its authored placement was set, so these values win.
        // Its scale and any later roots stay as authored.
        if (position && rotation && !objects.empty())
            objects.front()->GetTransform().SetPositionAndRotation(*position, *rotation);
        // Fields wait for a second pass because a reference may point forward: if node 0 refers to
        // node 2, objects[2] would still be null while node 0 was being created.
        TreeApplyContext context(objects, components, content, errors);
        for (std::size_t i = 0; i < tree.Nodes.size(); ++i) {
            const std::vector<TemplateComponent>& authored = tree.Nodes[i].Components;
            for (std::size_t k = 0; k < authored.size(); ++k)
                for (const CompiledField& field : authored[k].Fields)
                    authored[k].Type->Fields[static_cast<std::size_t>(field.Field)].Apply(*components[i][k],
                                                                                          field, context);
        }
    }
    errors.Log();
    return objects;
}

} // namespace Detail

SceneObject* Instantiate(SceneManager& manager, const ObjectTemplate& source, SceneObject* parent) {
    return InstantiateWith(manager, source, parent, nullptr, nullptr);
}

SceneObject* Instantiate(SceneManager& manager, const ObjectTemplate& source, glm::vec3 position,
                         glm::quat rotation, SceneObject* parent) {
    // Both are by-value parameters, so their addresses stay valid for the whole call.
    return InstantiateWith(manager, source, parent, &position, &rotation);
}

SceneObject* Instantiate(const ObjectTemplate& source, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent) {
    // A parent's manager wins, and the content state is then not asked here; if it is gone,
    // InstantiateWith reports that instead.
    SceneManager* manager = parent ? &parent->GetManager() : nullptr;
    if (!manager) {
        const std::shared_ptr<Detail::ContentState> content = source.GetContent();
        manager = content ? content->GetSceneManager() : nullptr;
    }
    if (!manager) {
        Log::Error("Instantiate: template \"" + source.GetAddress() +
                   "\" has no parent and its content database has no scene manager; nothing is built");
        return nullptr;
    }
    return InstantiateWith(*manager, source, parent, &position, &rotation);
}

SceneObject* Instantiate(const TemplateRef& source, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent) {
    if (!source) {
        Log::Error("Instantiate: the template reference is empty; nothing is built");
        return nullptr;
    }
    return Instantiate(*source.Get(), position, rotation, parent);
}

} // namespace Engine
