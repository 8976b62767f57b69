#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"

using namespace eng;

namespace {

// The sound device opens on a thread while the window opens, so a window must neither initialise nor
// quit SDL video while someone else holds it; video goes once its last holder does.
TEST(VideoSubsystem, LastsAsLongAsItsLastHolder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    std::string error;
    std::shared_ptr<VideoSubsystem> video = VideoSubsystem::Acquire(error);
    ASSERT_TRUE(video) << error;
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(VideoSubsystem::Acquire(error), video) << "one is shared while held";

    Window::Settings ws;
    ws.width = 64;
    ws.height = 48;
    ws.hidden = true;
    ws.vsync = false;
    std::unique_ptr<Window> window = Window::Open(ws, error);
    if (!window) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
    window.reset();
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a closed window leaves the held video alone";

    window = Window::Open(ws, error);
    ASSERT_TRUE(window) << error;
    video.reset();
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the open window still holds video";
    window.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the last holder quits it";
}

// What runs beside video's start (the GL driver's loading) starts once SDL's events are up, whose start
// opens SDL's own libraries, and before video; the last holder quits both.
TEST(VideoSubsystem, RunsWhatGoesBesideVideoBetweenEventsAndVideo) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVENTS | SDL_INIT_VIDEO), 0u);
    std::string error;
    Uint32 upBefore = 0;
    int runs = 0;
    std::shared_ptr<VideoSubsystem> video = VideoSubsystem::Acquire(error, [&] {
        upBefore = SDL_WasInit(SDL_INIT_EVENTS | SDL_INIT_VIDEO);
        ++runs;
    });
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(upBefore, Uint32(SDL_INIT_EVENTS));
    EXPECT_EQ(VideoSubsystem::Acquire(error, [&] { ++runs; }), video);
    EXPECT_EQ(runs, 1) << "a held one starts nothing again";
    video.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS | SDL_INIT_VIDEO), 0u);
}

}  // namespace
