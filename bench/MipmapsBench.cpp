// The mip chain built on every upload of a filtered texture (the glyph atlas re-uploads whenever
// glyphs are added): cost per chain and heap allocations once the buffer has grown.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocCounter.h"
#include "engine/render/Mipmaps.h"

namespace {

void BM_BuildMipChain(benchmark::State& state) {
    const int size = int(state.range(0));
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4);
    uint32_t seed = 1;
    for (uint8_t& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = uint8_t(seed >> 24);
    }
    std::vector<uint8_t> chain;
    eng::BuildMipChain(pixels.data(), size, size, chain);
    const size_t before = bench::Allocations();
    for (auto _ : state) {
        eng::BuildMipChain(pixels.data(), size, size, chain);
        benchmark::DoNotOptimize(chain.data());
    }
    state.counters["allocs_per_chain"] =
        benchmark::Counter(double(bench::Allocations() - before) / double(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pixels.size()));
}

}  // namespace

BENCHMARK(BM_BuildMipChain)->Arg(256)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond);
