#pragma once
#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace eng {

/// The enabled components of one kind (cameras, lights, canvases) in one world, in the order they
/// were enabled, for code that must find them every frame without walking the scene. Handles, so
/// one freed without its OnDisable reads empty instead of dangling.
template <class T>
class EnabledList {
  public:
    const std::vector<Ref<T>>& All() const { return list; }
    /// From the component's OnEnable: appended (once).
    void Add(T* component) {
        Remove(component);
        list.push_back(component);
    }
    /// From the component's OnDisable; handles of freed components go as well.
    void Remove(const T* component) {
        std::erase_if(list, [component](const Ref<T>& r) { return !r || r.Get() == component; });
    }

  private:
    std::vector<Ref<T>> list;
};

}  // namespace eng
