#pragma once
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace eng {

struct TypeInfo;

/// The services of one world: for each service type, the one live component that answers for it.
/// App-level components (sound, dialogs, pools, device figures, ...) claim their type's slot when
/// they wake and release it when they go; their class-wide operations find them here, through the
/// current world, so that their state lives and dies with the component. Slots hold weak handles:
/// a destroyed service reads as absent even before it releases its slot.
class ServiceRegistry {
  public:
    /// Makes the component the live T unless another live component holds the slot; true when it
    /// holds the slot afterwards (also when it already did).
    template <class T>
    bool Claim(T* service) {
        return ClaimSlot(T::StaticType(), service);
    }
    /// Frees the slot of T if this component holds it.
    template <class T>
    void Release(const T* service) {
        ReleaseSlot(T::StaticType(), service);
    }
    /// The live T of this world, or null.
    template <class T>
    T* Find() const {
        return static_cast<T*>(FindSlot(T::StaticType()));
    }

    /// The live T of the current world; null, quietly, when there is none or no world is current.
    template <class T>
    static T* Live() {
        ServiceRegistry* r = CurrentOrNull();
        return r ? r->Find<T>() : nullptr;
    }
    /// As Live, for an operation that needs its service: without one it logs an error naming the
    /// operation and what is missing, and the caller answers its safe default.
    template <class T>
    static T* Need(std::string_view operation) {
        if (T* service = Live<T>()) return service;
        ReportMissing(T::StaticType(), operation);
        return nullptr;
    }

    /// The registry of the current world, or null when none is current.
    static ServiceRegistry* CurrentOrNull();

  private:
    struct Slot {
        const TypeInfo* type;
        Ref<Component> holder;
    };
    bool ClaimSlot(const TypeInfo& type, Component* service);
    void ReleaseSlot(const TypeInfo& type, const Component* service);
    Component* FindSlot(const TypeInfo& type) const;
    static void ReportMissing(const TypeInfo& type, std::string_view operation);

    // A handful of services per world: a short list searched in order beats a hash map.
    std::vector<Slot> slots;
};

}  // namespace eng
