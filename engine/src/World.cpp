#include "engine/World.h"

#include <cassert>
#include <cstdlib>
#include <deque>

#include "engine/FrameProfile.h"
#include "engine/Log.h"

namespace eng {
namespace {
// The innermost World::Scope; each links to the one it is nested in.
World::Scope* topScope = nullptr;

// Lifecycle callbacks may activate or destroy other objects; each nesting level gets its own list
// so that none of them allocates once the levels have grown. A deque, because adding a deeper level
// must not move the lists that outer levels are still walking.
std::deque<std::vector<GameObject*>> scratchLevels;
int scratchDepth = 0;

struct Scratch {
    std::vector<GameObject*>& list;
    Scratch() : list(Acquire()) {}
    ~Scratch() { --scratchDepth; }
    static std::vector<GameObject*>& Acquire() {
        if (int(scratchLevels.size()) <= scratchDepth) scratchLevels.emplace_back();
        auto& l = scratchLevels[size_t(scratchDepth++)];
        l.clear();
        return l;
    }
};

void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (auto& c : o->Children()) CollectSubtree(c.get(), out);
}
}  // namespace

void World::Adopt(GameObject* o, World* world) {
    o->owningWorld = world;
    for (auto& c : o->children) Adopt(c.get(), world);
}

World::Scope::Scope(World& w) : world(&w), outer(topScope) {
    topScope = this;
}

World::Scope::~Scope() {
    if (topScope == this) {
        topScope = outer;
        return;
    }
    Log::Error("World::Scope: scopes must end in the reverse order they began");
    assert(!"World::Scope ended out of order");
    for (Scope** s = &topScope; *s; s = &(*s)->outer)
        if (*s == this) {
            *s = outer;
            break;
        }
}

World::World() = default;

World::~World() {
    {
        Scope self(*this);  // OnDisable and OnDestroy of the objects going see their own world
        for (auto& r : roots)
            if (r->IsAlive()) DestroyObject(r.get());
        roots.clear();
    }
    // A scope that still names this world names none from now on, so that Current() fails clearly
    // instead of handing out a freed world; no other world becomes current in its place.
    for (Scope* s = topScope; s; s = s->outer)
        if (s->world == this) s->world = nullptr;
}

World* World::CurrentOrNull() {
    return topScope ? topScope->world : nullptr;
}

World& World::Current() {
    if (World* w = CurrentOrNull()) return *w;
    Log::Error("World: no world is current; make one current with World::Scope");
    std::abort();
}

World& World::For(Transform* parent) {
    if (parent && parent->gameObject() && parent->gameObject()->world())
        return *parent->gameObject()->world();
    return Current();
}

GameObject* World::Attach(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* raw = object.get();
    // Under a parent the object joins the parent's world (none while the parent is detached).
    Adopt(raw, parent ? parent->gameObject()->owningWorld : this);
    if (parent) {
        GameObject* p = parent->gameObject();
        raw->parentObject = p;
        raw->inWorld = false;
        p->children.push_back(std::move(object));
    } else {
        raw->parentObject = nullptr;
        raw->inWorld = true;
        roots.push_back(std::move(object));
    }
    RefreshActivation(raw);
    return raw;
}

GameObject* World::AttachSilently(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    Adopt(raw, this);
    raw->parentObject = nullptr;
    raw->inWorld = true;
    roots.push_back(std::move(object));
    return raw;
}

void World::RefreshActivation(GameObject* root) {
    Scope self(*this);
    Scratch scratch;
    CollectSubtree(root, scratch.list);
    for (size_t i = 0; i < scratch.list.size(); ++i) {
        GameObject* o = scratch.list[i];
        if (!o->IsAlive()) continue;
        const bool now = o->activeInHierarchy();
        if (now == o->activeCache) continue;
        o->activeCache = now;
        for (size_t k = 0; k < o->components.size(); ++k) {
            auto* b = dynamic_cast<Behaviour*>(o->components[k].get());
            if (!b || !b->IsAlive()) continue;
            // A callback may have flipped the object again; the later components follow its state now.
            if (o->activeCache) {
                if (!b->awoken) {
                    b->awoken = true;
                    b->Awake();
                }
                if (b->IsAlive() && o->activeCache && b->isEnabled && !b->enableCalled) {
                    b->enableCalled = true;
                    b->OnEnable();
                }
            } else {
                if (b->enableCalled) {
                    b->enableCalled = false;
                    b->OnDisable();
                }
                routines.StopAll(b);
            }
            if (!o->IsAlive()) break;
        }
    }
}

void World::RefreshBehaviour(Behaviour* b) {
    GameObject* o = b->gameObject();
    if (!o || !o->activeCache || !b->IsAlive()) return;
    Scope self(*this);
    if (!b->awoken) {
        b->awoken = true;
        b->Awake();
    }
    const bool want = b->IsAlive() && b->isEnabled && o->activeCache;
    if (want && !b->enableCalled) {
        b->enableCalled = true;
        b->OnEnable();
    } else if (!want && b->enableCalled) {
        b->enableCalled = false;
        b->OnDisable();
    }
}

void World::NotifyDestroy(Behaviour* b) {
    // OnDestroy may destroy its own object or component again; it still runs once.
    if (!b->awoken || b->destroyCalled) return;
    b->destroyCalled = true;
    b->OnDestroy();
}

