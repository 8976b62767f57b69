#pragma once
#include <cassert>
#include <cstdint>
#include <type_traits>

namespace eng {

/// Identity of a live engine object: a slot in the object table and the slot's generation.
struct ObjectId {
    uint32_t index = 0;  // 0 is never a valid slot
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    uint64_t Packed() const { return (uint64_t(generation) << 32) | index; }
    static ObjectId FromPacked(uint64_t v) { return {uint32_t(v), uint32_t(v >> 32)}; }
};

/// Base of game objects and components: owns a slot in the object table so weak handles can find it.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }
    /// False from the moment the object is destroyed (before its memory is freed).
    bool IsAlive() const { return alive; }

    /// The live object with this id, or null when it was destroyed or never existed.
    static Object* Find(ObjectId id);

    /// Engine use (destruction): from now on handles read empty.
    void MarkDead();

  private:
    ObjectId id;
    bool alive = true;
};

/// Weak handle to an object or component: reads as empty once its target is destroyed. `->` and `*`
/// are for a reference that must be set (debug builds assert it); TryGet() is for one that may not.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Find(id)); }
    /// The target, or null when it was never set or is gone: check before use.
    T* TryGet() const { return Get(); }
    T* operator->() const {
        T* target = Get();
        assert(target && "Ref: used while empty or after its target was destroyed");
        return target;
    }
    T& operator*() const {
        T* target = Get();
        assert(target && "Ref: used while empty or after its target was destroyed");
        return *target;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { id = {}; }
    ObjectId Id() const { return id; }

  private:
    ObjectId id;
};

}  // namespace eng
