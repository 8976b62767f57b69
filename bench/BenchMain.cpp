/*
 * Sets up the content folder, component types and log level that the benchmarks share, then runs
 * those registered.
 */
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/ContentFolder.h"
#include "engine/Log.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    std::string error;
    if (!eng::ContentFolder::Use("", error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    game::RegisterGameTypes();
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv, so whatever remains is an unknown argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
