#pragma once

namespace eng {

/// How Rigidbody::AddForce interprets its vector.
enum class ForceMode {
    Force = 0,           ///< newtons, spread over the next simulation step; divided by mass
    Acceleration = 5,    ///< metres per second squared over the next step; ignores mass
    Impulse = 1,         ///< newton-seconds, applied at once; divided by mass
    VelocityChange = 2,  ///< metres per second, applied at once; ignores mass
};

}  // namespace eng
