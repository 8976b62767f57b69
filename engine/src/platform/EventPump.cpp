/*
 * Drains SDL's event queue and turns it into engine input, screen metrics and focus state. Poll
 * feeds each event to Handle, which converts mouse and touch positions to drawable pixels with y
 * pointing up before injecting them into Input. Mouse and fingers share one pointer, with touching
 * and touchFinger recording which finger holds it. Window changes go through RefreshScreen, so
 * Screen follows the drawable size, DPI and scale.
 */
#include "engine/platform/EventPump.h"

#include <SDL.h>

#include <cmath>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/platform/SocialSdk.h"
#include "engine/platform/Window.h"

namespace eng {

namespace {

KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // Android's back button arrives as this
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_F11:
            return KeyCode::F11;
        default:
            return KeyCode::None;
    }
}

}  // namespace

// Fills in Screen at once, so its values do not wait for a first window event.
EventPump::EventPump(Window& w) : window(w) {
    RefreshScreen();
}

// Aims at the middle of the window unit, then scales and flips y. With an 800x600 window and a
// 1600x1200 drawable, (0, 0) becomes (1, 1199). A window size of 0 falls back to scale 1 instead
// of dividing by it.
glm::vec2 EventPump::WindowToPixels(glm::vec2 p, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    const float sx = windowSize.x > 0 ? float(drawableSize.x) / float(windowSize.x) : 1.0f;
    const float sy = windowSize.y > 0 ? float(drawableSize.y) / float(windowSize.y) : 1.0f;
    return {(p.x + 0.5f) * sx, float(drawableSize.y) - (p.y + 0.5f) * sy};
}

// SDL gives touches as fractions of the window from the top left: (0.25, 0.25) on 1600x1200
// becomes (400, 900).
glm::vec2 EventPump::TouchToPixels(glm::vec2 n, glm::ivec2 drawableSize) {
    return {n.x * float(drawableSize.x), (1.0f - n.y) * float(drawableSize.y)};
}

void EventPump::RefreshScreen() {
    const glm::ivec2 d = window.DrawableSize();
    // An empty drawable keeps the last size, so Screen is not set to 0 here.
    if (d.x > 0 && d.y > 0 && (d.x != Screen::width() || d.y != Screen::height())) Screen::SetSize(d.x, d.y);
    Screen::SetDpi(window.Dpi());
    const glm::ivec2 points = window.WindowSize();
    // Rounded to a whole factor: 1700 pixels over 1000 points gives 2.
    if (points.x > 0) Screen::SetScaleFactor(int(std::lround(float(d.x) / float(points.x))));
}

void EventPump::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void EventPump::Handle(const SDL_Event& e) {
    auto mouse = [&](int x, int y) {
        return WindowToPixels({float(x), float(y)}, window.WindowSize(), window.DrawableSize());
    };
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    RefreshScreen();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    hasFocus = true;
                    SocialSdk::Current().WindowFocusChanged(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    hasFocus = false;
                    SocialSdk::Current().WindowFocusChanged(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    isMinimized = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    isMinimized = false;
                    // The size may have changed while the window was hidden, so it is read again.
                    RefreshScreen();
                    break;
                default:
                    break;
            }
            break;
        // Touches also arrive as synthetic mouse events; those are skipped so one finger is one pointer.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Input::InjectPointerDown(mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Input::InjectPointerUp(mouse(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // While a finger holds the pointer, a real mouse must not drag it away.
            if (e.motion.which != SDL_TOUCH_MOUSEID && !touching)
                Input::InjectPointerMove(mouse(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            // The first finger down owns the pointer until it lifts; other fingers are ignored,
            // and their motion and release fail the id checks below.
            if (!touching) {
                touching = true;
                touchFinger = e.tfinger.fingerId;
                Input::InjectPointerDown(TouchToPixels({e.tfinger.x, e.tfinger.y}, window.DrawableSize()));
            }
            break;
        case SDL_FINGERMOTION:
            if (touching && e.tfinger.fingerId == touchFinger)
                Input::InjectPointerMove(TouchToPixels({e.tfinger.x, e.tfinger.y}, window.DrawableSize()));
            break;
        case SDL_FINGERUP:
            if (touching && e.tfinger.fingerId == touchFinger) {
                touching = false;
                Input::InjectPointerUp(TouchToPixels({e.tfinger.x, e.tfinger.y}, window.DrawableSize()));
            }
            break;
        case SDL_KEYDOWN: {
            // Held keys repeat their down event; only the first one counts as a press.
            if (e.key.repeat) break;
            const KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None) break;
            Input::InjectKeyDown(k);
            if (k == KeyCode::F11) {
                window.ToggleFullscreen();
                // Refreshes right away, so Screen need not wait for the resize event to be polled.
                RefreshScreen();
            }
            break;
        }
        case SDL_KEYUP: {
            const KeyCode k = MapKey(e.key.keysym.sym);
            if (k != KeyCode::None) Input::InjectKeyUp(k);
            break;
        }
        default:
            break;
    }
}

}  // namespace eng