void World::DestroyObject(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    Scope self(*this);
    Scratch scratch;
    CollectSubtree(object, scratch.list);
    for (GameObject* o : scratch.list) {
        if (!o->IsAlive()) continue;
        for (size_t k = 0; k < o->components.size(); ++k) {
            Component* c = o->components[k].get();
            if (!c->IsAlive()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) TearDown(b);
        }
    }
    for (GameObject* o : scratch.list) {
        for (auto& c : o->components) c->MarkDead();
        o->trans->MarkDead();
        o->activeCache = false;
        o->MarkDead();
    }
    pendingFree = true;
}

void World::TearDown(Behaviour* b) {
    if (b->enableCalled) {
        b->enableCalled = false;
        b->OnDisable();
    }
    routines.StopAll(b);
    NotifyDestroy(b);
}

void World::DestroyComponent(Component* c) {
    if (!c || !c->IsAlive()) return;
    ENG_FAIL_IF(dynamic_cast<Transform*>(c),
                "Destroy: a transform goes only with its object. (" + c->name() + ")");
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Scope self(*this);
        TearDown(b);
    }
    c->MarkDead();
    pendingFree = true;
}

void World::FreeDestroyed(std::vector<std::unique_ptr<GameObject>>& list) {
    std::erase_if(list, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
    for (auto& o : list) {
        std::erase_if(o->components, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
        FreeDestroyed(o->children);
    }
}

void World::CollectBehaviours(GameObject* o, std::vector<Behaviour*>& out) {
    if (!o->IsAlive() || !o->activeCache) return;
    for (auto& c : o->components)
        if (c->isBehaviour())
            if (auto* b = static_cast<Behaviour*>(c.get()); b->IsAlive() && b->isEnabled) out.push_back(b);
    for (auto& child : o->children) CollectBehaviours(child.get(), out);
}

void World::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused) return;
    Scope self(*this);
    applicationPaused = paused;
    // Listed first: a listener may activate, disable or destroy others, which then are skipped or
    // missed as they would be by a frame.
    pauseBehaviours.clear();
    for (size_t i = 0; i < roots.size(); ++i) CollectBehaviours(roots[i].get(), pauseBehaviours);
    for (size_t i = 0; i < pauseBehaviours.size(); ++i) {
        Behaviour* b = pauseBehaviours[i];
        if (b->awoken && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
        // A listener that changed the state again has made its own broadcast.
        if (applicationPaused != paused) break;
    }
    pauseBehaviours.clear();
}

void World::Step(double realStep) {
    Scope self(*this);
    const FrameProfile::Scope phase(FramePhase::Update);
    stepping = true;
    clock.Advance(realStep);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->PreUpdate();

    frameBehaviours.clear();
    for (size_t i = 0; i < roots.size(); ++i) CollectBehaviours(roots[i].get(), frameBehaviours);

    for (size_t i = 0; i < frameBehaviours.size(); ++i) {
        Behaviour* b = frameBehaviours[i];
        if (!b->started && b->isActiveAndEnabled()) {
            b->started = true;
            b->Start();
        }
    }
    for (size_t i = 0; i < frameBehaviours.size(); ++i) {
        Behaviour* b = frameBehaviours[i];
        if (b->started && b->isActiveAndEnabled()) b->Update();
    }
    routines.ResumeReady();
    for (size_t i = 0; i < frameBehaviours.size(); ++i) {
        Behaviour* b = frameBehaviours[i];
        if (b->started && b->isActiveAndEnabled()) b->LateUpdate();
    }
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->PostLateUpdate();

    frameBehaviours.clear();
    if (pendingFree) {
        pendingFree = false;
        FreeDestroyed(roots);
    }
    input.EndFrame();
    stepping = false;
}

void World::Run(int frames, double step) {
    for (int i = 0; i < frames; ++i) Step(step);
}

void World::RunSeconds(double seconds, double step) {
    const double end = clock.unscaledTime + seconds - 1e-9;
    while (clock.unscaledTime < end) Step(step);
}

GameObject* World::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (auto& r : roots)
        if (r->IsAlive() && r->name == first) {
            if (slash == std::string::npos) return r.get();
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
    return nullptr;
}

void World::UnloadScene() {
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i]->IsAlive() && !roots[i]->dontDestroyOnLoad) DestroyObject(roots[i].get());
    // Inside a frame, a callback, a pause broadcast or a routine, the caller's stack and the frame's
    // (or the broadcast's) behaviour list may still point into the old scene: it goes at the end of
    // the frame like any destroyed object.
    if (stepping || scratchDepth > 0 || !pauseBehaviours.empty() || RoutineScheduler::Running()) return;
    FreeDestroyed(roots);
    pendingFree = false;
}

void World::AddSystem(WorldSystem* system) {
    systems.push_back(system);
}
void World::RemoveSystem(WorldSystem* system) {
    std::erase(systems, system);
}

namespace {
size_t CountLive(const std::vector<std::unique_ptr<GameObject>>& list) {
    size_t n = 0;
    for (auto& o : list)
        if (o->IsAlive()) n += 1 + CountLive(o->Children());
    return n;
}
}  // namespace

size_t World::LiveObjectCount() const {
    return CountLive(roots);
}

// An object goes through its own world; a detached one (never put in a world) through the current.
void Destroy(GameObject* object) {
    if (!object) return;
    (object->world() ? *object->world() : World::Current()).DestroyObject(object);
}

void Destroy(Component* component) {
    if (!component) return;
    GameObject* o = component->gameObject();
    (o && o->world() ? *o->world() : World::Current()).DestroyComponent(component);
}

}  // namespace eng
