// Whole rounds of the game scene, headless, played through taps and a dragged pointer: heap
// allocations per frame in the states a player can sit in (the title, the win and the lose screen),
// and per phase over a won and a lost round. Sitting in a state should allocate nothing; changing
// state (spawning marks and effects, showing a screen, shattering the candy) may.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "AllocCounter.h"
#include "GameSession.h"

namespace {

enum class Resting { Title, WinScreen, LoseScreen };

// Brings a fresh session to the state; false with the reason in s.error.
bool Reach(bench::GameSession& s, Resting where) {
    if (!s.ok()) return false;
    switch (where) {
        case Resting::Title:
            return true;
        case Resting::WinScreen:
            return s.StartRound() && s.Trace(0.85f) && s.FinishRound(true);
        case Resting::LoseScreen:
            return s.StartRound() && s.Trace(0.2f) && s.FinishRound(false);
    }
    return false;
}

void BM_RestingFrame(benchmark::State& state) {
    const auto where = Resting(state.range(0));
    bench::GameSession s;
    if (!Reach(s, where)) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    // Ten seconds for the sequence that led here to end (falling pieces, the screen's entrance).
    s.Steps(600);
    const size_t before = bench::Allocations();
    {
        bench::AllocationTrace trace("BM_RestingFrame frames");
        for (auto _ : state) s.Step();
    }
    const size_t allocations = bench::Allocations() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_RestingFrame)
    ->ArgName("screen")
    ->Arg(int(Resting::Title))
    ->Arg(int(Resting::WinScreen))
    ->Arg(int(Resting::LoseScreen))
    ->Unit(benchmark::kMicrosecond);

// One iteration: a won round and a lost round from the title back to the title, with two seconds of
// sitting on each result screen and on the title. Counters per round phase: allocations and frames
// that allocated, averaged over the iterations, and the allocations of the first iteration alone
// (the first rounds of a session, when pools and caches are first used) and of the last (a session
// well under way). The judge phase runs from
// the finish to the burst (lost) or the win screen (won); burst is the frame the candy bursts in, rest
// the frames from then until the lose screen shows, while the fragments fly and settle. Both come
// from the lost round alone. burst_to_sleep_s is the longest time, over the lost rounds, from the
// burst to the last frame with a fragment awake (up to the end of the result phase).
void BM_RoundPhases(benchmark::State& state) {
    bench::GameSession s;
    if (!s.ok()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    struct Phase {
        const char* name;
        bench::GameSession::FrameMeter meter;
        size_t firstAllocations = 0;
        size_t lastAllocations = 0;  // of the latest iteration
        size_t before = 0;           // the meter's count when the latest iteration began
    };
    enum { kStart, kTrace, kJudge, kBurst, kRest, kResult, kBack, kTitle };
    Phase phases[] = {{"start", {}}, {"trace", {}},  {"judge", {}}, {"burst", {}},
                      {"rest", {}},  {"result", {}}, {"back", {}},  {"title", {}}};
    // Runs one phase with its meter attached (and its allocation trace, when one is asked for).
    auto in = [&](int i, auto&& phase) {
        s.meter = &phases[i].meter;
        bench::AllocationTrace trace(phases[i].name);
        const bool ok = phase();
        s.meter = nullptr;
        return ok;
    };
    // Frames since the lost round's burst, and the last of them with a fragment awake.
    int sinceBurst = 0, awakeFrames = 0;
    auto step = [&](bool win) {
        s.Step();
        if (win) return;
        ++sinceBurst;
        if (s.AwakeFragments() > 0) awakeFrames = std::max(awakeFrames, sinceBurst);
    };
    // The judge phase hands the burst's frame to its own meter.
    auto judge = [&] {
        s.burstMeter = &phases[kBurst].meter;
        const bool ok = s.Judge();
        s.burstMeter = nullptr;
        sinceBurst = 0;
        return ok;
    };
    auto rest = [&](bool win) {
        for (int frame = 0; !win && !s.LoseShown() && frame < 600; ++frame) step(win);
        return s.AwaitResult(win);
    };
    auto result = [&](bool win) {
        for (int frame = 0; frame < 120; ++frame) step(win);
        return true;
    };
    bool first = true;
    for (auto _ : state) {
        for (Phase& p : phases) p.before = p.meter.allocations;
        for (const bool win : {true, false}) {
            const float coverage = win ? 0.85f : 0.2f;
            const bool ok =
                in(kStart, [&] { return s.StartRound(); }) && in(kTrace, [&] { return s.Trace(coverage); }) &&
                in(kJudge, judge) && in(kRest, [&] { return rest(win); }) &&
                in(kResult, [&] { return result(win); }) && in(kBack, [&] { return s.BackToTitle(); }) &&
                in(kTitle, [&] { return s.Steps(120), true; });
            if (!ok) {
                state.SkipWithError(s.error.c_str());
                return;
            }
        }
        for (Phase& p : phases) p.lastAllocations = p.meter.allocations - p.before;
        if (first)
            for (Phase& p : phases) p.firstAllocations = p.meter.allocations;
        first = false;
    }
    for (const Phase& p : phases) {
        const std::string n = p.name;
        state.counters[n + "_allocs"] =
            benchmark::Counter(double(p.meter.allocations), benchmark::Counter::kAvgIterations);
        state.counters[n + "_allocating_frames"] =
            benchmark::Counter(double(p.meter.framesAllocating), benchmark::Counter::kAvgIterations);
        state.counters[n + "_frames"] =
            benchmark::Counter(double(p.meter.frames), benchmark::Counter::kAvgIterations);
        state.counters[n + "_allocs_first"] = double(p.firstAllocations);
        state.counters[n + "_allocs_last"] = double(p.lastAllocations);
    }
    state.counters["burst_to_sleep_s"] = double(awakeFrames) * bench::GameSession::kStep;
}
BENCHMARK(BM_RoundPhases)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
