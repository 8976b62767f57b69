/*
 * Answers questions about the host machine and the user's region from firmware data, uname, the
 * environment and ICU. The vibration handler, locale override and app list are process-wide state
 * that the setters replace and the queries read. For countries, CountryCode picks a locale,
 * RegionOf reduces it to a two-letter code and CountryNameOf turns that into an English name. An
 * empty string means unknown along that whole path.
 */
#include "engine/SystemInfo.h"

#include <sys/utsname.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <unordered_set>

namespace eng {
namespace {

std::function<void(std::int64_t)> vibrationHandler;
std::optional<std::string> localeOverride;

std::string Trimmed(std::string s) {
    auto space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.back())) s.pop_back();
    size_t start = 0;
    while (start < s.size() && space(s[start])) ++start;
    return s.substr(start);
}

// Firmware often carries vendor placeholders instead of a name.
bool IsPlaceholder(const std::string& name) {
    static const char* const placeholders[] = {"To be filled by O.E.M.", "System Product Name",
                                               "Default string", "Not Specified", "None"};
    return std::any_of(std::begin(placeholders), std::end(placeholders),
                       [&](const char* p) { return name == p; });
}

// POSIX precedence for the messages category: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
std::optional<std::string> EnvironmentLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, so LC_ALL="" with LANG="de_DE.UTF-8"
        // yields the latter.
        if (value && *value) return std::string(value);
    }
    return std::nullopt;
}

// Accepts two-letter regions only: "de_DE" gives "DE", while "es_419" has the numeric region "419"
// and gives an empty string.
std::string RegionOf(const icu::Locale& locale) {
    std::string region = locale.getCountry();
    bool letters = region.size() == 2 && std::all_of(region.begin(), region.end(), [](char c) {
                       return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                   });
    if (!letters) return {};
    for (char& c : region) c = char(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

}  // namespace

std::string SystemInfo::deviceModel() {
    // Read once, on the first call, and kept for the life of the process. If the file cannot be
    // opened, name stays empty and the result is "Desktop".
    static const std::string model = [] {
        std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
        std::string name;
        std::getline(in, name);
        name = Trimmed(name);
        return name.empty() || IsPlaceholder(name) ? std::string("Desktop") : name;
    }();
    return model;
}

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

bool SystemInfo::supportsVibration() {
    return bool(vibrationHandler);
}

void SystemInfo::Vibrate(std::int64_t milliseconds) {
    // Zero and negative durations are dropped here, so a handler receives positive values only.
    if (vibrationHandler && milliseconds > 0) vibrationHandler(milliseconds);
}

void SystemInfo::SetVibrationHandler(std::function<void(std::int64_t)> handler) {
    vibrationHandler = std::move(handler);
}

std::string SystemInfo::CountryCode() {
    // The override wins over the environment, and whichever name is found is final: if it carries
    // no region the result is empty, and ICU's default is not consulted.
    std::optional<std::string> name = localeOverride ? localeOverride : EnvironmentLocale();
    if (name) return RegionOf(icu::Locale(name->c_str()));
    // ICU turns the C locale into en_US_POSIX, which claims a region the user never chose.
    const icu::Locale& fallback = icu::Locale::getDefault();
    if (std::string_view(fallback.getVariant()) == "POSIX") return {};
    return RegionOf(fallback);
}

std::string SystemInfo::CountryName() {
    return CountryNameOf(CountryCode());
}

std::string SystemInfo::CountryNameOf(std::string_view code) {
    std::string region(code);
    if (region.size() != 2) return {};
    // Uppercasing comes first because the echo and "ZZ" checks below compare against uppercase
    // codes; "de" becomes "DE" and then "Germany".
    for (char& c : region) c = char(std::toupper(static_cast<unsigned char>(c)));
    icu::UnicodeString display;
    // The language is left blank since only the region matters, and the display language is fixed
    // to English so names do not vary with the user's locale.
    icu::Locale("", region.c_str()).getDisplayCountry(icu::Locale::getEnglish(), display);
    std::string out;
    display.toUTF8String(out);
    // ICU echoes codes it has no name for, and names "ZZ" as the unknown region.
    if (out.empty() || out == region || region == "ZZ") return {};
    return out;
}

std::vector<std::string> SystemInfo::KnownCountryNames() {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    int count = 0;
    const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
    for (int i = 0; i < count; ++i) {
        std::string name = CountryNameOf(RegionOf(locales[i]));
        // Locales without a usable region give an empty name and are skipped. Several locales can
        // share a country, as de_CH and fr_CH do, so seen keeps the first; it stores its own copy
        // before name is moved.
        if (!name.empty() && seen.insert(name).second) names.push_back(std::move(name));
    }
    return names;
}

void SystemInfo::SetLocaleOverride(std::optional<std::string> locale) {
    localeOverride = std::move(locale);
}

namespace {
std::vector<std::string>& InstalledApps() {
    static std::vector<std::string> apps;
    return apps;
}
}  // namespace

// Matches the whole identifier, case included, against the list last given to SetInstalledApps;
// until then the list is empty and the answer is false.
bool SystemInfo::IsAppInstalled(std::string_view appId) {
    const auto& apps = InstalledApps();
    return std::find(apps.begin(), apps.end(), appId) != apps.end();
}

void SystemInfo::SetInstalledApps(std::vector<std::string> appIds) {
    InstalledApps() = std::move(appIds);
}

}  // namespace eng
