#pragma once
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Reflection.h"

namespace eng {

/// One call an authored event makes when raised: a registered method of a component on the target
/// object (or the object's own SetActive), with the fixed argument the data gives.
struct PersistentCall {
    Ref<GameObject> target;
    /// Component type name; empty for the game object itself.
    std::string component;
    std::string method;
    MethodArgument argument;

    /// Makes the call; a target that is gone or lacks the component is skipped.
    void Invoke() const;
    /// Why the component, method and argument do not make a call (empty when they do).
    static std::string Check(const std::string& component, const std::string& method,
                             const MethodArgument& argument);
    /// Reads the calls of an event field: [{"target": "Path", "component": "Type", "method": "Name",
    /// "argument": value}]; "component" and "argument" may be left out.
    static void ReadList(std::vector<PersistentCall>& dst, const Json& j, BuildContext& ctx);
    static void WriteList(const std::vector<PersistentCall>& calls, Json& out, SaveContext& ctx);
};

/// An event whose listeners come from two places: calls authored in the scene data, which run
/// first, and subscribers added in code, as on an Action. Copies of the object (Instantiate) take the
/// authored calls only.
template <class... Args>
class SceneEvent : public Action<Args...> {
  public:
    using Action<Args...>::Action;

    std::vector<PersistentCall> persistentCalls;

    /// Every listener: authored calls and live subscribers.
    size_t Count() const { return persistentCalls.size() + Action<Args...>::Count(); }
    bool Empty() const { return Count() == 0; }
    explicit operator bool() const { return !Empty(); }

    /// Runs the authored calls (their arguments are fixed), then the subscribers with args.
    void Invoke(Args... args) const {
        for (const PersistentCall& call : persistentCalls) call.Invoke();
        Action<Args...>::Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
};

template <class... Args>
struct FieldCodec<SceneEvent<Args...>> {
    static constexpr bool isReference = true;
    static void Read(SceneEvent<Args...>& dst, const Json& j, BuildContext& ctx) {
        PersistentCall::ReadList(dst.persistentCalls, j, ctx);
    }
    static void Write(const SceneEvent<Args...>& e, Json& out, SaveContext& ctx) {
        PersistentCall::WriteList(e.persistentCalls, out, ctx);
    }
};

}  // namespace eng
