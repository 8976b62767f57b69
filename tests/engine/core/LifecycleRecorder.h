#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace coretest {

/// Writes "Label.Step" for every lifecycle call into one shared log, and can run a hook per call.
class LifecycleRecorder : public eng::Behaviour {
    DALGONA_COMPONENT(LifecycleRecorder, eng::Behaviour)
  public:
    /// Name used in the log; the object's name when empty.
    std::string label;
    /// Runs after each recorded step with the step's name ("Awake", "Update", ...).
    std::function<void(LifecycleRecorder&, std::string_view step)> hook;

    static void Describe(eng::Fields<LifecycleRecorder>& f) { f.Field("label", &LifecycleRecorder::label); }
    /// Runs for every recorder without a hook of its own (for objects made from data).
    static std::function<void(LifecycleRecorder&, std::string_view step)>& AnyStep();
    /// The log every recorder writes to.
    static std::vector<std::string>& Log();
    /// Appends "Label.what" to the shared log.
    void Record(std::string_view what);

    void Awake() override { Step("Awake"); }
    void OnEnable() override { Step("OnEnable"); }
    void Start() override { Step("Start"); }
    void Update() override { Step("Update"); }
    void LateUpdate() override { Step("LateUpdate"); }
    void OnDisable() override { Step("OnDisable"); }
    void OnDestroy() override { Step("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Step(paused ? "Paused" : "Resumed"); }

  private:
    void Step(std::string_view step);
};

}  // namespace coretest
