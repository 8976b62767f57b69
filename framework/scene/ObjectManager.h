#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace eng {
class GameObject;
class TemplateAsset;
}  // namespace eng

namespace fw {

/// The parked instances of one template name and the holder object they live under.
class InstanceSet final {
  public:
    /// A set parked under parent, holding instances (oldest first).
    InstanceSet(eng::Ref<eng::Transform> parent, std::vector<eng::Ref<eng::GameObject>> instances)
        : Parent(parent), Instaces(std::move(instances)) {}
    /// Holder under which parked instances of this template live.
    eng::Ref<eng::Transform> Parent;
    /// Parked (inactive) instances, oldest first.
    std::vector<eng::Ref<eng::GameObject>> Instaces;
    /// Instances made for this pool. The parked list and the holder keep room for all of them, so
    /// that parking them again never allocates.
    size_t Made = 0;
};

/// Scene-wide pool of reusable objects made from templates, keyed by object name. Objects handed out
/// carry their template's exact name, which is how Push finds their pool again.
class ObjectManager : public eng::Behaviour {
    DALGONA_COMPONENT(ObjectManager, eng::Behaviour)
  public:
    /// The single active pool, or null when none is alive.
    static ObjectManager* Instance();

    /// Makes the pool of the template's name with reserveNum parked copies; an existing pool stays as it is.
    static void NewTemplate(const eng::TemplateAsset& original, int reserveNum);
    /// The same for a live original object.
    static void NewTemplate(const eng::GameObject* original, int reserveNum);
    /// A parked instance (oldest first) or a new copy; always inactive. Makes a pool of 2 on first use.
    static eng::GameObject* Pull(const eng::TemplateAsset& original);
    /// The same for a live original object.
    static eng::GameObject* Pull(const eng::GameObject* original);
    /// Parks the instance in the pool of its current name (made on the spot), deactivated.
    static void Push(eng::GameObject* instance);
    /// Parks the instance after time seconds, timed by the pool itself so the caller need not live on.
    static void ReservePush(eng::GameObject* instance, float time, bool useRealTime);
    /// Parks every listed instance in order, then clears the list.
    static void PushList(std::vector<eng::GameObject*>& instanceList);

    /// Number of instances parked under a name (0 when it has no pool).
    static int ParkedCount(const std::string& name);
    /// Whether a pool exists for the name.
    static bool HasPool(const std::string& name);

    /// Claims the world's pool slot; a second pool deactivates its object.
    void Awake() override;
    /// Frees the slot; the pools go with the manager.
    void OnDestroy() override;

  private:
    struct Original;  // a template or a live object, whichever the caller gave
    /// The live pool, or null after logging which operation found none.
    static ObjectManager* Need(const char* operation);
    void AddPool(const Original& original, int reserveNum);
    eng::GameObject* Take(const Original& original);
    void Park(eng::GameObject* object);
    static eng::GameObject* MakeCopy(const Original& original, eng::Transform* parent);
    /// Grows the room of the set's parked list and holder to its Made count.
    static void MakeRoom(InstanceSet& set);
    /// Makes the slots and frames of count push routines ahead of play.
    void ReservePushRoutines(size_t count);

    eng::Routine PushRoutine(eng::Ref<eng::GameObject> instance, float time, bool useRealTime);

    std::unordered_map<std::string, InstanceSet> objectPool;
};

}  // namespace fw
