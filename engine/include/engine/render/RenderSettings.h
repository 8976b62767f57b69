#pragma once
#include "engine/Transform.h"

namespace eng {

/// Scene-wide lighting values the renderer reads: ambient light and fog.
class RenderSettings {
  public:
    /// Light added to every lit surface regardless of the lights.
    static inline Vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    static inline bool fog = false;
    static inline Vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// Exponential-squared fog density per world unit.
    static inline float fogDensity = 0.01f;

    /// Back to the values a new scene starts with.
    static void Reset();
};

}  // namespace eng
