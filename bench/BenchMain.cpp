#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    game::RegisterGameTypes();
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
