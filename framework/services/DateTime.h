#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

/// A local wall-clock date and time (no zone), with whole-second arithmetic over the proleptic
/// Gregorian calendar. Fields may be out of range; arithmetic normalises them.
struct DateTime {
    /// Year, e.g. 2021.
    int year = 1970;
    /// Month 1..12.
    int month = 1;
    /// Day of month 1..31.
    int day = 1;
    /// Hour 0..23.
    int hour = 0;
    /// Minute 0..59.
    int minute = 0;
    /// Second 0..59.
    int second = 0;

    /// Seconds since 1970-01-01 00:00:00 of the same wall clock.
    std::int64_t ToSeconds() const;
    /// The date-time that lies that many seconds after 1970-01-01 00:00:00.
    static DateTime FromSeconds(std::int64_t seconds);
    /// The same day at 00:00:00.
    DateTime Date() const { return DateTime{year, month, day, 0, 0, 0}; }
    /// Parses "YYYY-MM-DDTHH:MM[:SS]" or "YYYY-MM-DD" (a space may stand for the T); nullopt when the
    /// text is not such a date or names a day or time that does not exist.
    static std::optional<DateTime> Parse(std::string_view text);
    /// "YYYY-MM-DD HH:MM:SS".
    std::string ToString() const;
    /// Whole days in the month of that year.
    static int DaysInMonth(int year, int month);

    /// The span from other to this (negative when this is earlier).
    std::chrono::seconds operator-(const DateTime& other) const {
        return std::chrono::seconds(ToSeconds() - other.ToSeconds());
    }
    /// This moment moved by a span.
    DateTime operator+(std::chrono::seconds span) const { return FromSeconds(ToSeconds() + span.count()); }
    /// Ordered by the moment they name.
    auto operator<=>(const DateTime& other) const { return ToSeconds() <=> other.ToSeconds(); }
    /// Same moment.
    bool operator==(const DateTime& other) const { return ToSeconds() == other.ToSeconds(); }
};

}  // namespace fw
