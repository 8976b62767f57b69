#pragma once
#include <optional>

#include "framework/services/DateTime.h"

namespace fw {

/// The local wall clock the services read. It can be pinned to a fixed moment (tests, the command
/// line's --now) so that day counting does not depend on when the program happens to run.
class Clock {
  public:
    /// The local date and time: the pinned moment when one is set, else the system's local time.
    static DateTime Now();
    /// Pins Now to a moment; nullopt returns to the system clock.
    static void SetNow(std::optional<DateTime> moment);
    /// Whether Now is pinned.
    static bool IsPinned() { return pinned.has_value(); }

  private:
    static inline std::optional<DateTime> pinned;
};

}  // namespace fw
