/*
 * Checks which components hear that the application was paused or resumed, and what happens when a
 * listener changes the scene during the broadcast. Each test runs a frame and calls Take first, so
 * the start-up entries are gone and the log holds only what the broadcast caused.
 */
#include "engine/core/CoreTest.h"

using namespace eng;

namespace coretest {
namespace {

// A with children B (disabled) and C; D inactive; E destroyed before the pause.
constexpr const char* kPausedTree = R"({"objects": [
    {"name": "A", "components": [{"type": "LifecycleRecorder"}], "children": [
        {"name": "B", "components": [{"type": "LifecycleRecorder", "enabled": false}]},
        {"name": "C", "components": [{"type": "LifecycleRecorder"}]}]},
    {"name": "D", "active": false, "components": [{"type": "LifecycleRecorder"}]},
    {"name": "E", "components": [{"type": "LifecycleRecorder"}]}]})";

using ApplicationPauseTest = CoreTest;

TEST_F(ApplicationPauseTest, ChangesReachActiveEnabledBehavioursInSceneOrderOnce) {
    // B is disabled and D inactive, so neither may appear in the steps below; E is destroyed and
    // freed before the first of them.
    Load(kPausedTree);
    Destroy(World::Current().Find("E"));
    w.Frames(1);
    Take();
    EXPECT_FALSE(World::Current().ApplicationPaused());

    const struct {
        bool paused;
        Log heard;
    } steps[] = {
        {true, {"A.Paused", "C.Paused"}},
        {true, {}},  // no change, no call: a front end reports its state
                     // every loop
        {false, {"A.Resumed", "C.Resumed"}},
        {false, {}},
        {true, {"A.Paused", "C.Paused"}},
    };
    for (const auto& step : steps) {
        World::Current().SetApplicationPaused(step.paused);
        EXPECT_EQ(World::Current().ApplicationPaused(), step.paused);
        EXPECT_EQ(Take(), step.heard) << "paused " << step.paused;
    }
}

TEST_F(ApplicationPauseTest, ABehaviourDestroyedByAnEarlierListenerIsNotCalled) {
    LifecycleRecorder* first = Recorded("First");
    Recorded("Second");
    Recorded("Third");
    first->hook = [](LifecycleRecorder&, std::string_view step) {
        if (step == "Paused") Destroy(World::Current().Find("Second"));
    };
    w.Frames(1);
    Take();
    World::Current().SetApplicationPaused(true);
    // Second's OnDisable and OnDestroy run inside First's hook, so they are logged before Third is
    // reached. Second gets no Paused call although its memory lasts until the frame ends.
    EXPECT_EQ(Take(), (Log{"First.Paused", "Second.OnDisable", "Second.OnDestroy", "Third.Paused"}));
    w.Frames(1);  // the destroyed object is freed with the frame
    EXPECT_EQ(World::Current().Find("Second"), nullptr);
}

TEST_F(ApplicationPauseTest, ASceneUnloadedByAListenerIsFreedAfterTheBroadcast) {
    LifecycleRecorder* first = Recorded("First");
    Recorded("Second");
    first->hook = [](LifecycleRecorder&, std::string_view step) {
        if (step == "Paused") World::Current().UnloadScene();
    };
    w.Frames(1);
    Take();
    World::Current().SetApplicationPaused(true);
    // First is destroyed while its own Paused call is still running, so its memory must outlive
    // the broadcast. Second is torn down without hearing the pause.
    EXPECT_EQ(Take(), (Log{"First.Paused", "First.OnDisable", "First.OnDestroy", "Second.OnDisable",
                           "Second.OnDestroy"}));
    w.Frames(1);
    EXPECT_EQ(World::Current().LiveObjectCount(), 0u);
}

}  // namespace
}  // namespace coretest
