#pragma once

namespace eng {

/// The window (or the headless run's virtual screen) in pixels, set by the back end.
class Screen {
public:
    static int width() { return w; }
    static int height() { return h; }
    static float dpi() { return dpiValue; }
    static void SetSize(int width, int height) {
        w = width;
        h = height;
    }
    static void SetDpi(float d) { dpiValue = d; }

private:
    static inline int w = 1080;
    static inline int h = 1920;
    static inline float dpiValue = 96.0f;
};

}  // namespace eng
