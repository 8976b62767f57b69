/*
 * Turns calendar fields into a count of seconds and back, by way of a day number relative to
 * 1970-01-01. Comparisons and spans go through that count, so fields out of range are normalised
 * on the way, whereas Parse refuses them.
 */
#include "framework/services/DateTime.h"

#include <cstdio>

namespace fw {

namespace {
// Day number of a civil date relative to 1970-01-01 (H. Hinnant's algorithm); works for any
// month value because the month is first folded into the year.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Month 14 of 2021 becomes month 2 of 2022. Month 0 stays 0 here, and the branch below makes
    // it December of the year before.
    y += (m - 1) / 12;
    m = (m - 1) % 12 + 1;
    if (m <= 0) {
        m += 12;
        --y;
    }
    // Years are counted from March, which puts the leap day last. For 1970-01-01, y is 1969, era
    // 4, yoe 369, doy 306 and doe 135080, so the result is 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Rounds down for negative values too: second -1 falls on day -1 with 86399 left, which is
    // 1969-12-31 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

std::int64_t DateTime::ToSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + std::int64_t(hour) * 3600 + std::int64_t(minute) * 60 +
           second;
}

DateTime DateTime::FromSeconds(std::int64_t seconds) {
    std::int64_t z = FloorDiv(seconds, 86400);
    const std::int64_t secs = seconds - z * 86400;
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March, so 10 and 11 are January and February of the next calendar
    // year.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2);
    return DateTime{int(y), int(m), int(d), int(secs / 3600), int(secs / 60 % 60), int(secs % 60)};
}

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    DateTime t;
    t.hour = t.minute = t.second = 0;
    const std::string s(text);
    char sep = 0;
    int used = 0;
    // used marks the end of the last complete part: "2021-03-04T10:30:" stops at 16 of 17
    // characters and is refused below.
    const int n = std::sscanf(s.c_str(), "%4d-%2d-%2d%n%c%2d:%2d%n:%2d%n", &t.year, &t.month, &t.day, &used,
                              &sep, &t.hour, &t.minute, &used, &t.second, &used);
    if (n == 3) {
        t.hour = t.minute = t.second = 0;
    } else if (n < 6 || (sep != 'T' && sep != ' ')) {
        return std::nullopt;
    } else if (n == 6) {
        t.second = 0;
    }
    if (size_t(used) != s.size()) return std::nullopt;
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return std::nullopt;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    return t;
}

std::string DateTime::ToString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

}  // namespace fw
