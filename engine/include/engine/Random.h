#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace eng {

/// The engine's random generator (xoshiro128**), seedable for reproducible runs.
class Random {
  public:
    static void InitState(uint32_t seed);
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max].
    static float Range(float min, float max);
    /// Float in [0, 1].
    static float value();
    static glm::vec3 insideUnitSphere();
    static uint32_t NextUInt();
};

}  // namespace eng
