#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace eng {

/// Multicast callback: subscribers run in subscription order; one bound to an object is skipped
/// once that object is destroyed. Invoking an empty action does nothing.
template <class... Args>
class Action {
  public:
    using Function = std::function<void(Args...)>;

    Action() = default;
    Action(Function f) { Add(std::move(f)); }  // NOLINT: a lambda reads as an action
    Action(std::nullptr_t) {}

    /// Subscribes and returns a token for Remove.
    int Add(Function f, const Object* owner = nullptr) {
        if (!f) return 0;
        Subscriber sub{std::move(f), owner ? owner->Id() : ObjectId{}, owner != nullptr, ++lastToken, false};
        // While invoking, the running subscriber lives in the vector: park new ones until the end.
        (invoking ? added : subscribers).push_back(std::move(sub));
        return lastToken;
    }
    Action& operator+=(Function f) {
        Add(std::move(f));
        return *this;
    }
    void Remove(int token) {
        for (auto* list : {&subscribers, &added})
            for (auto& s : *list)
                if (s.token == token) s.removed = true;
        Compact();
    }
    void Clear() {
        for (auto* list : {&subscribers, &added})
            for (auto& s : *list) s.removed = true;
        Compact();
    }
    bool Empty() const { return Count() == 0; }
    explicit operator bool() const { return !Empty(); }
    size_t Count() const {
        size_t n = 0;
        for (auto* list : {&subscribers, &added})
            for (auto& s : *list) n += s.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) const {
        auto* self = const_cast<Action*>(this);
        ++self->invoking;
        const size_t n = subscribers.size();
        for (size_t i = 0; i < n; ++i) {
            const Subscriber& s = subscribers[i];
            if (s.removed || (s.bound && !Object::Find(s.owner))) continue;
            s.function(args...);
        }
        --self->invoking;
        self->Compact();
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Subscriber {
        Function function;
        ObjectId owner;
        bool bound;
        int token;
        bool removed;
    };
    void Compact() {
        if (invoking) return;
        std::erase_if(subscribers, [](const Subscriber& s) { return s.removed; });
        for (auto& s : added)
            if (!s.removed) subscribers.push_back(std::move(s));
        added.clear();
    }
    std::vector<Subscriber> subscribers;
    std::vector<Subscriber> added;
    int lastToken = 0;
    int invoking = 0;
};

}  // namespace eng
