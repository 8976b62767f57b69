#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// What the app may know about, or ask of, the device it runs on.
class SystemInfo {
  public:
    /// The machine's product name from the firmware tables, or "Desktop" when it reports none.
    static std::string deviceModel();
    /// The kernel's name, release and machine, as in "Linux 6.1.0-18-amd64 x86_64".
    static std::string operatingSystem();

    /// True when a back end has wired a vibration device (a rumbling gamepad on desktop).
    static bool supportsVibration();
    /// Vibrates for that many milliseconds when a device is wired; otherwise does nothing.
    static void Vibrate(std::int64_t milliseconds);
    /// Wires the vibration device; an empty function unwires it.
    static void SetVibrationHandler(std::function<void(std::int64_t)> handler);

    /// The user's two-letter region code ("DE") from LC_ALL, LC_MESSAGES or LANG (else ICU's default
    /// locale); empty when the locale names no region.
    static std::string CountryCode();
    /// The English name of the user's region ("Germany"); empty when there is none or it is unknown.
    static std::string CountryName();
    /// The English name of a two-letter region code; empty when unknown.
    static std::string CountryNameOf(std::string_view code);
    /// The English names of the regions of every locale ICU knows, each once, in ICU's order.
    static std::vector<std::string> KnownCountryNames();
    /// Uses this locale name (e.g. "fr_CI.UTF-8") instead of the environment's; nullopt undoes it.
    static void SetLocaleOverride(std::optional<std::string> locale);

    /// Whether another app with this id is installed. A desktop has no app store: the apps listed by
    /// SetInstalledApps (the desktop's settings) count as installed, nothing else.
    static bool IsAppInstalled(std::string_view appId);
    /// The app ids the desktop reports installed.
    static void SetInstalledApps(std::vector<std::string> appIds);
};

}  // namespace eng
