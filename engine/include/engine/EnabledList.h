#pragma once
#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace eng {

/// The enabled components of one kind (cameras, lights, canvases), in the order they were enabled,
/// for code that must find them every frame without walking the scene. Handles, so one freed
/// without its OnDisable (a world torn down) reads empty instead of dangling.
template <class T>
class EnabledList {
public:
    static const std::vector<Ref<T>>& All() { return List(); }
    /// From the component's OnEnable: appended (once).
    static void Add(T* component) {
        Remove(component);
        List().push_back(component);
    }
    /// From the component's OnDisable; handles of freed components go as well.
    static void Remove(const T* component) {
        std::erase_if(List(), [component](const Ref<T>& r) { return !r || r.Get() == component; });
    }

private:
    static std::vector<Ref<T>>& List() {
        static std::vector<Ref<T>> list;
        return list;
    }
};

}  // namespace eng
