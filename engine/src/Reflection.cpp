/*
 * Finds component types, fields and methods by name, and reads and writes records as JSON through
 * those field tables. Each TypeInfo points to its base, and lookups climb that chain from the most
 * derived type. The registry holds pointers rather than copies, so a registered TypeInfo must
 * outlive its use there.
 */
#include "engine/Reflection.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace eng {

const FieldInfo* TypeInfo::FindField(const std::string& fieldName, const TypeInfo** owner) const {
    // The most derived type comes first, so its field hides a base field of the same name. The
    // owner tells the caller whose fromComponent to use on the component pointer.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == fieldName) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == methodName) {
                if (owner) *owner = t;
                return &m;
            }
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

namespace {
std::map<std::string, const TypeInfo*>& Types() {
    // Created on first use, so static initialisers in other files can register types whatever
    // order they run in.
    static std::map<std::string, const TypeInfo*> types;
    return types;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& type) {
    // A second type of the same name replaces the first.
    Types()[type.name] = &type;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    // The map is ordered, so the list comes out sorted by name.
    std::vector<const TypeInfo*> all;
    for (auto& [n, t] : Types()) all.push_back(t);
    return all;
}

void ReadRecord(const TypeInfo& type, void* dst, const Json& j, BuildContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("expected an object, got " + codec::Kind(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Fields absent from the JSON keep the value dst already has; a key that matches no field
        // is an error.
        const FieldInfo* f = type.FindField(it.key());
        if (!f) throw std::runtime_error("unknown field '" + it.key() + "'");
        try {
            f->read(dst, it.value(), ctx);
        } catch (const std::exception& e) {
            // Each level puts its key in front, so nested records report a path such as "outer:
            // inner: message".
            throw std::runtime_error(it.key() + ": " + e.what());
        }
    }
}

void WriteRecord(const TypeInfo& type, const void* src, Json& out, SaveContext& ctx) {
    out = Json::object();
    for (auto& f : type.fields) f.write(src, out[f.name], ctx);
}

const TypeInfo& Component::StaticType() {
    static const TypeInfo info = MakeComponentType<Component>("Component");
    return info;
}
DALGONA_DEFINE_COMPONENT(Behaviour)
DALGONA_DEFINE_COMPONENT(Transform)
DALGONA_DEFINE_COMPONENT(RectTransform)

}  // namespace eng
