/*
 * Sends lifecycle calls through Step, which writes to the log all recorders share and then runs at
 * most one hook.
 */
#include "engine/core/LifecycleRecorder.h"

namespace coretest {

DALGONA_DEFINE_COMPONENT(LifecycleRecorder)

std::vector<std::string>& LifecycleRecorder::Log() {
    static std::vector<std::string> log;
    return log;
}

std::function<void(LifecycleRecorder&, std::string_view)>& LifecycleRecorder::AnyStep() {
    static std::function<void(LifecycleRecorder&, std::string_view)> hook;
    return hook;
}

void LifecycleRecorder::Record(std::string_view what) {
    Log().push_back((label.empty() ? name() : label) + "." + std::string(what));
}

void LifecycleRecorder::Step(std::string_view step) {
    // Recording comes first, so whatever the hook sets off is logged after this step.
    Record(step);
    // A recorder's own hook replaces the shared one for that recorder.
    if (hook)
        hook(*this, step);
    else if (AnyStep())
        AnyStep()(*this, step);
}

}  // namespace coretest
