#include "framework/scene/ObjectManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Reflection.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneLoader.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(ObjectManager)

struct ObjectManager::Original {
    const eng::TemplateAsset* asset = nullptr;
    const eng::GameObject* object = nullptr;
    std::string Name() const { return asset ? asset->Name() : object->name; }
};

void ObjectManager::Awake() {
    if (!gameObject()->world()->Services().Claim(this)) gameObject()->SetActive(false);
}

void ObjectManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

ObjectManager* ObjectManager::Instance() {
    return eng::ServiceRegistry::Live<ObjectManager>();
}

ObjectManager* ObjectManager::Need(const char* operation) {
    return eng::ServiceRegistry::Need<ObjectManager>(operation);
}

eng::GameObject* ObjectManager::MakeCopy(const Original& original, eng::Transform* parent) {
    eng::GameObject* copy = original.asset ? eng::Instantiate(*original.asset, parent)
                                           : eng::Instantiate(original.object, parent);
    if (!copy) return nullptr;  // Instantiate has logged why
    // Push finds the pool by name, so the engine's clone suffix must not stick.
    copy->name = original.Name();
    copy->SetActive(false);
    return copy;
}

void ObjectManager::AddPool(const Original& original, int reserveNum) {
    const std::string name = original.Name();
    if (objectPool.contains(name)) return;
    eng::GameObject* holder = eng::GameObject::Create(name, transform());
    std::vector<eng::Ref<eng::GameObject>> list;
    list.reserve(size_t(std::max(reserveNum, 0)));
    holder->ReserveChildren(size_t(std::max(reserveNum, 0)));
    for (int i = 0; i < reserveNum; ++i)
        if (eng::GameObject* copy = MakeCopy(original, holder->transform())) list.emplace_back(copy);
    const size_t made = list.size();
    objectPool.emplace(name, InstanceSet(holder->transform(), std::move(list))).first->second.Made = made;
    ReservePushRoutines(made);
}

void ObjectManager::ReservePushRoutines(size_t count) {
    // Each taken instance comes back through a push routine of its own. Their slots and frames are
    // made now: frames made and dropped unstarted go to the frame pool, sized for exactly this routine.
    if (eng::World* w = gameObject()->world()) w->Routines().Reserve(count);
    std::vector<eng::Routine> frames;
    frames.reserve(count);
    for (size_t i = 0; i < count; ++i) frames.push_back(PushRoutine({}, 0, false));
}

void ObjectManager::MakeRoom(InstanceSet& set) {
    // Doubling, as the containers would themselves, keeps a pool that keeps growing linear.
    auto room = [&set](size_t capacity) { return std::max(set.Made, 2 * capacity); };
    if (set.Instaces.capacity() < set.Made) set.Instaces.reserve(room(set.Instaces.capacity()));
    if (eng::Transform* holder = set.Parent.Get()) {
        eng::GameObject* h = holder->gameObject();
        if (h->Children().capacity() < set.Made) h->ReserveChildren(room(h->Children().capacity()));
    }
}

void ObjectManager::NewTemplate(const eng::TemplateAsset& original, int reserveNum) {
    if (ObjectManager* m = Need("ObjectManager.NewTemplate"))
        m->AddPool(Original{&original, nullptr}, reserveNum);
}

void ObjectManager::NewTemplate(const eng::GameObject* original, int reserveNum) {
    if (!original || !original->IsAlive()) {
        eng::Log::Error("ObjectManager: NewTemplate needs a live original.");
        return;
    }
    if (ObjectManager* m = Need("ObjectManager.NewTemplate"))
        m->AddPool(Original{nullptr, original}, reserveNum);
}

