/*
 * Feeds hand-made SDL events straight to EventPump::Handle and checks what the engine's static
 * Input, Application and Screen calls report afterwards. The coordinate conversions are tested
 * first on plain numbers, without a window; the pointer tests then use those same conversions to
 * compute the positions they expect. Input and the quit request outlive a test, so the fixture
 * resets them both before and after. The pump is built on the fixture's window and is destroyed
 * before the base fixture is torn down.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "GlTestSupport.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/platform/EventPump.h"

using namespace eng;

namespace {

// --- Window coordinates to engine pixels ---------------------------------------------------------

struct MappingCase {
    const char* name;
    glm::ivec2 window, drawable;
    glm::vec2 point, expected;
};

class EventPumpMapping : public ::testing::TestWithParam<MappingCase> {};

// The engine's pointer has its origin at the lower-left and counts drawable pixels, so the top row
// of a window maps near the drawable's height and a high-DPI drawable scales the point.
TEST_P(EventPumpMapping, WindowPointBecomesTheCentreOfItsPixel) {
    const MappingCase& c = GetParam();
    const glm::vec2 p = EventPump::WindowToPixels(c.point, c.window, c.drawable);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
}

// The expected points follow from (point + 0.5) * drawable / window, with y then subtracted from
// the drawable's height. In HighDpi the scale is 2, so 10 becomes 10.5 * 2 = 21 in x and 100 - 21
// = 79 in y.
INSTANTIATE_TEST_SUITE_P(
    Points, EventPumpMapping,
    ::testing::Values(MappingCase{"TopLeft", {100, 50}, {100, 50}, {0, 0}, {0.5f, 49.5f}},
                      MappingCase{"BottomRight", {100, 50}, {100, 50}, {99, 49}, {99.5f, 0.5f}},
                      MappingCase{"HighDpi", {100, 50}, {200, 100}, {10, 10}, {21, 79}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventPumpTouch, NormalisedTouchScalesToTheDrawableWithYUp) {
    // Touch coordinates run from 0 to 1 with y down, so x is 0.25 * 400 = 100 and y is (1 - 0.25)
    // * 200 = 150. Unlike the mouse mapping, no half pixel is added.
    const glm::vec2 p = EventPump::TouchToPixels({0.25f, 0.25f}, {400, 200});
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 150);
}

// --- SDL events into the engine ------------------------------------------------------------------

class EventPumpEvents : public gltest::GlWorld {
  protected:
    void SetUp() override {
        GlWorld::SetUp();
        // A skip in the base SetUp returns only from that function, so this one must stop by
        // itself before it dereferences a window that may not exist.
        if (IsSkipped()) return;
        Input::Reset();
        Application::ResetQuit();
        pump = std::make_unique<EventPump>(*window);
    }
    void TearDown() override {
        pump.reset();
        Input::Reset();
        Application::ResetQuit();
        // The quit handler is static, so one left set here would still answer quit requests in
        // later tests.
        Application::wantsToQuit = nullptr;
        GlWorld::TearDown();
    }

    // The defaults describe a left click from an ordinary mouse; SDL_TOUCH_MOUSEID in which marks
    // the mouse events SDL makes up from touches.
    void Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        pump->Handle(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        pump->Handle(e);
    }
    // Only the keycode is filled in, so a key has to be recognised by keysym.sym; the scancode
    // stays 0.
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        pump->Handle(e);
    }
    // Uses the window's real sizes, so the expectation holds at any pixel density.
    glm::vec2 Expected(int x, int y) const {
        return EventPump::WindowToPixels({float(x), float(y)}, window->WindowSize(), window->DrawableSize());
    }

    std::unique_ptr<EventPump> pump;
};

TEST_F(EventPumpEvents, LeftMouseButtonDrivesThePointer) {
    Button(SDL_MOUSEBUTTONDOWN, 10, 20);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Expected(10, 20));
    // Ends the frame so that the press and the release fall in separate frames.
    World::Current().Input().EndFrame();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 30;
    move.motion.y = 40;
    pump->Handle(move);
    EXPECT_EQ(Input::mousePosition(), Expected(30, 40));
    Button(SDL_MOUSEBUTTONUP, 30, 40);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(EventPumpEvents, OtherButtonsAndTouchMiceAreIgnored) {
    Button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT);
    // SDL can report one touch both as a finger and as a made-up mouse event, so taking this one
    // too would count the touch twice.
    Button(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// The ids 7 and 8 show that the finger that lands first counts, not a particular id. After finger
// 7 lifts, the pointer stays where it last was.
TEST_F(EventPumpEvents, FirstFingerDrivesThePointerAndOthersDoNot) {
    const glm::ivec2 d = window->DrawableSize();
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), EventPump::TouchToPixels({0.5f, 0.5f}, d));
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    EXPECT_EQ(Input::mousePosition(), EventPump::TouchToPixels({0.5f, 0.5f}, d))
        << "a second finger moves nothing";
    Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    EXPECT_TRUE(Input::GetMouseButton(0)) << "lifting the second finger does not lift the pointer";
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.75f);
    Finger(SDL_FINGERUP, 7, 0.25f, 0.75f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), EventPump::TouchToPixels({0.25f, 0.75f}, d));
}

struct KeyCase {
    const char* name;
    SDL_Keycode sdl;
    KeyCode key;
};

class EventPumpKeys : public EventPumpEvents, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EventPumpKeys, MapToEngineKeyCodes) {
    const KeyCase& c = GetParam();
    Key(SDL_KEYDOWN, c.sdl);
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    Key(SDL_KEYUP, c.sdl);
    EXPECT_FALSE(Input::GetKey(c.key));
}

INSTANTIATE_TEST_SUITE_P(Keys, EventPumpKeys,
                         ::testing::Values(KeyCase{"Escape", SDLK_ESCAPE, KeyCode::Escape},
                                           KeyCase{"AndroidBack", SDLK_AC_BACK, KeyCode::Escape},
                                           KeyCase{"Return", SDLK_RETURN, KeyCode::Return},
                                           KeyCase{"Space", SDLK_SPACE, KeyCode::Space}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventPumpEvents, CloseAsksTheAppToQuitAndTheHandlerMayRefuse) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A handler that returns false vetoes the quit; with none set, the same event goes through
    // below.
    Application::wantsToQuit = [] { return false; };
    pump->Handle(quit);
    EXPECT_FALSE(Application::QuitRequested());
    Application::wantsToQuit = nullptr;
    pump->Handle(quit);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(EventPumpEvents, ScreenFollowsTheDrawableWhenTheWindowResizes) {
    SDL_SetWindowSize(window->handle(), 200, 150);
    const glm::ivec2 d = window->DrawableSize();
    // Had the size stayed the same, the Screen checks below could pass without the pump doing
    // anything.
    ASSERT_NE(d, glm::ivec2(kWidth, kHeight)) << "the window did not resize";
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // The event's own size fields are left at 0, so the new size has to come from the window
    // itself.
    pump->Handle(e);
    EXPECT_EQ(Screen::width(), d.x);
    EXPECT_EQ(Screen::height(), d.y);
}

}  // namespace
