/*
 * Turns a JSON description into a checked controller whose transitions refer to states and
 * triggers by index. FromJson walks a table of keys in which each entry reads one value into its
 * target; lists go through ReadList, which runs every element through a table of its own before
 * adding it. Names are resolved while reading, so states must be in the controller before the
 * default state or a transition can name one. The first error stops the read and travels up as
 * text that tells its place, and the half-built controller is dropped.
 */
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

namespace {

using State = AnimatorController::State;
using Transition = AnimatorController::Transition;

/// How one key of an object is read into its target: the reader returns an error text, empty when
/// the value fits. A required key that is absent is read as null, so its reader gives the error.
template <class Target>
struct KeyReader {
    const char* key;
    bool required;
    std::string (*read)(const Json& value, Target& target, AnimatorController& c);
};

/// Reads the keys of an object in table order (later keys may rely on earlier ones: a state's loop
/// overrides its clip's); a key the table does not know is an error, as a misspelt key would
/// otherwise be ignored without a word. Returns the error with its place ("states[0].speed: ..."):
/// an error from an element of a key's list already starts with the element's place.
template <class Target, size_t N>
std::string ReadKeys(const Json& object, const KeyReader<Target> (&table)[N], Target& target,
                     AnimatorController& c, const std::string& where) {
    // The outermost object has no place of its own: with where empty the key stands alone as
    // "states", while under "states[0]" it becomes "states[0].speed".
    const auto place = [&](const std::string& key) { return where.empty() ? key : where + "." + key; };
    // Unknown keys are looked for before any value is read, so a misspelt key is reported even
    // when another value is bad too.
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const auto& r : table) known = known || it.key() == r.key;
        if (!known) return place(it.key()) + ": unknown key";
    }
    // A named constant rather than a temporary, so both arms of the conditional below are const
    // lvalues and the value is passed by reference, not copied.
    static const Json null;
    for (const auto& r : table) {
        if (!r.required && !object.contains(r.key)) continue;
        const std::string why = r.read(object.contains(r.key) ? object[r.key] : null, target, c);
        // An error from inside a list, such as "states[0].speed: expected a number", already
        // begins with "states[" and passes unchanged; "expected a non-empty array of states" gets
        // "states: " in front.
        if (!why.empty()) return why.starts_with(place(r.key) + "[") ? why : place(r.key) + ": " + why;
    }
    return {};
}

/// The index of the state a value names, -1 when it names none.
int StateNamed(const Json& v, const AnimatorController& c) {
    return v.is_string() ? c.FindState(v.get<std::string>()) : -1;
}

const KeyReader<State> kStateKeys[] = {
    {"name", true,
     [](const Json& v, State& st, AnimatorController& c) -> std::string {
         if (!v.is_string() || v.get<std::string>().empty()) return "expected a non-empty string";
         st.name = v.get<std::string>();
         // The state being read joins c.states only after all its keys are read, so a match here
         // is an earlier state and not itself.
         if (c.FindState(st.name) >= 0) return "state '" + st.name + "' is listed twice";
         return {};
     }},
    {"clip", false,
     [](const Json& v, State& st, AnimatorController&) -> std::string {
         if (v.is_null()) return {};
         if (!v.is_string()) return "expected a clip path";
         std::string why;
         st.clip = Assets::Load<AnimationClip>(v.get<std::string>(), &why);
         if (!st.clip) return why;
         st.loop = st.clip->loop;
         return {};
     }},
    {"speed", false,
     [](const Json& v, State& st, AnimatorController&) -> std::string {
         if (!v.is_number()) return "expected a number";
         st.speed = v.get<float>();
         return {};
     }},
    {"loop", false,
     [](const Json& v, State& st, AnimatorController&) -> std::string {
         if (!v.is_boolean()) return "expected a boolean";
         st.loop = v.get<bool>();
         return {};
     }},
};

