#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EnabledList.h"
#include "engine/FrameClock.h"
#include "engine/GameObject.h"
#include "engine/InputView.h"
#include "engine/RoutineScheduler.h"
#include "engine/ServiceRegistry.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

class TemplateAsset;
class Camera;
class Light;
class Canvas;

/// Something the frame loop runs besides components (physics, audio, UI events).
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    /// Before Start and Update: physics steps, input routing.
    virtual void PreUpdate() {}
    /// After LateUpdate: drawing lists, audio bookkeeping.
    virtual void PostLateUpdate() {}
};

/// A scene: its root objects, the frame loop, destruction, and the state its objects share (clock,
/// input, routines, enabled cameras, lights and canvases, services). Several may live at once; each object
/// belongs to one, and its callbacks and routines run with that world current. Static calls that
/// name no world (Time, Input, GameObject::Create, scene loading) go to the current world, which a
/// World::Scope sets. Destroying a world destroys every object it holds.
class World {
  public:
    /// Makes a world current while it lives. Scopes nest and must end in the reverse order they
    /// began. The world's own frames, lifecycle callbacks and teardown open one themselves.
    class Scope {
      public:
        explicit Scope(World& world);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        friend class World;
        World* world;
        Scope* outer;
    };

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the innermost scope. With none current this is a programming error: it logs
    /// and aborts (there is no world to hand out, and no stand-in one).
    static World& Current();
    static World* CurrentOrNull();
    static bool HasCurrent() { return CurrentOrNull() != nullptr; }
    /// The world an object put under this parent joins: the parent's, else the current one.
    static World& For(Transform* parent);

    /// Runs one frame with the given real-time step.
    void Step(double realStep);
    /// Runs frames of a fixed step.
    void Run(int frames, double step = 1.0 / 60.0);
    /// Runs fixed-step frames until at least the given real seconds have passed.
    void RunSeconds(double seconds, double step = 1.0 / 60.0);

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    /// Room for count more roots, for objects that will become roots in play (a burst's fragments).
    void ReserveRoots(size_t count) { roots.reserve(roots.size() + count); }
    /// Object by path from a root ("Root/Child"), live objects only, active or not.
    GameObject* Find(const std::string& path) const;

    /// Destroys every root not marked to survive loads.
    void UnloadScene();

    /// The front end's pause state: a change calls OnApplicationPause on every active and enabled
    /// behaviour whose Awake ran, in scene order; setting the state it already has calls nothing, so
    /// a front end may report it every loop. A world starts unpaused.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return applicationPaused; }

    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);
    /// Number of live game objects in the world (roots and descendants).
    size_t LiveObjectCount() const;

    /// What the world draws (see RenderRegistry).
    RenderRegistry& Renderables() { return renderables; }
    FrameClock& Clock() { return clock; }
    const FrameClock& Clock() const { return clock; }
    /// What back ends and tests feed; cleared of its edges after each frame.
    InputView& Input() { return input; }
    const InputView& Input() const { return input; }
    RoutineScheduler& Routines() { return routines; }
    /// The live service components of this world, one per service type (see ServiceRegistry).
    ServiceRegistry& Services() { return services; }

    /// The world's enabled cameras, lights and canvases, in enable order (see EnabledList).
    EnabledList<Camera>& Cameras() { return cameras; }
    const EnabledList<Camera>& Cameras() const { return cameras; }
    EnabledList<Light>& Lights() { return lights; }
    const EnabledList<Light>& Lights() const { return lights; }
    EnabledList<Canvas>& Canvases() { return canvases; }
    const EnabledList<Canvas>& Canvases() const { return canvases; }

    /// Takes ownership of a detached hierarchy and puts it in the world, running its lifecycle.
    GameObject* Attach(std::unique_ptr<GameObject> object, Transform* parent);
    /// Adds a root without running its lifecycle yet (a scene's roots all exist before any Awake).
    GameObject* AttachSilently(std::unique_ptr<GameObject> object);

    // Lifecycle plumbing used by GameObject, Transform and Behaviour.
    void RefreshActivation(GameObject* root);
    void RefreshBehaviour(Behaviour* b);
    void DestroyObject(GameObject* object);
    void DestroyComponent(Component* component);

  private:
    /// Marks a subtree as held by a world (null: detached).
    static void Adopt(GameObject* o, World* world);
    /// Appends the active and enabled behaviours of a subtree in scene order.
    static void CollectBehaviours(GameObject* o, std::vector<Behaviour*>& out);
    void NotifyDestroy(Behaviour* b);
    /// OnDisable if it was enabled, its routines stopped, then OnDestroy: a behaviour going away.
    void TearDown(Behaviour* b);
    void FreeDestroyed(std::vector<std::unique_ptr<GameObject>>& list);

    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<WorldSystem*> systems;
    std::vector<Behaviour*> frameBehaviours;
    // Apart from the frame's list: a pause may be set from inside a frame.
    std::vector<Behaviour*> pauseBehaviours;
    std::vector<Ref<GameObject>> activationScratch;
    RenderRegistry renderables;
    EnabledList<Camera> cameras;
    EnabledList<Light> lights;
    EnabledList<Canvas> canvases;
    bool pendingFree = false;
    bool applicationPaused = false;
    bool stepping = false;  // inside Step: nothing may be freed before the frame's end
    FrameClock clock;
    InputView input;
    RoutineScheduler routines{clock};
    ServiceRegistry services;
};

/// Destroys a game object with its children: handles read empty at once, OnDisable and OnDestroy
/// run now, memory is freed at the end of the frame. Safe from callbacks and traversals.
void Destroy(GameObject* object);
void Destroy(Component* component);

/// Clones a live hierarchy with every component's fields; references inside the clone point into
/// it, references outside stay. The clone is named like the original followed by "(Clone)".
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
/// Builds an instance of a template, named like the template followed by "(Clone)".
GameObject* Instantiate(const TemplateAsset& original, Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    GameObject* clone = Instantiate(component->gameObject(), parent);
    return clone ? clone->template GetComponent<T>() : nullptr;
}

}  // namespace eng
