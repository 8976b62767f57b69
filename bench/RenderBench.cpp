// The window renderer on the game scene half way through pricking (marks on the outline, the needle in
// the hand): wall time per frame (world step, render, glFinish) at two sizes, with the draw counts.
// Runs on SDL's offscreen video driver unless SDL_VIDEODRIVER says otherwise; skips without a context.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <map>
#include <functional>
#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mesh.h"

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
    if (!session.ok() || !session.StartRound() || !session.Trace(0.5f)) {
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
    if (std::getenv("DUMP_MESHES")) {
        std::map<std::string, std::pair<int, long>> by;
        std::function<void(eng::GameObject*, std::string)> walk = [&](eng::GameObject* o, std::string path) {
            if (!o->activeSelf()) return;
            auto* f = o->GetComponent<eng::MeshFilter>();
            auto* r = o->GetComponent<eng::MeshRenderer>();
            if (f && r && r->enabled && f->mesh) {
                auto& e = by[path + "|" + f->mesh->name];
                e.first++;
                e.second += long(f->mesh->indices.size() / 3);
            }
            for (auto& c : o->Children()) walk(c.get(), path.size() < 40 ? path + "/" + o->name : path);
        };
        for (auto& r : session.world.Roots()) walk(r.get(), "");
        for (auto& [k, v] : by) std::printf("%6d %8ld %s\n", v.first, v.second, k.c_str());
    }
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state) RenderOneFrame(session, *renderer);
    // Less sensitive to other load on the machine than the wall time: what a frame costs in all.
    state.counters["allThreadsCpuMs"] = (ProcessCpuMs() - cpuBefore) / double(state.iterations());
    const eng::GlRenderer::FrameStats& f = renderer->stats();
    state.counters["meshes"] = f.meshDraws;
    state.counters["casters"] = f.shadowCasterDraws;
    state.counters["triangles"] = double(f.meshTriangles);
    state.counters["casterTriangles"] = double(f.shadowTriangles);
    state.counters["uiBatches"] = f.uiBatches;
    state.counters["sceneScale"] = renderer->sceneScale();
}

BENCHMARK(BM_RenderPricking)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
