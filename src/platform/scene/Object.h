#pragma once
// The base of everything a handle can point at: scene objects, components, transforms and scenes.
// Each live object owns one slot of a process-wide table; a slot's generation changes when its object
// goes away, so a stored id tells reliably whether its target still exists.
// Limitations: main thread only; the table never shrinks (freed slots are reused, newest first).
#include <cstdint>

namespace Engine {

// A stored reference to an object: its slot and the generation the slot had when it was taken.
// A live object's generation is >= 1, so {0, 0} is the null id.
struct ObjectId {
    uint32_t Id = 0;
    uint32_t Gen = 0;

    bool IsNull() const { return Gen == 0; }
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The id handles use to reach this object while it lives.
    ObjectId GetObjectId() const { return _objectId; }

protected:
    Object();
    virtual ~Object();

private:
    ObjectId _objectId;
};

namespace Detail {
// The object behind an id, or nullptr when the id is null or its object is gone.
Object* LookUpObject(ObjectId id);
// Number of live objects in the process (tests use it to find leaks).
int LiveObjectCount();
} // namespace Detail

} // namespace Engine
