/*
 * Reads, checks, writes and runs the method calls that authored data attaches to events. ReadList
 * turns a JSON array into calls and has Check compare each method and argument kind with the
 * reflection tables, so a mismatch is reported at load with the call's index. WriteList produces
 * the shape that ReadList accepts. Invoke looks the method up by name again and runs it on the
 * target object.
 */
#include "engine/SceneEvent.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"

namespace eng {
namespace {

// The one method of a game object itself that authored calls reach.
constexpr const char* objectMethod = "SetActive";

// The wording completes the sentence "<method> takes ..." that Check builds.
const char* KindName(MethodArgument::Kind kind) {
    switch (kind) {
        case MethodArgument::Kind::None:
            return "no argument";
        case MethodArgument::Kind::Boolean:
            return "a boolean argument";
        case MethodArgument::Kind::Number:
            return "a number argument";
        case MethodArgument::Kind::String:
            return "a string argument";
    }
    return "";
}

MethodArgument ReadArgument(const Json& j) {
    // A JSON null leaves the argument as default-constructed, the same as a call without an
    // "argument" key. Whole and fractional numbers both become a double.
    MethodArgument a;
    if (j.is_boolean()) {
        a.kind = MethodArgument::Kind::Boolean;
        a.boolean = j.get<bool>();
    } else if (j.is_number()) {
        a.kind = MethodArgument::Kind::Number;
        a.number = j.get<double>();
    } else if (j.is_string()) {
        a.kind = MethodArgument::Kind::String;
        a.text = j.get<std::string>();
    } else if (!j.is_null()) {
        throw std::runtime_error("argument: expected a boolean, a number or a string, got " +
                                 std::string(j.type_name()));
    }
    return a;
}

void WriteArgument(const MethodArgument& a, Json& out) {
    switch (a.kind) {
        case MethodArgument::Kind::None:
            break;
        case MethodArgument::Kind::Boolean:
            out = a.boolean;
            break;
        case MethodArgument::Kind::Number:
            out = a.number;
            break;
        case MethodArgument::Kind::String:
            out = a.text;
            break;
    }
}

void ReadCall(PersistentCall& call, const Json& j, BuildContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("expected a call object, got " + std::string(j.type_name()));
    // Unknown keys are refused first, since a misspelt "component" would otherwise read as a call
    // on the game object itself.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "argument")
            throw std::runtime_error("unknown field '" + it.key() + "'");
    if (!j.contains("target") || !j.contains("method"))
        throw std::runtime_error("a call needs a target and a method");
    if (!j["method"].is_string()) throw std::runtime_error("method: expected a string");
    if (j.contains("component") && !j["component"].is_string())
        throw std::runtime_error("component: expected a type name");
    call.method = j["method"].get<std::string>();
    call.component = j.value("component", std::string());
    call.argument = j.contains("argument") ? ReadArgument(j["argument"]) : MethodArgument{};
    const std::string problem = PersistentCall::Check(call.component, call.method, call.argument);
    if (!problem.empty()) throw std::runtime_error(problem);
    // The target comes last, so a call that fails the check has not yet handed its target to the
    // build context.
    FieldCodec<Ref<GameObject>>::Read(call.target, j["target"], ctx);
}

}  // namespace

std::string PersistentCall::Check(const std::string& component, const std::string& method,
                                  const MethodArgument& argument) {
    // Boolean is what SetActive takes; a named component replaces it with the kind its method
    // declares. An empty component name means the game object itself. The result is an empty
    // string when the call fits, else the reason.
    MethodArgument::Kind wanted = MethodArgument::Kind::Boolean;
    if (component.empty()) {
        if (method != objectMethod)
            return "a game object offers only " + std::string(objectMethod) + ", not '" + method + "'";
    } else {
        const TypeInfo* type = TypeRegistry::Find(component);
        if (!type) return "unknown component type '" + component + "'";
        const MethodInfo* m = type->FindMethod(method);
        if (!m) return component + " has no method '" + method + "' for events";
        wanted = m->argumentKind;
    }
    if (wanted != argument.kind) return method + " takes " + KindName(wanted);
    return {};
}

void PersistentCall::ReadList(std::vector<PersistentCall>& dst, const Json& j, BuildContext& ctx) {
    if (!j.is_array())
        throw std::runtime_error("expected an array of calls, got " + std::string(j.type_name()));
    // Clearing before resizing makes every element a fresh one, with nothing left from an earlier
    // list.
    dst.clear();
    dst.resize(j.size());  // sized once: deferred targets keep pointing at the elements
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            ReadCall(dst[i], j[i], ctx);
        } catch (const std::exception& e) {
            // The index counts from zero, so the third call reports as "[2]: ...".
            throw std::runtime_error("[" + std::to_string(i) + "]: " + e.what());
        }
    }
}

void PersistentCall::WriteList(const std::vector<PersistentCall>& calls, Json& out, SaveContext& ctx) {
    out = Json::array();
    for (const PersistentCall& c : calls) {
        Json o = Json::object();
        FieldCodec<Ref<GameObject>>::Write(c.target, o["target"], ctx);
        // Component and argument are left out when empty, and ReadCall fills in the same defaults
        // for missing keys.
        if (!c.component.empty()) o["component"] = c.component;
        o["method"] = c.method;
        if (c.argument.kind != MethodArgument::Kind::None) WriteArgument(c.argument, o["argument"]);
        out.push_back(std::move(o));
    }
}

void PersistentCall::Invoke() const {
    GameObject* object = target.Get();
    // An event may outlive its target; the call then does nothing.
    if (!object || !object->IsAlive()) return;
    if (component.empty()) {
        object->SetActive(argument.boolean);
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(component);
    // Receives the type whose table holds the method, which may be a base of the named component
    // type.
    const TypeInfo* owner = nullptr;
    const MethodInfo* m = type ? type->FindMethod(method, &owner) : nullptr;
    if (!m) return;
    // The call goes to the first live component of the named type or a type derived from it, and
    // later matches are not called.
    for (auto& c : object->Components())
        if (c->IsAlive() && c->GetType().IsA(*type)) {
            // The pointer is converted by the declaring type, because the method expects that
            // type's object. Returning right after the call also keeps the loop from going on over
            // a component list the method may have changed.
            m->call(owner->fromComponent(c.get()), argument);
            return;
        }
}

}  // namespace eng
