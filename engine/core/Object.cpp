/*
 * Gives each live object a slot in one global table and resolves handles through it. Nothing here
 * locks, so creating, destroying and resolving must not overlap between threads.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    // Starts at 1, so the 0 in a default handle matches no slot.
    uint32_t generation = 1;
};
struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: a default handle is empty
    std::vector<uint32_t> freeList;
    uint64_t nextInstanceId = 1;
};
HandleTable& Table() {
    // Never freed, so objects destroyed during static teardown still find it.
    static HandleTable* t = new HandleTable();
    return *t;
}
}  // namespace

Object::Object() {
    HandleTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    instanceId_ = t.nextInstanceId++;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    // Outdates existing handles before the slot is reused: {5, 1} stops resolving once slot 5 is
    // at generation 2.
    s.generation++;
    t.freeList.push_back(handle_.index);
}

Object* Object::Resolve(ObjectHandle h) {
    if (h.index == 0) return nullptr;
    HandleTable& t = Table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

}  // namespace engine
