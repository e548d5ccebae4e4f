#pragma once
// Instantiate: builds a fresh object tree from an object template, every time anew. All objects and
// components are made first, then every field is stored (references point into this copy only), and
// only then do Awake / OnEnable run, by the scene layer's rules, as for a scene load.
//
//     SceneObject* arrow = Instantiate(*_arrowTemplate, muzzle.GetPosition(), muzzle.GetRotation());
//
// Placement: without a position the root keeps its authored local placement (relative to `parent`);
// with one, position and rotation are world-space and replace the root's authored ones.
// Limitations: main thread only. Instantiating a template whose content database is gone, or an
// empty TemplateRef, logs an error and returns nullptr.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/ObjectTemplate.h"
#include "platform/content/References.h"

namespace Engine {

class Scene;
class SceneManager;
class SceneObject;

// A copy of `source` under `parent` (in its scene), or a root of `manager`'s active scene.
SceneObject* Instantiate(SceneManager& manager, const ObjectTemplate& source, SceneObject* parent = nullptr);
// The same, with the root placed at a world position and rotation.
SceneObject* Instantiate(SceneManager& manager, const ObjectTemplate& source, glm::vec3 position,
                         glm::quat rotation, SceneObject* parent = nullptr);
// The same, using the parent's manager, or else the one given to the template's content database.
SceneObject* Instantiate(const ObjectTemplate& source, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent = nullptr);
SceneObject* Instantiate(const TemplateRef& source, glm::vec3 position, glm::quat rotation,
                         SceneObject* parent = nullptr);

namespace Detail {
class ContentState;
// Builds every node of `tree`: roots go under `parent`, or into `scene`, or into the active scene.
// `position` and `rotation` (both or neither) place the first root in world space. Returns the
// objects by node index.
std::vector<SceneObject*> BuildTree(const ObjectTree& tree, ContentState& content, SceneManager& manager,
                                    Scene* scene, SceneObject* parent, const glm::vec3* position = nullptr,
                                    const glm::quat* rotation = nullptr);
} // namespace Detail

} // namespace Engine
