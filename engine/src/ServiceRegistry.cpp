/*
 * Maps each type to at most one holder, matching TypeInfo by address rather than by name.
 * ClaimSlot fills a slot, FindSlot reads it, and ReleaseSlot empties it but keeps the entry for a
 * later claim. The registry in use is reached through the current World.
 */
#include "engine/ServiceRegistry.h"

#include <string>

#include "engine/Log.h"
#include "engine/Reflection.h"
#include "engine/World.h"

namespace eng {

bool ServiceRegistry::ClaimSlot(const TypeInfo& type, Component* service) {
    for (Slot& slot : slots) {
        if (slot.type != &type) continue;
        // A repeated claim by the same holder succeeds; a different one is refused until Get()
        // returns null.
        if (Component* holder = slot.holder.Get(); holder && holder != service) return false;
        slot.holder = service;
        return true;
    }
    slots.push_back({&type, Ref<Component>(service)});
    return true;
}

// Checking the holder as well keeps a component whose claim was refused from clearing the winner's
// slot.
void ServiceRegistry::ReleaseSlot(const TypeInfo& type, const Component* service) {
    for (Slot& slot : slots)
        if (slot.type == &type && slot.holder.Get() == service) slot.holder.Reset();
}

Component* ServiceRegistry::FindSlot(const TypeInfo& type) const {
    for (const Slot& slot : slots)
        if (slot.type == &type) return slot.holder.Get();
    return nullptr;
}

ServiceRegistry* ServiceRegistry::CurrentOrNull() {
    World* world = World::CurrentOrNull();
    return world ? &world->Services() : nullptr;
}

void ServiceRegistry::ReportMissing(const TypeInfo& type, std::string_view operation) {
    std::string line(operation);
    line += World::HasCurrent() ? ": no live " + type.name + " in the current world"
                                : ": no world is current, so there is no " + type.name;
    Log::Error(line);
}

}  // namespace eng
