#pragma once

namespace bench {

/// One frame of game time at 60 frames a second, the step every benchmark's world advances by.
inline constexpr double kStep = 1.0 / 60.0;

}  // namespace bench
