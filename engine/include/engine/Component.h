#pragma once
#include <string>

#include "engine/Object.h"

namespace eng {

class GameObject;
class Transform;
struct TypeInfo;

/// Declares a component's reflection hooks; place it in the class body.
#define DALGONA_COMPONENT(Type, BaseType)             \
  public:                                             \
    using Base = BaseType;                            \
    static const ::eng::TypeInfo& StaticType();       \
    const ::eng::TypeInfo& GetType() const override { \
        return StaticType();                          \
    }

/// Something attached to a game object. Its scene-set fields are described once through reflection.
class Component : public Object {
  public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& name() const;

    virtual const TypeInfo& GetType() const;
    static const TypeInfo& StaticType();

    template <class T>
    T* GetComponent() const;

    /// This component is a Behaviour (the world's per-frame walk asks it of every component; a
    /// dynamic_cast that fails is the slowest answer).
    bool isBehaviour() const { return behaviourKind; }

  protected:
    Component() = default;
    explicit Component(bool behaviour) : behaviourKind(behaviour) {}
    /// Once the component is on its object: added to it, or built with it from data.
    virtual void OnAttached() {}

  private:
    friend class SceneBuilder;
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
    bool behaviourKind = false;
};

}  // namespace eng
