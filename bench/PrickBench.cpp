// Cost of the prick rule alone: one Focus::CheckPrick on a candy outline of 100 points, the size of
// the generated shapes, with the pointer over a covered cell (the search stops at that segment) and
// off the outline (every segment is tried). Reported per call, with heap allocations per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "AllocCounter.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "game/pricking/Focus.h"

namespace {

constexpr int kPoints = 100;
constexpr float kRadius = 0.29f;  // the generated circle's radius
constexpr float kPathY = 0.05f;

/// A world with a pool, and a Focus whose candy shows a circle of kPoints outline points.
struct PrickStage {
    eng::World world;
    eng::World::Scope current{world};
    game::Focus* focus = nullptr;

    PrickStage() {
        eng::Json points = eng::Json::array();
        for (int i = 0; i < kPoints; ++i) {
            const float a = 6.2831853f * float(i) / float(kPoints);
            points.push_back(
                {{"name", "P" + std::to_string(i)},
                 {"transform", {{"position", {kRadius * std::sin(a), kPathY, kRadius * std::cos(a)}}}}});
        }
        eng::Json model = {
            {"name", "CandyCircle"},
            {"children", eng::Json::array({{{"name", "ShapePiece"}},
                                           {{"name", "LeftPiece"}},
                                           {{"name", "RightPiece"}},
                                           {{"name", "Path"},
                                            {"components", eng::Json::array({{{"type", "DalgonaPath"}}})},
                                            {"children", points}}})}};
        eng::Assets::Put("bench/CandyCircle.json",
                         eng::TemplateAsset::FromData(model, "bench/CandyCircle.json"));
        eng::Assets::Put("bench/PrickMark.json", eng::TemplateAsset::FromData({{"name", "PrickMark"}}));
        eng::Assets::Put("bench/PrickEffect.json", eng::TemplateAsset::FromData({{"name", "PrickEffect"}}));
        eng::Json scene = {
            {"objects",
             eng::Json::array(
                 {{{"name", "Pool"}, {"components", eng::Json::array({{{"type", "ObjectManager"}}})}},
                  {{"name", "Focus"},
                   {"transform", {{"position", {0, 0.5, 0}}}},
                   {"components", eng::Json::array({{{"type", "Focus"},
                                                     {"dalgona", "Focus/Candy"},
                                                     {"prickPointTemplate", "bench/PrickMark.json"},
                                                     {"prickEffectTemplate", "bench/PrickEffect.json"}}})},
                   {"children",
                    eng::Json::array(
                        {{{"name", "Candy"},
                          {"components",
                           eng::Json::array({{{"type", "Dalgona"},
                                              {"modelTemplates",
                                               eng::Json::array({"bench/CandyCircle.json"})}}})}}})}}})}};
        std::string error;
        if (!eng::SceneLoader::AddObjects(scene, "prick bench", error)) return;
        focus = world.Find("Focus")->GetComponent<game::Focus>();
        focus->SelectShape(0);
        world.Step(1.0 / 60.0);
    }

    /// A world point on segment i at fraction f from its start.
    eng::Vec3 OnSegment(int i, float f) const {
        const auto& p = focus->PathPoints();
        const eng::Vec3 a = p[size_t(i)]->position(), b = p[size_t((i + 1) % kPoints)]->position();
        return a + (b - a) * f;
    }
};

void Measure(benchmark::State& state, PrickStage& stage, const eng::Vec3& point, bool expectHit) {
    if (!stage.focus || int(stage.focus->PathPoints().size()) != kPoints) {
        state.SkipWithError("the candy outline did not load");
        return;
    }
    if (stage.focus->CheckPrick(point) != expectHit) {
        state.SkipWithError("the pointer is not where the case needs it");
        return;
    }
    const size_t before = bench::Allocations();
    for (auto _ : state) {
        bool hit = stage.focus->CheckPrick(point);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(double(bench::Allocations() - before) / double(state.iterations()));
    state.counters["segments"] = kPoints;
}

// The first call covers the cell (mark and pooled effect); every measured call finds it covered.
void BM_CheckPrickCoveredCell(benchmark::State& state) {
    PrickStage stage;
    if (!stage.focus) {
        state.SkipWithError("the stage did not load");
        return;
    }
    const int segment = int(state.range(0));
    const eng::Vec3 point = stage.OnSegment(segment, 0.55f);
    stage.focus->CheckPrick(point);
    Measure(state, stage, point, true);
}
// The search ends at the given segment (point 99 lies within the point radius of point 0, so the last
// segment that ends a search of its own is 98).
BENCHMARK(BM_CheckPrickCoveredCell)->Arg(0)->Arg(kPoints / 2)->Arg(kPoints - 2)->ArgName("segment");

// The candy's centre: no segment is near, so all of them are walked.
void BM_CheckPrickOffOutline(benchmark::State& state) {
    PrickStage stage;
    if (!stage.focus) {
        state.SkipWithError("the stage did not load");
        return;
    }
    Measure(state, stage, eng::Vec3(0, 0.5f, 0), false);
}
BENCHMARK(BM_CheckPrickOffOutline);

}  // namespace
