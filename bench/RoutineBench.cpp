// Routine costs in steady play: heap allocations per routine started and finished, and the time of
// one resume next to a plain virtual call measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "FrameStep.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "framework/scene/TimeExtensions.h"

namespace {

using bench::kStep;

struct RoutineHost : eng::Behaviour {};

eng::Routine WaitOneFrame() {
    co_await eng::NextFrame{};
}

eng::Routine WaitSharedHalfSecond() {
    co_await fw::TimeExtensions::WaitForSeconds(0.5f);
}

eng::Routine LoopEveryFrame(uint64_t* resumes) {
    for (;;) {
        ++*resumes;
        co_await eng::NextFrame{};
    }
}

// One routine started per frame; once the first ones finish, every frame starts one and finishes one.
template <eng::Routine (*Make)()>
void BM_RoutineStartFinish(benchmark::State& state) {
    eng::World world;
    eng::World::Scope current{world};
    auto* host = eng::GameObject::Create("Host")->AddComponent<RoutineHost>();
    for (int i = 0; i < 120; ++i) {  // past the longest wait: pools and caches reach their size
        host->StartRoutine(Make());
        world.Step(kStep);
    }
    const size_t before = bench::Allocations();
    for (auto _ : state) {
        host->StartRoutine(Make());
        world.Step(kStep);
    }
    state.counters["allocs_per_routine"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK_TEMPLATE(BM_RoutineStartFinish, WaitOneFrame)->Name("RoutineStartFinish/OneFrameWait");
BENCHMARK_TEMPLATE(BM_RoutineStartFinish, WaitSharedHalfSecond)
    ->Name("RoutineStartFinish/SharedHalfSecondWait");

struct Callee {
    virtual ~Callee() = default;
    virtual void Tick(uint64_t& n) = 0;
};
struct CalleeA : Callee {
    void Tick(uint64_t& n) override { ++n; }
};
struct CalleeB : Callee {
    void Tick(uint64_t& n) override { n += 2; }
};

// Resumes of 10,000 routines waiting one frame each; the reference is the same number of virtual calls
// through a mixed array, so neither the branch predictor nor the compiler can fold them away.
void BM_RoutineResume(benchmark::State& state) {
    constexpr int kRoutines = 10000;
    eng::World world;
    eng::World::Scope current{world};
    auto* host = eng::GameObject::Create("Host")->AddComponent<RoutineHost>();
    uint64_t resumes = 0;
    for (int i = 0; i < kRoutines; ++i) host->StartRoutine(LoopEveryFrame(&resumes));
    world.Step(kStep);

    std::vector<std::unique_ptr<Callee>> callees;
    for (int i = 0; i < kRoutines; ++i) {
        if (i % 3 == 0)
            callees.push_back(std::make_unique<CalleeB>());
        else
            callees.push_back(std::make_unique<CalleeA>());
    }

    // The same call on one object over and over: the floor of a virtual call, with its target in cache.
    Callee* hot = callees[1].get();

    using Clock = std::chrono::steady_clock;
    Clock::duration resumeTime{}, callTime{}, hotTime{};
    uint64_t calls = 0, sum = 0;
    const uint64_t resumesBefore = resumes;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        world.Step(kStep);
        const auto t1 = Clock::now();
        for (auto& c : callees) c->Tick(sum);
        const auto t2 = Clock::now();
        for (int i = 0; i < kRoutines; ++i) {
            benchmark::DoNotOptimize(hot);
            hot->Tick(sum);
        }
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(sum);
        resumeTime += t1 - t0;
        callTime += t2 - t1;
        hotTime += t3 - t2;
        calls += kRoutines;
    }
    const double nsResume = double(std::chrono::duration_cast<std::chrono::nanoseconds>(resumeTime).count()) /
                            double(resumes - resumesBefore);
    const double nsCall =
        double(std::chrono::duration_cast<std::chrono::nanoseconds>(callTime).count()) / double(calls);
    const double nsHot =
        double(std::chrono::duration_cast<std::chrono::nanoseconds>(hotTime).count()) / double(calls);
    state.counters["ns_per_resume"] = nsResume;
    state.counters["ns_per_virtual_call"] = nsCall;
    state.counters["ns_per_hot_virtual_call"] = nsHot;
    state.counters["resume_over_call"] = nsResume / nsCall;
    state.counters["resume_over_hot_call"] = nsResume / nsHot;
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

}  // namespace
