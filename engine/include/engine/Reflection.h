#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Object.h"

namespace eng {

class BuildContext;
class SaveContext;

/// A field value that does not fit its field; the scene builder adds the file and object path.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One editor-visible field of a component or record type.
struct FieldInfo {
    std::string name;
    bool isReference = false;
    std::function<void(void* object, const Json& value, BuildContext& ctx)> read;
    std::function<void(const void* object, Json& out, SaveContext& ctx)> write;
};

/// The fixed argument an authored call passes to a method.
struct MethodArgument {
    enum class Kind { None, Boolean, Number, String };
    Kind kind = Kind::None;
    bool boolean = false;
    double number = 0;
    std::string text;
};

/// A method that authored events may call: no argument, or one fixed argument given in the data.
struct MethodInfo {
    std::string name;
    MethodArgument::Kind argumentKind = MethodArgument::Kind::None;
    std::function<void(void* object, const MethodArgument& argument)> call;
};

/// Reflection of a component or record type: its name, base, factory and fields.
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract types and records
    void* (*fromComponent)(Component*) = nullptr;      // component pointer to this type's pointer
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    /// The method by name in this type or a base (nearest first); null when none. owner gets the
    /// type that registered it, whose fromComponent makes the pointer the method wants.
    const MethodInfo* FindMethod(const std::string& methodName, const TypeInfo** owner = nullptr) const;
    /// The field by name in this type or a base (nearest first); null when none.
    const FieldInfo* FindField(const std::string& fieldName, const TypeInfo** owner = nullptr) const;
    bool IsA(const TypeInfo& other) const;
};

/// Describes the fields of T for reflection: `static void Describe(Fields<T>& f)` next to the fields.
/// The default of a field is the value its member initializer gives it.
template <class T>
class Fields {
  public:
    explicit Fields(TypeInfo& info) : info(info) {}
    template <class M>
    Fields& Field(const char* name, M T::*member);
    /// A method authored events may call without an argument.
    Fields& Method(const char* name, void (T::*method)());
    /// A method authored events may call with one fixed bool, int, float or string argument.
    template <class A>
    Fields& Method(const char* name, void (T::*method)(A));

  private:
    TypeInfo& info;
};

template <class T>
concept Described = requires(Fields<T>& f) {
    T::Describe(f);
};

/// Component types known by name to the scene loader.
class TypeRegistry {
  public:
    static void Register(const TypeInfo& type);
    template <class T>
    static void Add() {
        Register(T::StaticType());
    }
    static const TypeInfo* Find(const std::string& name);
    static std::vector<const TypeInfo*> All();
};

/// Builds the TypeInfo of a component type T (used by DALGONA_DEFINE_COMPONENT).
template <class T>
TypeInfo MakeComponentType(const char* name) {
    TypeInfo info;
    info.name = name;
    if constexpr (!std::is_same_v<T, Component>) info.base = &T::Base::StaticType();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (Described<T>) {
        Fields<T> f(info);
        T::Describe(f);
    }
    return info;
}

/// Reflection of a plain record type R (a struct with `static void Describe(Fields<R>&)`).
template <class R>
const TypeInfo& RecordType() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = "record";
        Fields<R> f(i);
        R::Describe(f);
        return i;
    }();
    return info;
}

/// Defines T::StaticType in one source file.
#define DALGONA_DEFINE_COMPONENT(Type)                                             \
    const ::eng::TypeInfo& Type::StaticType() {                                    \
        static const ::eng::TypeInfo info = ::eng::MakeComponentType<Type>(#Type); \
        return info;                                                               \
    }

}  // namespace eng

#include "engine/FieldCodec.h"

namespace eng {

template <class T>
template <class M>
Fields<T>& Fields<T>::Field(const char* name, M T::*member) {
    FieldInfo fi;
    fi.name = name;
    fi.isReference = FieldCodec<M>::isReference;
    fi.read = [member](void* object, const Json& value, BuildContext& ctx) {
        FieldCodec<M>::Read(static_cast<T*>(object)->*member, value, ctx);
    };
    fi.write = [member](const void* object, Json& out, SaveContext& ctx) {
        FieldCodec<M>::Write(static_cast<const T*>(object)->*member, out, ctx);
    };
    info.fields.push_back(std::move(fi));
    return *this;
}

/// Reads a JSON object of a record's described fields into dst.
void ReadRecord(const TypeInfo& type, void* dst, const Json& j, BuildContext& ctx);
/// Writes a record's described fields as a JSON object.
void WriteRecord(const TypeInfo& type, const void* src, Json& out, SaveContext& ctx);

template <class T>
Fields<T>& Fields<T>::Method(const char* name, void (T::*method)()) {
    info.methods.push_back({name, MethodArgument::Kind::None, [method](void* object, const MethodArgument&) {
                                (static_cast<T*>(object)->*method)();
                            }});
    return *this;
}

template <class T>
template <class A>
Fields<T>& Fields<T>::Method(const char* name, void (T::*method)(A)) {
    using Value = std::decay_t<A>;
    static_assert(std::is_arithmetic_v<Value> || std::is_same_v<Value, std::string>,
                  "authored calls pass a bool, a number or a string");
    constexpr MethodArgument::Kind kind = std::is_same_v<Value, bool>   ? MethodArgument::Kind::Boolean
                                          : std::is_arithmetic_v<Value> ? MethodArgument::Kind::Number
                                                                        : MethodArgument::Kind::String;
    info.methods.push_back({name, kind, [method](void* object, const MethodArgument& a) {
                                if constexpr (std::is_same_v<Value, bool>)
                                    (static_cast<T*>(object)->*method)(a.boolean);
                                else if constexpr (std::is_arithmetic_v<Value>)
                                    (static_cast<T*>(object)->*method)(Value(a.number));
                                else
                                    (static_cast<T*>(object)->*method)(a.text);
                            }});
    return *this;
}

/// A plain record field: a JSON object of its described fields.
template <class R>
requires(Described<R> && !std::is_base_of_v<Component, R>) struct FieldCodec<R, void> {
    static constexpr bool isReference = false;
    static void Read(R& dst, const Json& j, BuildContext& ctx) { ReadRecord(RecordType<R>(), &dst, j, ctx); }
    static void Write(const R& r, Json& out, SaveContext& ctx) { WriteRecord(RecordType<R>(), &r, out, ctx); }
};

}  // namespace eng

#include "engine/GameObject.h"

namespace eng {

template <class T>
T* CastReferenceTarget(GameObject* object, Object* live) {
    if (live) return dynamic_cast<T*>(live);
    if (!object) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return object;
    else if constexpr (std::is_base_of_v<Transform, T>)
        return dynamic_cast<T*>(object->transform());
    else
        return object->template GetComponent<T>();
}

}  // namespace eng
