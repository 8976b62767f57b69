/*
 * Builds scene objects that each own one transform and a list of components. Create picks a world
 * and passes the new object to its Attach, and later changes to the active flag or the components
 * are reported to the owning world. An object counts as active only when it and its ancestors are
 * switched on and the root is in a world.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace eng {

GameObject::GameObject(std::string n, bool rect) : name(std::move(n)) {
    if (rect)
        trans = std::make_unique<RectTransform>();
    else
        trans = std::make_unique<Transform>();
    trans->owner = this;
}

GameObject::~GameObject() {
    // Children go first, then components, so this object's transform still exists while their
    // destructors run.
    children.clear();
    components.clear();
    trans.reset();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool rect) {
    // The parent's world wins over the current one, so a child joins its parent's world.
    World* world = parent && parent->gameObject() ? parent->gameObject()->world() : nullptr;
    if (!world && !World::HasCurrent())
        Log::Error("GameObject: created with no world current; make one current with World::Scope. (" + name +
                   ")");
    return (world ? *world : World::Current()).Attach(std::make_unique<GameObject>(name, rect), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parentObject) {
        if (!o->isActiveSelf) return false;
        if (!o->parentObject) return o->inWorld;
    }
    return false;
}

void GameObject::SetActive(bool value) {
    if (isActiveSelf == value) return;
    isActiveSelf = value;
    if (owningWorld) owningWorld->RefreshActivation(this);
}

RectTransform* GameObject::rectTransform() const {
    return dynamic_cast<RectTransform*>(trans.get());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    ENG_FAIL_IF(dynamic_cast<Transform*>(component.get()),
                "GameObject: a transform cannot be added as a component. (" + name + ")", nullptr);
    Component* raw = component.get();
    // The owner is set before OnAttached runs, so the hook can use it.
    raw->owner = this;
    components.push_back(std::move(component));
    raw->OnAttached();
    if (activeCache && owningWorld)
        if (auto* b = dynamic_cast<Behaviour*>(raw)) owningWorld->RefreshBehaviour(b);
    return raw;
}

std::string GameObject::Path() const {
    if (!parentObject) return name;
    return parentObject->Path() + "/" + name;
}

}  // namespace eng
