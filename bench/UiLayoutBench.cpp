// UI layout cost against the number of rectangles: one frame's UI work (the draw list and a hit test at
// the screen's centre) over a chain of nested rectangles, each stretched over its parent with an image.
// Linear layout shows as a time per rectangle that stays flat from 1,000 to 10,000 levels; the
// sizes_per_rect counter is the number of size computations per rectangle and frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDrawList.h"

namespace {

void BM_UiLayoutChain(benchmark::State& state) {
    const int depth = int(state.range(0));
    eng::World world;
    eng::World::Scope current{world};
    eng::Screen::SetSize(1080, 1920);
    eng::GameObject* root = eng::GameObject::Create("Canvas", nullptr, true);
    root->AddComponent<eng::Canvas>();
    eng::GameObject* parent = root;
    for (int i = 0; i < depth; ++i) {
        eng::GameObject* o = eng::GameObject::Create("R", parent->transform(), true);
        eng::RectTransform* rt = o->rectTransform();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        o->AddComponent<eng::Image>();
        parent = o;
    }
    eng::UiDrawList list;
    std::vector<eng::RaycastResult> hits;
    list.Collect();  // first meshes and buffers
    const uint64_t before = eng::RectTransform::SizeComputations();
    for (auto _ : state) {
        list.Collect();
        eng::EventSystem::current()->RaycastAll({540, 960}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    const double frames = double(state.iterations());
    state.counters["sizes_per_rect"] =
        double(eng::RectTransform::SizeComputations() - before) / frames / double(depth);
    state.counters["time_per_rect"] =
        benchmark::Counter(frames * double(depth), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiLayoutChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
