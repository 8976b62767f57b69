// The house-ad video in its panel (asked for 480x270; the 320x180 clips keep their own size, as frames
// are never scaled up): the main thread's cost per engine frame (taking a decoded frame into the
// texture; the GL upload is the renderer's and is not in a headless world) and the decode thread's CPU
// per video frame. Both are thread CPU times, so the other builders on a
// shared machine only add noise, not their own work.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <thread>

#include "AllocCounter.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/video/VideoPlayer.h"

namespace {

double ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BM_VideoPanelFrame(benchmark::State& state) {
    eng::World world;
    eng::World::Scope current{world};
    auto* player = eng::GameObject::Create("Video")->AddComponent<eng::VideoPlayer>();
    player->url = eng::Assets::ContentRoot() + "/publisher/controller/videos/sugarglide.mp4";
    player->width = 480;
    player->height = 270;
    player->Play();
    for (int i = 0; i < 600 && !player->isPrepared(); ++i) {
        world.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Past the first loop, so the queue's buffers have their size.
    for (int i = 0; i < 240; ++i) {
        world.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    double mainCpu = 0;
    const uint64_t shownBefore = player->framesShown(), decodedBefore = player->framesDecoded();
    const double decodeBefore = player->decodeCpuSeconds();
    const size_t allocsBefore = bench::Allocations();
    size_t mainAllocs = 0;
    for (auto _ : state) {
        const double t0 = ThreadCpu();
        const size_t a0 = bench::ThreadAllocations();
        world.Step(1.0 / 60.0);
        mainAllocs += bench::ThreadAllocations() - a0;
        mainCpu += ThreadCpu() - t0;
        // The decoder works in real time: give it the frame's time, as a game frame would.
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        state.ResumeTiming();
    }
    const double frames = double(state.iterations());
    state.counters["main_us_per_frame"] = mainCpu / frames * 1e6;
    state.counters["uploads_per_frame"] = double(player->framesShown() - shownBefore) / frames;
    const double decoded = double(player->framesDecoded() - decodedBefore);
    state.counters["decode_ms_per_video_frame"] =
        decoded > 0 ? (player->decodeCpuSeconds() - decodeBefore) / decoded * 1e3 : 0.0;
    // The frame loop's own, and the whole process's (the decode thread's demuxer and decoder allocate
    // for every packet and picture).
    state.counters["main_allocs_per_frame"] = double(mainAllocs) / frames;
    state.counters["allocs_per_frame"] = double(bench::Allocations() - allocsBefore) / frames;
}
BENCHMARK(BM_VideoPanelFrame)->Iterations(600);

}  // namespace
