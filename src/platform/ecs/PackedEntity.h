#pragma once
// A stored reference to an entity: its id and the generation it had when packed.
// A live entity's generation is >= 1, so {0, 0} is the null entity.
namespace Ecs {

class World;

struct PackedEntity {
    int Id = 0;
    int Gen = 0;

    // Writes the entity id to `out` and returns true when the referenced entity is still alive.
    bool Unpack(const World& world, int& out) const;
    // True when the referenced entity is still alive (same slot, same generation).
    bool IsAlive(const World& world) const;
    bool IsNull() const { return Id == 0 && Gen == 0; }

    friend bool operator==(const PackedEntity&, const PackedEntity&) = default;
};

} // namespace Ecs
