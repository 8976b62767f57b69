// The window renderer on the game scene during pricking (marks on the outline, the needle in the hand):
// wall time per frame (world step, render, glFinish) at two sizes half way through a round, and late in
// one, where the marks are most of what is drawn, with the draw counts.
// Runs on SDL's offscreen video driver unless SDL_VIDEODRIVER says otherwise; skips without a context.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "AllocCounter.h"
#include "GameSession.h"
#include "engine/Asset.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

/// CPU time of every thread of the process so far (the rasteriser's workers included), in ms.
double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

/// One measured frame; a function of its own so an instruction counter can be limited to it
/// (valgrind --tool=callgrind --toggle-collect='*RenderOneFrame*').
__attribute__((noinline)) void RenderOneFrame(bench::GameSession& session, eng::GlRenderer& renderer) {
    session.Step();
    renderer.Render();
    glFinish();
}

void BM_RenderPricking(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const float coverage = float(state.range(2)) / 100.0f;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eng::Window::Settings ws;
    ws.width = width;
    ws.height = height;
    ws.hidden = true;
    ws.vsync = false;
    std::string error;
    std::unique_ptr<eng::Window> window = eng::Window::Open(ws, error);
    if (!window) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    // Comparing two builds is fairer on the same content: DALGONA_CONTENT points both at one copy.
    if (const char* content = std::getenv("DALGONA_CONTENT")) eng::Assets::SetContentRoot(content);
    bench::GameSession session(7, {width, height});
    if (!session.ok() || !session.StartRound() || !session.Trace(coverage)) {
        state.SkipWithError(("the game did not reach pricking: " + session.error).c_str());
        return;
    }
    std::unique_ptr<eng::GlRenderer> renderer =
        eng::GlRenderer::Create(eng::GlRenderer::Settings::For(window->softwareRenderer()), error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Warm-up: uploads and the driver's shader variants.
    for (int i = 0; i < 20; ++i) {
        session.Step();
        renderer->Render();
        glFinish();
    }
    const double cpuBefore = ProcessCpuMs();
    const size_t allocationsBefore = bench::Allocations();
    {
        const bench::AllocationTrace trace("BM_RenderPricking");
        for (auto _ : state) RenderOneFrame(session, *renderer);
    }
    // Every thread's, the driver's included: a steady frame makes none of its own.
    state.counters["allocsPerFrame"] =
        double(bench::Allocations() - allocationsBefore) / double(state.iterations());
    // Less sensitive to other load on the machine than the wall time: what a frame costs in all.
    state.counters["allThreadsCpuMs"] = (ProcessCpuMs() - cpuBefore) / double(state.iterations());
    const eng::GlRenderer::FrameStats& f = renderer->stats();
    state.counters["meshes"] = f.meshDraws;
    state.counters["casters"] = f.shadowCasterDraws;
    state.counters["drawCalls"] = f.drawCalls + f.shadowDrawCalls;
    state.counters["merged"] = f.mergedDraws;
    state.counters["triangles"] = double(f.meshTriangles);
    state.counters["casterTriangles"] = double(f.shadowTriangles);
    state.counters["uiBatches"] = f.uiBatches;
    state.counters["sceneScale"] = renderer->sceneScale();
}

BENCHMARK(BM_RenderPricking)
    ->ArgNames({"width", "height", "coverage%"})
    ->Args({1280, 720, 50})
    ->Args({1280, 720, 90})
    ->Args({1920, 1080, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
