// Opponent names and flags in steady use: heap allocations per draw and per lookup once the lists
// and the flag index exist. A returned name or country is a std::string of its own; names fit the
// string's inline buffer (at most 11 characters), long country names do not. A list draw rewrites the
// drawn history in the preference store: the in-memory store, and the store on a file as the game
// runs it (each write its own SQLite transaction).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocCounter.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "framework/services/IoGameManager.h"
#include "framework/services/SpriteAtlasManager.h"

namespace {

/// The shipped lists and flags, indexed, with a hundred draws made so every cache has its size; the
/// preference store in memory, or on a fresh file when a path is given.
struct Opponents {
    eng::World world;
    eng::World::Scope current{world};
    std::string storeFile;
    explicit Opponents(std::string file = {}) : storeFile(std::move(file)) {
        if (!storeFile.empty()) {
            std::filesystem::remove(storeFile);
            eng::PlayerPrefs::Open(storeFile);
        }
        eng::PlayerPrefs::DeleteAll();
        eng::GameObject* o = eng::GameObject::Create("Io");
        o->SetActive(false);
        o->AddComponent<fw::IoGameManager>()->flagAtlas =
            eng::Assets::Load<eng::SpriteAtlas>("generated/ui/flags.json");
        auto* sprites = o->AddComponent<fw::SpriteAtlasManager>();
        sprites->spriteAtlas = eng::Assets::Load<eng::SpriteAtlas>("generated/ui/game.json");
        o->SetActive(true);
        for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(fw::IoGameManager::GetRandomName());
    }
    ~Opponents() {
        eng::PlayerPrefs::DeleteAll();
        if (storeFile.empty()) return;
        eng::PlayerPrefs::Close();
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(storeFile + suffix);
    }
};

template <class Call>
void CountAllocations(benchmark::State& state, Call call, std::string storeFile = {}) {
    Opponents opponents(std::move(storeFile));
    const size_t before = bench::Allocations();
    {
        bench::AllocationTrace trace("opponents");  // DALGONA_ALLOC_TRACE shows where they come from
        for (auto _ : state) benchmark::DoNotOptimize(call());
    }
    state.counters["allocs_per_call"] = double(bench::Allocations() - before) / double(state.iterations());
}

void BM_GenerateRandomName(benchmark::State& state) {
    CountAllocations(state, fw::IoGameManager::GenerateRandomName);
}
BENCHMARK(BM_GenerateRandomName);

// Half the draws take a list name, and each of those stores the drawn index in the preference store.
void BM_GetRandomName(benchmark::State& state) {
    CountAllocations(state, fw::IoGameManager::GetRandomName);
}
BENCHMARK(BM_GetRandomName);

void BM_GetRandomNameStoredOnFile(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "dalgona_bench_names.db";
    CountAllocations(state, fw::IoGameManager::GetRandomName, file.string());
}
BENCHMARK(BM_GetRandomNameStoredOnFile);

void BM_GetRandomCountryName(benchmark::State& state) {
    CountAllocations(state, fw::IoGameManager::GetRandomCountryName);
}
BENCHMARK(BM_GetRandomCountryName);

// Plain names and the two accented ones that fold to their keys.
void BM_GetCountryFlag(benchmark::State& state) {
    const std::string names[] = {"Japan", "Réunion", "Côte d\u2019Ivoire", "United Kingdom", "Atlantis"};
    size_t i = 0;
    CountAllocations(state, [&] { return fw::IoGameManager::GetCountryFlag(names[i++ % 5]).get(); });
}
BENCHMARK(BM_GetCountryFlag);

void BM_GetStageThumbnail(benchmark::State& state) {
    int stage = 0;
    CountAllocations(
        state, [&] { return fw::SpriteAtlasManager::Instance()->GetStageThumbnail(1 + stage++ % 5).get(); });
}
BENCHMARK(BM_GetStageThumbnail);

}  // namespace
