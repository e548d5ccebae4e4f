#pragma once
// The data that shapes a physics world: gravity, the names of the 32 object layers and the layer
// collision matrix (which layers' colliders touch each other). The content module fills it from the
// authored layer list; code and tests can set it directly.
// Every layer collides with every layer until told otherwise; layer 0 is named "Default".
// Bad data (a layer outside 0-31, an unknown name) is logged as an error and ignored, so a running game
// keeps the previous setting.
// Limitations: names are case-sensitive; two layers may share a name (NameToLayer finds the lowest).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace Engine {

class PhysicsSettings {
public:
    static constexpr int LayerCount = 32;
    // A mask with every layer set.
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    PhysicsSettings();

    // Acceleration of bodies that use gravity, meters per second squared.
    glm::vec3 GetGravity() const { return _gravity; }
    void SetGravity(glm::vec3 gravity);

    // Names a layer ("" clears the name).
    void SetLayerName(int layer, std::string name);
    // The layer's name, or "" when it has none (or is out of range).
    const std::string& LayerToName(int layer) const;
    // The lowest layer with this name, or -1.
    int NameToLayer(std::string_view name) const;
    // The mask of the named layers; unknown names are logged and left out.
    uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    // Whether colliders on layers a and b touch (symmetric).
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    // The mask of layers that layer `layer` collides with (0 for a layer out of range).
    uint32_t GetCollisionMask(int layer) const;

    // Changes every time a setting changes (worlds use it to notice edits).
    uint64_t GetRevision() const { return _revision; }

private:
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    std::array<std::string, LayerCount> _names;
    std::array<uint32_t, LayerCount> _matrix;
    uint64_t _revision = 0;
};

} // namespace Engine
