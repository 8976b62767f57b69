#pragma once
#include <string>

#include "engine/Asset.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace testsupport {

/// A layer mask that takes every layer.
constexpr int everyLayer = ~0;

/// Registers the component types of the layer the suite tests (and the layers below it).
void RegisterTypes();

/// A fresh world for one test, current while the fixture lives, with stderr quiet unless a test
/// asks for it.
struct WorldFixture {
    WorldFixture() { eng::Log::SetStderrEnabled(false); }
    ~WorldFixture() { eng::Log::SetStderrEnabled(true); }
    eng::World world;
    eng::World::Scope current{world};
    void Frames(int n) { world.Run(n); }
    void Seconds(double s) { world.RunSeconds(s); }
};

/// Makes a folder the content root while it lives, for tests whose assets lie outside content/
/// (assets are only read from inside the content root).
struct ContentRootScope {
    explicit ContentRootScope(const std::string& dir) : saved(eng::Assets::ContentRoot()) {
        eng::Assets::SetContentRoot(dir);
        eng::Assets::ClearCache();
    }
    ~ContentRootScope() {
        eng::Assets::SetContentRoot(saved);
        eng::Assets::ClearCache();
    }
    ContentRootScope(const ContentRootScope&) = delete;
    ContentRootScope& operator=(const ContentRootScope&) = delete;
    std::string saved;
};

inline std::string DataPath(const std::string& name) {
    return std::string(DALGONA_TEST_DATA) + "/" + name;
}

}  // namespace testsupport
