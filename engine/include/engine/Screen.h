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
    /// Pixels per window point: 2 on a doubled (high-density) display, 1 otherwise.
    static int scaleFactor() { return scale; }
    static void SetScaleFactor(int s) { scale = s > 0 ? s : 1; }

  private:
    static inline int w = 1080;
    static inline int h = 1920;
    static inline float dpiValue = 96.0f;
    static inline int scale = 1;
};

}  // namespace eng
