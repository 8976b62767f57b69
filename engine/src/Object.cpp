/*
 * Gives each object an id made of a slot index and a generation, so a stale id resolves to null
 * and not to a later object in the same slot. Freed slots form a list through nextFree, which 0
 * can end because slot 0 is never handed out.
 */
#include "engine/Object.h"

#include <vector>

namespace eng {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};
// Slot 0 is a sentinel so that a default ObjectId never resolves.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
uint32_t freeHead = 0;
}  // namespace

Object::Object() {
    auto& slots = Slots();
    uint32_t index;
    if (freeHead != 0) {
        index = freeHead;
        freeHead = slots[index].nextFree;
    } else {
        index = uint32_t(slots.size());
        slots.push_back({});
    }
    slots[index].object = this;
    id = {index, slots[index].generation};
}

Object::~Object() {
    auto& slots = Slots();
    Slot& s = slots[id.index];
    s.object = nullptr;
    // Id {5, 1} stops resolving here; the next object in slot 5 gets {5, 2}.
    ++s.generation;
    s.nextFree = freeHead;
    freeHead = id.index;
}

void Object::MarkDead() {
    alive = false;
}

Object* Object::Find(ObjectId id) {
    if (id.index == 0) return nullptr;
    auto& slots = Slots();
    if (id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    if (s.generation != id.generation || !s.object || !s.object->alive) return nullptr;
    return s.object;
}

}  // namespace eng
