#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/Routine.h"

namespace fw {

/// Shared wait objects, one per distinct duration, so that routines waiting over and over allocate
/// nothing after the first wait of each duration.
class TimeExtensions {
  public:
    /// Key comparer of the wait caches: IEEE equality (+0 equals -0, NaN equals nothing) and a hash
    /// that agrees with it. Serves as both the hash and the equality of an unordered map.
    class FloatComparer {
      public:
        /// IEEE equality of two floats.
        bool Equals(float x, float y) const;
        /// 0 for either zero, otherwise the float's bit pattern as a signed 32-bit integer.
        int32_t GetHashCode(float obj) const;
        /// Equality for the map.
        bool operator()(float x, float y) const { return Equals(x, y); }
        /// Hash for the map.
        std::size_t operator()(float obj) const { return std::size_t(uint32_t(GetHashCode(obj))); }
    };

    /// The shared scaled-time wait for this many seconds; the same object on every call.
    static const eng::WaitForSeconds& WaitForSeconds(float seconds);
    /// The shared real-time wait for this many seconds; the same object on every call.
    static const eng::WaitForSecondsRealtime& WaitForSecondsRealtime(float seconds);
};

}  // namespace fw
