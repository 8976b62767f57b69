#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Reflection.h"
#include "engine/SceneLoader.h"
#include "engine/Transform.h"

namespace coretest {

/// A component with one field of each kind scenes and clones carry, to check they arrive intact.
class Probe : public eng::Behaviour {
    DALGONA_COMPONENT(Probe, eng::Behaviour)
  public:
    int count = 0;
    float speed = 1.5f;
    std::string text;
    eng::Vec3 offset{0.0f};
    eng::Vec4 tint{1.0f};
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::Transform> pivot;
    eng::Ref<Probe> peer;
    std::vector<eng::Ref<eng::Transform>> points;
    std::shared_ptr<eng::TemplateAsset> spawnTemplate;

    static void Describe(eng::Fields<Probe>& f) {
        f.Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("text", &Probe::text)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("target", &Probe::target)
            .Field("pivot", &Probe::pivot)
            .Field("peer", &Probe::peer)
            .Field("points", &Probe::points)
            .Field("spawnTemplate", &Probe::spawnTemplate)
            .Method("Bump", &Probe::Bump)
            .Method("AddCount", &Probe::AddCount)
            .Method("SetText", &Probe::SetText);
    }
    /// Methods authored events call.
    void Bump() { ++count; }
    void AddCount(int n) { count += n; }
    void SetText(const std::string& value) { text += value; }
    /// Counts destructor runs, to see when memory is freed.
    static int& Destructions();
    ~Probe() override { ++Destructions(); }
};

}  // namespace coretest
