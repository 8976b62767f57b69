/*
 * Runs the program as a plain loop of fixed steps, with no waiting between frames. Start-up and
 * the session tools must both succeed before the loop begins; failure in either returns 2. Each
 * pass checks the limits, lets the tools act, steps the world and lets the tools look at the
 * result. The status is 1 when a bot runs out of its own time allowance, otherwise 0.
 */
#include "HeadlessRunner.h"

#include <cstdio>

#include "SessionTools.h"
#include "Startup.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace app {
namespace {
constexpr double kStep = 1.0 / 60.0;
constexpr int kDefaultFrames = 600;
// A bot that never finishes (a broken scene) must not hang a test run.
constexpr double kSecondsPerBotRound = 240;
}  // namespace

int RunHeadless(const Options& o) {
    eng::World world;
    eng::World::Scope current(world);
    // No browser in a headless run: links are handed to a recorder, and the trace reports them.
    eng::Application::SetUrlOpener([](const std::string&) { return true; });
    std::string error;
    if (!StartUp(o, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    SessionTools tools;
    if (!tools.Init(o, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }

    const bool limited = o.frames || o.seconds || tools.HasBot();
    // A negative limit means none. With no frame count, time limit or bot, the run stops after 600
    // frames, which is 10 s at 1/60 s each.
    const int maxFrames = o.frames ? *o.frames : (limited ? -1 : kDefaultFrames);
    // An explicit time wins over the bot's allowance, which grows with the rounds: 3 rounds give
    // 720 s.
    const double maxSeconds = o.seconds ? *o.seconds : (tools.HasBot() ? kSecondsPerBotRound * o.rounds : -1);
    int exitCode = 0;
    for (int frame = 0;; ++frame) {
        if (maxFrames >= 0 && frame >= maxFrames) break;
        // The small margin absorbs rounding in the summed steps, which could otherwise cost one
        // extra frame.
        if (maxSeconds >= 0 && eng::Time::unscaledTimeAsDouble() + 1e-9 >= maxSeconds) {
            // Reaching a time the user asked for is a normal end, even with the bot unfinished;
            // only the built-in allowance counts as failure.
            if (tools.HasBot() && !tools.BotDone() && !o.seconds) {
                eng::Log::Error("autoplay did not finish its rounds in time");
                exitCode = 1;
            }
            break;
        }
        if (tools.BotDone() || eng::Application::QuitRequested()) break;
        tools.BeforeFrame();
        world.Step(kStep);
        eng::PlayerPrefs::RetryWrites();
        tools.AfterFrame();
    }
    eng::Log::Info("headless run ended after " + std::to_string(eng::Time::frameCount()) + " frames, " +
                   std::to_string(world.LiveObjectCount()) + " live objects");
    if (o.dump) std::printf("%s\n", SessionTools::Dump().c_str());
    eng::PlayerPrefs::Close();
    return exitCode;
}

}  // namespace app
