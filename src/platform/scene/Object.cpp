#include "platform/scene/Object.h"

#include <vector>

#include "platform/services/Assert.h"

namespace Engine {
namespace {

struct Slot {
    uint32_t Gen = 0; // current generation; 0 never names a live object
    Object* Target = nullptr;
};

struct Table {
    std::vector<Slot> Slots;
    std::vector<uint32_t> Free; // reused newest first
    int Live = 0;
};

// Deliberately never destroyed: objects owned by static storage may outlive other statics.
Table& GetTable() {
    static Table* table = new Table();
    return *table;
}

} // namespace

Object::Object() {
    Table& table = GetTable();
    uint32_t id;
    if (!table.Free.empty()) {
        id = table.Free.back();
        table.Free.pop_back();
    } else {
        id = static_cast<uint32_t>(table.Slots.size());
        table.Slots.push_back({});
    }
    Slot& slot = table.Slots[id];
    slot.Gen = slot.Gen + 1 == 0 ? 1 : slot.Gen + 1;
    slot.Target = this;
    ++table.Live;
    _objectId = {id, slot.Gen};
}

Object::~Object() {
    Table& table = GetTable();
    Slot& slot = table.Slots[_objectId.Id];
    RAMPART_ASSERT(slot.Target == this, "Object: slot table out of step with the object being destroyed");
    slot.Target = nullptr; // old ids now find nothing; the next owner of the slot gets a new generation
    table.Free.push_back(_objectId.Id);
    --table.Live;
}

namespace Detail {

Object* LookUpObject(ObjectId id) {
    if (id.Gen == 0) return nullptr;
    const Table& table = GetTable();
    if (id.Id >= table.Slots.size()) return nullptr;
    const Slot& slot = table.Slots[id.Id];
    return slot.Gen == id.Gen ? slot.Target : nullptr;
}

int LiveObjectCount() {
    return GetTable().Live;
}

} // namespace Detail
} // namespace Engine
