/*
 * Answers Now with the pinned moment if there is one, else with the system's local time.
 */
#include "framework/services/Clock.h"

#include <ctime>

namespace fw {

DateTime Clock::Now() {
    if (pinned) return *pinned;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

void Clock::SetNow(std::optional<DateTime> moment) {
    pinned = moment;
}

}  // namespace fw
