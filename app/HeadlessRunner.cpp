#include "HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameTypes.h"

namespace app {
namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr int kDefaultFrames = 600;
}  // namespace

int RunHeadless(const Options& o) {
    game::RegisterGameTypes();
    eng::World world;
    eng::Screen::SetSize(o.width, o.height);
    eng::Random::InitState(o.seed ? *o.seed
                                  : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));

    const std::string scene = o.scene.empty() ? "scenes/Demo.json" : o.scene;
    std::string error;
    if (!eng::SceneLoader::LoadScene(scene, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }

    const bool limited = o.frames || o.seconds;
    const int maxFrames = o.frames ? *o.frames : (limited ? -1 : kDefaultFrames);
    const double maxSeconds = o.seconds ? *o.seconds : -1;
    for (int frame = 0;; ++frame) {
        if (maxFrames >= 0 && frame >= maxFrames) break;
        if (maxSeconds >= 0 && eng::Time::unscaledTimeAsDouble() + 1e-9 >= maxSeconds) break;
        world.Step(kStep);
    }
    eng::Log::Info("headless run ended after " + std::to_string(eng::Time::frameCount()) + " frames, " +
                   std::to_string(world.LiveObjectCount()) + " live objects");
    return 0;
}

}  // namespace app
