#pragma once
// A loaded scene: a name, a build index and its root objects in order. Scenes are made, loaded and
// unloaded by the SceneManager; a scene owns nothing itself (the manager keeps the objects).
// Limitations: main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace Engine {

class SceneManager;
class SceneObject;

class Scene : public Object {
public:
    const std::string& GetName() const { return _name; }
    // Position in the build list, or -1 for scenes made at run time.
    int GetBuildIndex() const { return _buildIndex; }
    // False while the scene is being built (its objects get Awake only when it is complete).
    bool IsLoaded() const { return _loaded; }
    // True for the scene that keeps DontDestroyOnLoad objects.
    bool IsPersistent() const { return _persistent; }
    SceneManager& GetManager() const { return *_manager; }

    // Root objects, in the order they became roots.
    const std::vector<SceneObject*>& GetRootObjects() const { return _roots; }
    // The first root object named `name`, or nullptr.
    SceneObject* FindRoot(std::string_view name) const;
    // The object at a path from the roots ("UI/Canvas/Button"), or nullptr.
    SceneObject* Find(std::string_view path) const;
    // Makes a new root object in this scene.
    SceneObject& CreateObject(std::string name);

private:
    friend class SceneManager;
    friend class SceneObject;

    Scene(SceneManager& manager, std::string name, int buildIndex, bool persistent)
        : _manager(&manager), _name(std::move(name)), _buildIndex(buildIndex), _persistent(persistent) {}
    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);

    SceneManager* _manager;
    std::string _name;
    int _buildIndex;
    bool _persistent;
    bool _loaded = false;
    std::vector<SceneObject*> _roots;
};

} // namespace Engine
