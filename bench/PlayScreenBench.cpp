// The play screen in a round: countdown running, gauge filling every frame, the UI drawn each frame.
// Heap allocations per frame; the goal is none.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "FrameStep.h"
#include "engine/Asset.h"
#include "engine/Input.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawList.h"
#include "game/flow/MainUI.h"
#include "game/flow/PlayScreen.h"

namespace {

using bench::kStep;

void BM_PlayScreenCountdown(benchmark::State& state) {
    eng::Screen::SetSize(1080, 1920);
    eng::World world;
    eng::World::Scope current{world};
    std::string error;
    auto t = eng::Assets::Load<eng::TemplateAsset>("ui/MainUI.json", &error);
    if (!t) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::GameObject* root = eng::Instantiate(*t);
    auto* ui = root->GetComponent<game::MainUI>();
    eng::UiDrawList drawList;
    auto frame = [&] {
        world.Step(kStep);
        drawList.Collect();
    };
    frame();
    ui->Init();
    ui->playScreen->ResetRound(3);
    ui->playScreen->Show();
    for (int i = 0; i < 60; ++i) frame();
    // A player's tap on the first shape, then the pricking starts the countdown.
    const glm::vec2 tap = eng::RectTransformUtility::GetScreenCenter(
        root->transform()->Find("PlayScreen/Select/SelectButton0")->gameObject()->rectTransform());
    eng::Input::InjectPointerDown(tap);
    frame();
    eng::Input::InjectPointerUp(tap);
    frame();
    ui->playScreen->StartTimer();
    ui->playScreen->ShowFinishButton();
    float progress = 0;
    for (int i = 0; i < 60; ++i) {
        ui->playScreen->SetProgress(progress += 0.001f);
        frame();
    }

    const size_t before = bench::Allocations();
    int frames = 0;
    for (auto _ : state) {
        // Fill slowly and wrap, so neither the gauge nor the countdown runs out during the run.
        progress += 0.0005f;
        if (progress > 1) progress = 0;
        ui->playScreen->SetProgress(progress);
        frame();
        if (++frames == 50 * 60) {
            state.PauseTiming();
            ui->playScreen->StartTimer();
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations() - before) / double(state.iterations());
    eng::Input::Reset();
}
BENCHMARK(BM_PlayScreenCountdown)->Unit(benchmark::kMicrosecond);

}  // namespace
