#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// How the device can reach the internet right now.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// Application-wide services: quitting, frame pacing settings, the app's folders, reachability, URLs.
class Application {
  public:
    /// Asks the app to quit at the end of the frame; wantsToQuit may refuse. Returns whether it will quit.
    static bool Quit();
    /// True once a quit was requested and not refused; the front end ends its loop on it.
    static bool QuitRequested() { return quitRequested; }
    /// Forgets a granted quit request (for front ends that restart, and tests).
    static void ResetQuit() { quitRequested = false; }

    /// Consulted by Quit; returning false keeps the app running (e.g. to show a quit dialog first).
    static inline std::function<bool()> wantsToQuit;
    /// Keep updating while the window has no focus.
    static inline bool runInBackground = false;
    /// Frames per second the desktop front end paces to; -1 means the platform default.
    static inline int targetFrameRate = -1;
    /// Sleep timeout value meaning the screen never dims.
    static constexpr int NeverSleep = -1;
    /// Sleep timeout value meaning the OS decides.
    static constexpr int SystemSetting = -2;
    /// How long the screen may stay idle before dimming, or NeverSleep / SystemSetting.
    static inline int sleepTimeout = SystemSetting;
    /// The product's display name; the app's own folders are named after it (productFolder).
    static inline std::string productName = "Dalgona";
    /// The folder name of the app's data and cache: productName in lower case, spaces as '-', only
    /// letters, digits, '-', '_' and '.' kept, no leading dot; "app" when nothing is left.
    static std::string productFolder();

    /// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
    static std::string XdgDataHome();
    /// $XDG_CACHE_HOME, or ~/.cache when it is unset or not absolute.
    static std::string XdgCacheHome();
    /// $XDG_STATE_HOME, or ~/.local/state when it is unset or not absolute.
    static std::string XdgStateHome();
    /// Puts the data and cache folders under one folder (the command line's --data-dir), taken as
    /// absolute against the current folder; empty undoes it.
    static void SetDataDirectory(const std::string& dir);
    /// The app's cache folder (XDG cache + "/" + productFolder()), created on demand; empty if it cannot be
    /// created.
    static std::string temporaryCachePath();
    /// The app's data folder (XDG data + "/" + productFolder()), created on demand; empty if it cannot be
    /// created.
    static std::string persistentDataPath();
    /// The app's state folder, where its log goes (XDG state + "/dalgona"; "state" under --data-dir),
    /// created on demand; empty if it cannot be created.
    static std::string statePath();
    /// The folder of the built-in content, read-only.
    static std::string streamingAssetsPath();

    /// Reachable over the local network when an interface other than loopback is up and a default route
    /// leads through it (or as overridden).
    static NetworkReachability internetReachability();
    /// Forces the answer of internetReachability (tests, --offline); nullopt asks the system again.
    static void SetInternetReachabilityOverride(std::optional<NetworkReachability> value);

    /// Opens an http, https or mailto URL with the desktop's opener; anything else is logged and refused.
    /// Outside a desktop session (see AllowDesktopOpener) an accepted URL is recorded and logged, not
    /// opened, and counts as opened.
    static bool OpenURL(std::string_view url);
    /// The URL OpenURL would hand to the opener (lower-case scheme, unsafe bytes percent-encoded),
    /// or nullopt with the reason when the URL is refused.
    static std::optional<std::string> CheckURL(std::string_view url, std::string* reason = nullptr);
    /// Replaces the process that opens URLs (tests and headless runs); an empty function restores the
    /// default (xdg-open in a desktop session, recording otherwise).
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    /// Lets OpenURL start the desktop's opener (xdg-open). Off unless a window stands on a real display
    /// with a person at it: headless runs, tests, benchmarks, scripted and offscreen runs never start
    /// a program.
    static void AllowDesktopOpener(bool allow);
    /// Called for every URL OpenURL is asked to open: the URL (as handed to the opener when it was
    /// accepted), whether it was opened, and why not; an empty function stops the reports.
    static void SetUrlWatcher(
        std::function<void(const std::string& url, bool opened, const std::string& reason)> watcher);
    /// Percent-encodes text as UTF-8 for a URL query value: letters, digits and "-_.~" stay, a space
    /// becomes "+", every other byte %XX.
    static std::string EscapeURL(std::string_view text);
    /// Every URL handed successfully to the opener, oldest first.
    static const std::vector<std::string>& OpenedUrls() { return openedUrls; }
    /// Forgets the recorded URLs.
    static void ClearOpenedUrls() { openedUrls.clear(); }

  private:
    static inline bool quitRequested = false;
    static inline std::vector<std::string> openedUrls;
};

}  // namespace eng
