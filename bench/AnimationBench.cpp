// A scene of 200 objects, each with a move, a scale and a spin animation: heap allocations per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "FrameStep.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "framework/scene/SimpleRotateAnimation.h"
#include "framework/scene/SimpleScaleAnimation.h"

namespace {

using bench::kStep;
constexpr int kObjects = 200;

// Restarts finished move and scale runs the other way, so starts happen in steady play too.
struct PingPong : eng::Behaviour {
    fw::SimpleMoveAnimation* move = nullptr;
    fw::SimpleScaleAnimation* scale = nullptr;
    bool reverse = false;
    void Update() override {
        if (move->Animating || scale->Animating) return;
        reverse = !reverse;
        move->StartAnimation(reverse);
        scale->StartAnimation(reverse);
    }
};

void BM_AnimationScene(benchmark::State& state) {
    const bool restarting = state.range(0) != 0;
    eng::World world;
    eng::World::Scope current{world};
    for (int i = 0; i < kObjects; ++i) {
        eng::GameObject* o = eng::GameObject::Create("Animated");
        auto* move = o->AddComponent<fw::SimpleMoveAnimation>();
        move->DeltaPos = {1, 2, 0};
        move->AnimCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
        auto* scale = o->AddComponent<fw::SimpleScaleAnimation>();
        scale->DeltaScale = {0.5f, 0.5f, 0.5f};
        auto* spin = o->AddComponent<fw::SimpleRotateAnimation>();
        spin->RotateSpeeds = {0, 90, 45};
        // Restarting runs are short and staggered; steady ones outlast any benchmark run.
        move->AnimTime = scale->AnimTime = restarting ? 0.25f + 0.01f * float(i % 10) : 1e6f;
        move->StartAnimation(false);
        scale->StartAnimation(false);
        spin->StartAnimation(false);
        if (restarting) {
            auto* driver = o->AddComponent<PingPong>();
            driver->move = move;
            driver->scale = scale;
        }
    }
    for (int i = 0; i < 120; ++i) world.Step(kStep);

    const size_t before = bench::Allocations();
    for (auto _ : state) world.Step(kStep);
    state.counters["allocs_per_frame"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_AnimationScene)->ArgName("restarting")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