const KeyReader<Transition> kTransitionKeys[] = {
    {"from", false,
     [](const Json& v, Transition& t, AnimatorController& c) -> std::string {
         if (v.is_null()) return {};  // from any state
         t.from = StateNamed(v, c);
         return t.from < 0 ? "expected the name of a state" : "";
     }},
    {"to", true,
     [](const Json& v, Transition& t, AnimatorController& c) -> std::string {
         t.to = StateNamed(v, c);
         return t.to < 0 ? "expected the name of a state" : "";
     }},
    {"trigger", false,
     [](const Json& v, Transition& t, AnimatorController& c) -> std::string {
         if (!v.is_string() || v.get<std::string>().empty()) return "expected a trigger name";
         const std::string name = v.get<std::string>();
         t.trigger = c.FindTrigger(name);
         // The JSON has no list of triggers: the first mention appends the name and later ones
         // share its index. Transitions on "jump", "land" and "jump" get 0, 1 and 0.
         if (t.trigger < 0) {
             t.trigger = int(c.triggers.size());
             c.triggers.push_back(name);
         }
         return {};
     }},
    {"exitTime", false,
     [](const Json& v, Transition& t, AnimatorController&) -> std::string {
         // Negative values are refused because a negative exitTime stands for no exit time in the
         // check made when the transition is added.
         if (!v.is_number() || v.get<float>() < 0) return "expected a normalized time, at least 0";
         t.exitTime = v.get<float>();
         return {};
     }},
    {"duration", false,
     [](const Json& v, Transition& t, AnimatorController&) -> std::string {
         if (!v.is_number() || v.get<float>() < 0) return "expected seconds, at least 0";
         t.duration = v.get<float>();
         return {};
     }},
};

/// Reads each element of an array of objects through a key table and hands it to add, which may
/// refuse it with an error of its own.
template <class Target, size_t N>
std::string ReadList(const Json& list, const char* name, const KeyReader<Target> (&table)[N],
                     AnimatorController& c, std::string (*add)(Target&&, AnimatorController&)) {
    // Elements are read and added one at a time, so a later one can be checked against those
    // before it, as the duplicate-name check does.
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        if (!list[i].is_object()) return where + ": expected an object";
        // A fresh item per element, so optional keys left out keep the type's initial values
        // rather than those of the element before.
        Target item;
        if (std::string why = ReadKeys(list[i], table, item, c, where); !why.empty()) return why;
        if (std::string why = add(std::move(item), c); !why.empty()) return where + ": " + why;
    }
    return {};
}

using Top = AnimatorController;
// Target and controller are the same object at this level, so the readers leave the Top parameter
// unnamed and write through c. The table puts states first whatever their position in the JSON.
const KeyReader<Top> kControllerKeys[] = {
    {"states", true,
     [](const Json& v, Top&, AnimatorController& c) -> std::string {
         if (!v.is_array() || v.empty()) return "expected a non-empty array of states";
         // Naming the element type lets the captureless lambda convert to ReadList's function
         // pointer; with deduction it would not match.
         return ReadList<State>(v, "states", kStateKeys, c,
                                [](State&& st, AnimatorController& c) -> std::string {
                                    c.states.push_back(std::move(st));
                                    return {};
                                });
     }},
    {"defaultState", false,
     [](const Json& v, Top&, AnimatorController& c) -> std::string {
         if (!v.is_string()) return "expected a state name";
         c.defaultState = c.FindState(v.get<std::string>());
         return c.defaultState < 0 ? "no state named '" + v.get<std::string>() + "'" : "";
     }},
    {"transitions", false,
     [](const Json& v, Top&, AnimatorController& c) -> std::string {
         if (!v.is_array()) return "expected an array";
         return ReadList<Transition>(v, "transitions", kTransitionKeys, c,
                                     [](Transition&& t, AnimatorController& c) -> std::string {
                                         if (t.trigger < 0 && t.exitTime < 0)
                                             return "needs a trigger or an exitTime";
                                         // With a trigger, from may be left out to mean any state;
                                         // an exit time alone has to say which state is being
                                         // left.
                                         if (t.trigger < 0 && t.from < 0)
                                             return "an exit-time transition needs a \"from\" state";
                                         c.transitions.push_back(t);
                                         return {};
                                     });
     }},
};

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& label,
                                                                 std::string& error) {
    // ReadKeys asks the iterator for keys, which only a JSON object has, so other values are
    // turned away first.
    if (!j.is_object()) {
        error = label + ": an animator controller is a JSON object";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    const std::string why = ReadKeys(j, kControllerKeys, *c, *c, "");
    if (!why.empty()) {
        error = label + ": " + why;
        return nullptr;
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::string& fullPath,
                                                                  std::string& error) {
    Json j;
    if (!SceneLoader::ReadJsonFile(fullPath, j, error)) return nullptr;
    return FromJson(j, fullPath, error);
}

}  // namespace eng
