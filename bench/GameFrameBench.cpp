// The game scene during pricking, headless: microseconds and heap allocations per frame, next to the
// cost of the prick check alone on the same outline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "AllocCounter.h"
#include "FrameStep.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "game/flow/MainScene.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"
#include "game/flow/TitleScreen.h"
#include "game/pricking/Focus.h"
#include "game/stage/World.h"

namespace {

using bench::kStep;

/// A world with the game scene brought to the pricking state, the pointer held on the outline.
struct PrickingScene {
    eng::World world;
    eng::World::Scope current{world};
    game::MainScene* scene = nullptr;
    game::Focus* focus = nullptr;
    bool ready = false;

    PrickingScene() {
        eng::Screen::SetSize(1080, 1920);
        std::string error;
        if (!eng::SceneLoader::LoadScene("scenes/Game.json", error)) {
            eng::Log::Error("bench: " + error);
            return;
        }
        scene = game::MainScene::Find();
        if (!scene) return;
        world.Run(3, kStep);
        focus = scene->world()->focus.Get();
        bool pricking = false;
        focus->PrickStartAction += [&pricking] { pricking = true; };
        scene->mainUI()->titleScreen->StartAction.Invoke();
        for (int i = 0; i < 600 && !scene->mainUI()->playScreen->gameObject()->activeInHierarchy(); ++i)
            world.Step(kStep);
        scene->mainUI()->playScreen->SelectShapeAction.Invoke(0);
        for (int i = 0; i < 600 && !pricking; ++i) world.Step(kStep);
        if (!pricking || focus->PathPoints().empty()) return;
        eng::Input::InjectPointerDown(PixelOf(0.0f));
        for (int i = 0; i < 60; ++i) world.Step(kStep);  // the needle glides onto the finger
        ready = true;
    }

    /// Screen pixel of a point part way along the first outline segment.
    glm::vec2 PixelOf(float t) const {
        const auto& p = focus->PathPoints();
        const glm::vec3 w = glm::mix(p[0]->position(), p[1]->position(), t);
        const glm::vec3 s = eng::Camera::main()->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
};

void BM_PrickingFrame(benchmark::State& state) {
    PrickingScene s;
    if (!s.ready) {
        state.SkipWithError("the game scene did not reach pricking");
        return;
    }
    int frame = 0;
    // Warm-up: the first cells of the segment get their marks and effects; steady play follows.
    for (int i = 0; i < 120; ++i, ++frame) {
        eng::Input::InjectPointerMove(s.PixelOf(0.1f + 0.3f * float(i % 20) / 20.0f));
        s.world.Step(kStep);
    }
    const size_t before = bench::Allocations();
    {
        bench::AllocationTrace trace("BM_PrickingFrame steady frames");
        for (auto _ : state) {
            eng::Input::InjectPointerMove(s.PixelOf(0.1f + 0.3f * float(frame % 20) / 20.0f));
            s.world.Step(kStep);
            if (++frame % 3000 == 0) {  // keep the countdown from ending the round
                state.PauseTiming();
                s.scene->mainUI()->playScreen->StartTimer();
                state.ResumeTiming();
            }
        }
    }
    const size_t allocations = bench::Allocations() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_PrickingFrame)->Unit(benchmark::kMicrosecond);

void BM_CheckPrickOnGameOutline(benchmark::State& state) {
    PrickingScene s;
    if (!s.ready) {
        state.SkipWithError("the game scene did not reach pricking");
        return;
    }
    const auto& p = s.focus->PathPoints();
    const glm::vec3 onCoveredCell = glm::mix(p[0]->position(), p[1]->position(), 0.2f);
    s.focus->CheckPrick(onCoveredCell);
    // The middle of the shape: every segment is tested and none hits.
    glm::vec3 centre(0);
    for (auto& q : p) centre += q->position();
    centre /= float(p.size());
    const glm::vec3 point = state.range(0) != 0 ? centre : onCoveredCell;
    for (auto _ : state) benchmark::DoNotOptimize(s.focus->CheckPrick(point));
    state.counters["outline_points"] = double(p.size());
}
BENCHMARK(BM_CheckPrickOnGameOutline)->ArgName("offOutline")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// The floor for the check off the outline: a plain loop over the same segments, each kept as its
// start, direction and 1/length^2 seen from above, testing the squared distance of the clamped
// projection. No rule of the game beyond "near a segment"; the prick check is judged against it.
void BM_CheckPrickFloor(benchmark::State& state) {
    PrickingScene s;
    if (!s.ready) {
        state.SkipWithError("the game scene did not reach pricking");
        return;
    }
    struct Segment {
        glm::vec2 a, d;
        float invLengthSq;
    };
    const auto& p = s.focus->PathPoints();
    std::vector<Segment> segments;
    glm::vec2 centre(0);
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec3 a = p[i]->position(), b = p[(i + 1) % p.size()]->position();
        const glm::vec2 d(b.x - a.x, b.z - a.z);
        segments.push_back({{a.x, a.z}, d, 1.0f / glm::dot(d, d)});
        centre += glm::vec2(a.x, a.z);
    }
    centre /= float(p.size());
    const float radiusSq = s.focus->checkLineRadius * s.focus->checkLineRadius;
    for (auto _ : state) {
        benchmark::DoNotOptimize(centre);
        int hit = -1;
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment& g = segments[i];
            const glm::vec2 r = centre - g.a;
            const float t = std::clamp(glm::dot(r, g.d) * g.invLengthSq, 0.0f, 1.0f);
            const glm::vec2 off = r - g.d * t;
            if (glm::dot(off, off) < radiusSq) {
                hit = int(i);
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
    state.counters["outline_points"] = double(p.size());
}
BENCHMARK(BM_CheckPrickFloor)->Unit(benchmark::kNanosecond);

}  // namespace
