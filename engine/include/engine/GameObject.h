#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace eng {

class World;

/// A node of the scene: name, active flag, layer, one transform, ordered components and children.
/// It owns its components and children.
class GameObject final : public Object {
  public:
    explicit GameObject(std::string name = "GameObject", bool rect = false);
    ~GameObject() override;

    /// Creates a root object in the current world (active, so its lifecycle runs as components arrive).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr, bool rect = false);

    std::string name;
    int layer = 0;
    /// Survives scene loads when set (on a root).
    bool dontDestroyOnLoad = false;

    bool activeSelf() const { return isActiveSelf; }
    /// Active itself, every ancestor active, and part of the world.
    bool activeInHierarchy() const;
    void SetActive(bool value);

    Transform* transform() const { return trans.get(); }
    RectTransform* rectTransform() const;
    GameObject* parent() const { return parentObject; }
    /// The world that holds the object; null while it is detached (being built or cloned).
    World* world() const { return owningWorld; }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    /// Makes room for this many children, so that parenting up to that many here does not allocate.
    void ReserveChildren(size_t count) { children.reserve(count); }

    /// Adds a component; on an object active in the hierarchy its Awake and OnEnable run at once.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_base_of_v<Transform, T>) {
            return dynamic_cast<T*>(trans.get());
        } else {
            for (auto& c : components)
                if (c->IsAlive())
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// This object and its descendants, depth-first in child order; only active ones unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!IsAlive() || (!includeInactive && !activeInHierarchy())) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!IsAlive() || (!includeInactive && !activeInHierarchy())) return;
        GetComponents(out);
        for (auto& child : children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parentObject)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Path of names from the root ("Root/Child").
    std::string Path() const;

  private:
    friend class Transform;
    friend class World;
    friend class SceneBuilder;
    bool isActiveSelf = true;
    bool activeCache = false;  // activeInHierarchy as the lifecycle last saw it
    bool inWorld = false;      // set on roots that belong to the world
    GameObject* parentObject = nullptr;
    World* owningWorld = nullptr;
    std::unique_ptr<Transform> trans;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
};

template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}

}  // namespace eng
