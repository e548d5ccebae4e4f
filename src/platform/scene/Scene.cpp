/*
 * Looks up objects by name or path and keeps the ordered list of root pointers, while creation is
 * passed on to the manager.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace Engine {

SceneObject* Scene::FindRoot(std::string_view name) const {
    for (SceneObject* root : _roots) {
        if (root->GetName() == name) return root;
    }
    return nullptr;
}

// For "UI/Canvas" the root "UI" searches its children for "Canvas". Only the first root of that
// name is tried, and "UI/" gives nullptr.
SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    SceneObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    const std::string_view rest = path.substr(slash + 1);
    return rest.empty() ? nullptr : root->Find(rest);
}

SceneObject& Scene::CreateObject(std::string name) {
    return _manager->CreateObject(std::move(name), *this);
}

void Scene::AddRoot(SceneObject& object) {
    _roots.push_back(&object);
}

void Scene::RemoveRoot(SceneObject& object) {
    const auto it = std::find(_roots.begin(), _roots.end(), &object);
    if (it != _roots.end()) _roots.erase(it);
}

} // namespace Engine
