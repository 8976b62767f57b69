#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include "engine/SceneLoader.h"

namespace eng {

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindTrigger(const std::string& name) const {
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i] == name) return int(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& label,
                                                                 std::string& error) {
    auto fail = [&](const std::string& where, const std::string& why) {
        error = label + ": " + where + (where.empty() ? "" : ": ") + why;
        return nullptr;
    };
    if (!j.is_object()) return fail("", "an animator controller is a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "defaultState" && it.key() != "states" && it.key() != "transitions")
            return fail(it.key(), "unknown key");
    auto c = std::make_shared<AnimatorController>();
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return fail("states", "expected a non-empty array of states");
    const Json& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string where = "states[" + std::to_string(i) + "]";
        const Json& s = states[i];
        if (!s.is_object()) return fail(where, "expected an object");
        State st;
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            return fail(where + ".name", "expected a non-empty string");
        st.name = s["name"].get<std::string>();
        if (c->FindState(st.name) >= 0) return fail(where + ".name", "state '" + st.name + "' is listed twice");
        if (s.contains("clip") && !s["clip"].is_null()) {
            if (!s["clip"].is_string()) return fail(where + ".clip", "expected a clip path");
            std::string why;
            st.clip = Assets::Load<AnimationClip>(s["clip"].get<std::string>(), &why);
            if (!st.clip) return fail(where + ".clip", why);
            st.loop = st.clip->loop;
        }
        if (s.contains("speed")) {
            if (!s["speed"].is_number()) return fail(where + ".speed", "expected a number");
            st.speed = s["speed"].get<float>();
        }
        if (s.contains("loop")) {
            if (!s["loop"].is_boolean()) return fail(where + ".loop", "expected a boolean");
            st.loop = s["loop"].get<bool>();
        }
        c->states.push_back(std::move(st));
    }
    if (j.contains("defaultState")) {
        if (!j["defaultState"].is_string()) return fail("defaultState", "expected a state name");
        c->defaultState = c->FindState(j["defaultState"].get<std::string>());
        if (c->defaultState < 0)
            return fail("defaultState", "no state named '" + j["defaultState"].get<std::string>() + "'");
    }
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) return fail("transitions", "expected an array");
        const Json& ts = j["transitions"];
        for (size_t i = 0; i < ts.size(); ++i) {
            const std::string where = "transitions[" + std::to_string(i) + "]";
            const Json& t = ts[i];
            if (!t.is_object()) return fail(where, "expected an object");
            Transition tr;
            auto stateField = [&](const char* key, int& out) -> bool {
                if (!t[key].is_string()) return false;
                out = c->FindState(t[key].get<std::string>());
                return out >= 0;
            };
            if (t.contains("from") && !t["from"].is_null() && !stateField("from", tr.from))
                return fail(where + ".from", "expected the name of a state");
            if (!t.contains("to") || !stateField("to", tr.to)) return fail(where + ".to", "expected the name of a state");
            if (t.contains("trigger")) {
                if (!t["trigger"].is_string() || t["trigger"].get<std::string>().empty())
                    return fail(where + ".trigger", "expected a trigger name");
                const std::string name = t["trigger"].get<std::string>();
                tr.trigger = c->FindTrigger(name);
                if (tr.trigger < 0) {
                    tr.trigger = int(c->triggers.size());
                    c->triggers.push_back(name);
                }
            }
            if (t.contains("exitTime")) {
                if (!t["exitTime"].is_number() || t["exitTime"].get<float>() < 0)
                    return fail(where + ".exitTime", "expected a normalized time, at least 0");
                tr.exitTime = t["exitTime"].get<float>();
            }
            if (t.contains("duration")) {
                if (!t["duration"].is_number() || t["duration"].get<float>() < 0)
                    return fail(where + ".duration", "expected seconds, at least 0");
                tr.duration = t["duration"].get<float>();
            }
            if (tr.trigger < 0 && tr.exitTime < 0) return fail(where, "needs a trigger or an exitTime");
            if (tr.trigger < 0 && tr.from < 0)
                return fail(where, "an exit-time transition needs a \"from\" state");
            c->transitions.push_back(tr);
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::string& fullPath, std::string& error) {
    Json j;
    if (!SceneLoader::ReadJsonFile(fullPath, j, error)) return nullptr;
    return FromJson(j, fullPath, error);
}

}  // namespace eng
