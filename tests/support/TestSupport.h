#pragma once
#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace testsupport {

/// Registers the component types of the layer the suite tests (and the layers below it).
void RegisterTypes();

/// A fresh world for one test, with stderr quiet unless a test asks for it.
struct WorldFixture {
    WorldFixture() { eng::Log::SetStderrEnabled(false); }
    ~WorldFixture() { eng::Log::SetStderrEnabled(true); }
    eng::World world;
    void Frames(int n) { world.Run(n); }
    void Seconds(double s) { world.RunSeconds(s); }
};

inline std::string DataPath(const std::string& name) { return std::string(DALGONA_TEST_DATA) + "/" + name; }

}  // namespace testsupport