eng::GameObject* ObjectManager::Take(const Original& original) {
    const std::string name = original.Name();
    auto it = objectPool.find(name);
    if (it == objectPool.end()) {
        AddPool(original, 2);
        it = objectPool.find(name);
    }
    InstanceSet& set = it->second;
    auto& list = set.Instaces;
    // A parked object destroyed by someone else reads empty: skip it rather than hand out nothing.
    while (!list.empty()) {
        eng::GameObject* parked = list.front().Get();
        list.erase(list.begin());
        if (parked) {
            parked->SetActive(false);
            return parked;
        }
    }
    eng::GameObject* copy = MakeCopy(original, nullptr);
    if (copy) {
        // Making a copy allocates anyway: make room now for it to be parked later.
        ++set.Made;
        MakeRoom(set);
    }
    return copy;
}

eng::GameObject* ObjectManager::Pull(const eng::TemplateAsset& original) {
    ObjectManager* m = Need("ObjectManager.Pull");
    return m ? m->Take(Original{&original, nullptr}) : nullptr;
}

eng::GameObject* ObjectManager::Pull(const eng::GameObject* original) {
    if (!original || !original->IsAlive()) {
        eng::Log::Error("ObjectManager: Pull needs a live original.");
        return nullptr;
    }
    ObjectManager* m = Need("ObjectManager.Pull");
    return m ? m->Take(Original{nullptr, original}) : nullptr;
}

void ObjectManager::Push(eng::GameObject* object) {
    ObjectManager* m = Need("ObjectManager.Push");
    if (!m) return;
    if (!object || !object->IsAlive()) {
        eng::Log::Warning("ObjectManager: Push of a missing object ignored.");
        return;
    }
    m->Park(object);
}

void ObjectManager::Park(eng::GameObject* object) {
    auto it = objectPool.find(object->name);
    if (it == objectPool.end()) {
        AddPool(Original{nullptr, object}, 0);
        it = objectPool.find(object->name);
    }
    InstanceSet& set = it->second;
    const eng::Ref<eng::GameObject> ref(object);
    // Parking an object twice would later hand it to two users at once.
    if (std::find(set.Instaces.begin(), set.Instaces.end(), ref) != set.Instaces.end()) {
        eng::Log::Warning("ObjectManager: object is already parked. (" + object->name + ")");
        return;
    }
    eng::Transform* holder = set.Parent.Get();
    if (!holder) {
        // Someone destroyed the holder; give the name a fresh one so the invariant holds again.
        holder = eng::GameObject::Create(object->name, transform())->transform();
        set.Parent = holder;
        MakeRoom(set);
    }
    set.Instaces.push_back(ref);
    object->transform()->SetParent(holder, true);
    object->SetActive(false);
}

void ObjectManager::ReservePush(eng::GameObject* object, float time, bool useRealTime) {
    ObjectManager* m = Need("ObjectManager.ReservePush");
    if (!m) return;
    if (!object || !object->IsAlive()) {
        eng::Log::Warning("ObjectManager: ReservePush of a missing object ignored.");
        return;
    }
    m->StartRoutine(m->PushRoutine(object, time, useRealTime));
}

eng::Routine ObjectManager::PushRoutine(eng::Ref<eng::GameObject> object, float time, bool useRealTime) {
    // A wait of its own rather than a cached one: pushes are timed per object with arbitrary delays.
    if (useRealTime) {
        const eng::WaitForSecondsRealtime wait(time);
        co_await wait;
    } else {
        const eng::WaitForSeconds wait(time);
        co_await wait;
    }
    if (eng::GameObject* live = object.Get())
        Push(live);
    else
        eng::Log::Warning("ObjectManager: an object reserved for return was destroyed first; skipped.");
}

void ObjectManager::PushList(std::vector<eng::GameObject*>& instanceList) {
    for (eng::GameObject* o : instanceList) Push(o);
    instanceList.clear();
}

int ObjectManager::ParkedCount(const std::string& name) {
    ObjectManager* m = Instance();
    if (!m) return 0;
    auto it = m->objectPool.find(name);
    return it == m->objectPool.end() ? 0 : int(it->second.Instaces.size());
}

bool ObjectManager::HasPool(const std::string& name) {
    ObjectManager* m = Instance();
    return m && m->objectPool.contains(name);
}

}  // namespace fw
