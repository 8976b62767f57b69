#include "engine/Reflection.h"

#include <map>

#include "engine/Behaviour.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace eng {

const FieldInfo* TypeInfo::FindField(const std::string& fieldName, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == fieldName) {
                if (owner) *owner = t;
                return &f;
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
    static std::map<std::string, const TypeInfo*> types;
    return types;
}
}  // namespace

void TypeRegistry::Register(const TypeInfo& type) { Types()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [n, t] : Types()) all.push_back(t);
    return all;
}

glm::quat EulerToQuatForCodec(const glm::vec3& degrees) { return EulerToQuat(degrees); }

const TypeInfo& Component::StaticType() {
    static const TypeInfo info = MakeComponentType<Component>("Component");
    return info;
}
DALGONA_DEFINE_COMPONENT(Behaviour)
DALGONA_DEFINE_COMPONENT(Transform)
DALGONA_DEFINE_COMPONENT(RectTransform)

}  // namespace eng
