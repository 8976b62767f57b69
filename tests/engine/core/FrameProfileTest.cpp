/*
 * Checks that a frame profile charges CPU time to the open phase and counts events, by burning
 * known amounts of thread time and reading the record EndFrame returns. Attach has to come first:
 * the static Count calls name no profile and reach one through the thread they run on. Lower
 * bounds are firm because a burn cannot stop early, while upper bounds leave room for overhead.
 */
#include <gtest/gtest.h>
#include <time.h>

#include <thread>

#include "engine/Behaviour.h"
#include "engine/FrameProfile.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace coretest {
namespace {

using eng::FrameEvent;
using eng::FramePhase;
using eng::FrameProfile;

double ProfiledThreadCpuMs() {
    // This clock advances just while the calling thread runs, so being preempted does not use up a
    // burn. 2 s and 500000 ns give 2000.5 ms.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

/// Keeps the thread busy until it has used `ms` of CPU time (however long the machine makes that).
void ProfiledBurnCpu(double ms) {
    const double end = ProfiledThreadCpuMs() + ms;
    // Volatile keeps the compiler from dropping the loop, which can overrun the end time by a
    // batch of 1000 steps.
    volatile unsigned sink = 0;
    while (ProfiledThreadCpuMs() < end)
        for (int i = 0; i < 1000; ++i) sink = sink + unsigned(i);
}

double ProfiledCpuIn(const eng::FrameRecord& r, FramePhase p) {
    return r.cpuMs[size_t(p)];
}

TEST(FrameProfile, EachPhaseGetsTheTimeSpentInItAndNestedPhasesReturnToTheOuterOne) {
    FrameProfile profile;
    profile.Attach();
    {
        const FrameProfile::Scope update(FramePhase::Update);
        ProfiledBurnCpu(4);
        {
            const FrameProfile::Scope physics(FramePhase::Physics);
            ProfiledBurnCpu(4);
        }
        ProfiledBurnCpu(4);  // back in Update
    }
    ProfiledBurnCpu(2);  // outside every phase
    const eng::FrameRecord r = profile.EndFrame();
    // Update is owed 4 + 4 ms around the nested scope. Physics staying under 8 shows that the last
    // burn went back to Update.
    EXPECT_GE(ProfiledCpuIn(r, FramePhase::Update), 8.0);
    EXPECT_GE(ProfiledCpuIn(r, FramePhase::Physics), 4.0);
    EXPECT_LT(ProfiledCpuIn(r, FramePhase::Physics), 8.0);
    EXPECT_GE(ProfiledCpuIn(r, FramePhase::Other), 2.0);
    EXPECT_LT(ProfiledCpuIn(r, FramePhase::Other), 4.0);
    EXPECT_EQ(ProfiledCpuIn(r, FramePhase::Submit), 0.0);
    // Wall time runs on while the thread waits; CPU time does not.
    EXPECT_GE(r.WallMs(), r.CpuMs() - 0.01);
    EXPECT_GE(r.processCpuMs, r.CpuMs() - 0.01);

    // The next frame starts empty.
    const eng::FrameRecord next = profile.EndFrame();
    EXPECT_LT(next.CpuMs(), 2.0);
}

TEST(FrameProfile, WorkIsCountedOnTheAttachedThreadOnly) {
    FrameProfile profile;
    profile.Attach();
    FrameProfile::Count(FrameEvent::TextShapes, 3);
    FrameProfile::CountUpload(1);     // rounded up to a kilobyte
    FrameProfile::CountUpload(2048);  // two more
    // The join makes sure the 100 is counted before the frame ends, so its absence comes from the
    // thread and not from timing.
    std::thread([] { FrameProfile::Count(FrameEvent::TextShapes, 100); }).join();
    eng::FrameRecord r = profile.EndFrame();
    EXPECT_EQ(r.events[size_t(FrameEvent::TextShapes)], 3);
    EXPECT_EQ(r.events[size_t(FrameEvent::UploadKb)], 3);

    profile.Detach();
    // A count made while detached is dropped, and attaching again does not bring it back.
    FrameProfile::Count(FrameEvent::TextShapes);
    profile.Attach();
    r = profile.EndFrame();
    EXPECT_EQ(r.events[size_t(FrameEvent::TextShapes)], 0);
}

/// Uses CPU time in its Update.
class ProfiledBusyBehaviour : public eng::Behaviour {
  public:
    void Update() override { ProfiledBurnCpu(3); }
};

TEST(FrameProfile, AWorldStepIsUpdateTimeAndItsLogLinesAndClonesAreCounted) {
    eng::World world;
    const eng::World::Scope current(world);
    eng::GameObject* busy = eng::GameObject::Create("busy");
    busy->AddComponent<ProfiledBusyBehaviour>();
    eng::GameObject* plain = eng::GameObject::Create("plain");
    // The objects are made before Attach, so the frame holds just the step, one clone and one log
    // line.
    FrameProfile profile;
    profile.Attach();
    world.Step(1.0 / 60.0);
    eng::Instantiate(plain, nullptr);
    eng::Log::Info("FrameProfile test: a line");
    const eng::FrameRecord r = profile.EndFrame();
    EXPECT_GE(ProfiledCpuIn(r, FramePhase::Update), 3.0);
    EXPECT_LT(ProfiledCpuIn(r, FramePhase::Other), 3.0);
    EXPECT_EQ(r.events[size_t(FrameEvent::Instantiations)], 1);
    EXPECT_EQ(r.events[size_t(FrameEvent::LogLines)], 1);
}

}  // namespace
}  // namespace coretest
