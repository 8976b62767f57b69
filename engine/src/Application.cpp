/*
 * Gives the game its folders, its quit and network state, and a checked way to hand links to the
 * desktop. A link goes through CheckURL first, and just the rebuilt text it returns reaches an
 * opener; the URL watcher then hears the outcome, refusals included. The folder getters share one
 * data directory: while it is empty they follow the XDG variables and the product name, and once
 * it is set the data, cache and state folders all lie at or under it. They create their folder
 * when asked for it.
 */
#include "engine/Application.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/Asset.h"
#include "engine/Log.h"
#include "engine/platform/NetworkRoutes.h"

extern char** environ;

namespace eng {
namespace {

namespace fs = std::filesystem;

// Long enough for a mail link with an escaped body, short enough to stay far from argv limits.
constexpr size_t kMaxUrlLength = 16384;

std::string dataDirectory;
// An empty optional leaves the answer to the route check; a set value wins, NotReachable included.
std::optional<NetworkReachability> reachabilityOverride;
std::function<bool(const std::string&)> urlOpener;
bool desktopOpener = false;
std::function<void(const std::string&, bool, const std::string&)> urlWatcher;

// Tries HOME, then the user database, then the temporary folder. A relative HOME is skipped, since
// it would change meaning with the working directory.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    std::array<char, 4096> buf{};
    passwd pw{};
    passwd* result = nullptr;
    // getpwuid_r reports a missing user as success with a null result, so both are tested. An
    // entry too long for the buffer is an error and falls through to the temporary folder.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    std::error_code ec;
    return fs::temp_directory_path(ec).string();
}

// The XDG base-directory rule: a relative value is invalid and must be ignored.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return HomeFolder() + fallbackUnderHome;
}

// Returns an empty string on failure, so a caller must test it before adding a file name, or the
// name would land at the root. A folder that already exists is no error.
std::string Created(const std::string& dir, const char* what) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Error(std::string("Application: cannot create the ") + what + " folder " + dir + ": " +
                   ec.message());
        return {};
    }
    return dir;
}

bool IsSchemeChar(char c, bool first) {
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == '~';
}

// Checks "//host[:port]" up to the path; user info is refused because it is how links disguise their host.
bool CheckAuthority(std::string_view rest, std::string& reason) {
    if (rest.substr(0, 2) != "//") {
        reason = "missing '//' after the scheme";
        return false;
    }
    std::string_view authority = rest.substr(2);
    // The host part ends at the first path, query or fragment mark: "//a.com:80/x?y" leaves
    // "a.com:80". Without such a mark the whole rest is taken.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        reason = "user information in the address";
        return false;
    }
    std::string_view host = authority, port;
    // An IPv6 address has colons of its own, so the brackets must be matched before a colon can be
    // read as the start of the port.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            reason = "unterminated IPv6 address";
            return false;
        }
        for (char c : authority.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') {
                reason = "bad IPv6 address";
                return false;
            }
        // The brackets stay in the host: the checks below use them to spot an empty "[]" and to
        // skip the host name characters.
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') {
            reason = "bad characters after the IPv6 address";
            return false;
        }
        if (!after.empty()) port = after.substr(1);
    } else if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty() || host == "[]") {
        reason = "no host";
        return false;
    }
    if (host[0] != '[')
        for (char c : host)
            if (!IsHostChar(c)) {
                reason = "bad character in the host";
                return false;
            }
    // A missing or empty port has size zero and passes both this check and the digit loop.
    if (port.size() > 5) {
        reason = "bad port";
        return false;
    }
    for (char c : port)
        if (c < '0' || c > '9') {
            reason = "bad port";
            return false;
        }
    return true;
}

// Bytes a URI may not carry raw; the opener and the program behind it get a well-formed URI.
bool NeedsEscape(unsigned char c) {
    return c >= 0x80 || c == ' ' || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
           c == '{' || c == '|' || c == '}';
}

// The child is reaped off the main thread, so the game neither waits for the browser nor leaves zombies.
bool SpawnXdgOpen(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets an empty standard input, so it cannot read from the terminal the game was
    // started in.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    // argv needs writable character arrays, hence the copies. No shell is involved, so the whole
    // URL arrives as one argument whatever characters it holds.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, which is why rc and not errno is turned into
    // text below.
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error(std::string("Application: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // The pid is captured by value because the thread outlives this call. The exit status is
    // dropped, so a true result means that xdg-open started, not that a page opened.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace

// Asks the handler first, if one is set, and a false answer leaves quitRequested as it was.
// Agreement just raises the flag; nothing is shut down here.
bool Application::Quit() {
    if (wantsToQuit && !wantsToQuit()) {
        Log::Info("Application: quit refused by the quit-request handler.");
        return false;
    }
    quitRequested = true;
    return true;
}

std::string Application::XdgDataHome() {
    return XdgFolder("XDG_DATA_HOME", "/.local/share");
}
std::string Application::XdgCacheHome() {
    return XdgFolder("XDG_CACHE_HOME", "/.cache");
}
std::string Application::XdgStateHome() {
    return XdgFolder("XDG_STATE_HOME", "/.local/state");
}

void Application::SetDataDirectory(const std::string& dir) {
    // Made absolute once, against the folder the app started in: a relative folder would be read
    // later as a content path (a cached video's path, for one) and land in the content folder.
    std::error_code ec;
    // An empty dir stays empty, which returns the folder getters to the XDG rules. If the path
    // cannot be made absolute, dir is kept as given.
    const std::filesystem::path absolute =
        dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir, ec);
    dataDirectory = ec ? dir : absolute.lexically_normal().string();
    while (dataDirectory.size() > 1 && dataDirectory.back() == '/') dataDirectory.pop_back();
}

// Turns the product name into one plain ASCII folder name: "My Game_2!" becomes "my-game_2".
// Slashes are dropped, and so are dots before the first kept character, so the result is never
// "..", hidden or more than one level deep. A name with nothing left becomes "app".
std::string Application::productFolder() {
    std::string folder;
    for (const char ch : productName) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) && c < 0x80)
            folder += char(std::tolower(c));
        else if (c == ' ' || c == '-')
            folder += '-';
        else if ((c == '_' || c == '.') && !folder.empty())
            folder += char(c);
    }
    return folder.empty() ? "app" : folder;
}

std::string Application::temporaryCachePath() {
    return Created(dataDirectory.empty() ? XdgCacheHome() + "/" + productFolder() : dataDirectory + "/cache",
                   "cache");
}

std::string Application::persistentDataPath() {
    return Created(dataDirectory.empty() ? XdgDataHome() + "/" + productFolder() : dataDirectory, "data");
}

std::string Application::statePath() {
    // Unlike the cache and data folders, the default state folder does not depend on the product
    // name.
    return Created(dataDirectory.empty() ? XdgStateHome() + "/dalgona" : dataDirectory + "/state", "state");
}

std::string Application::streamingAssetsPath() {
    return Assets::ContentRoot();
}

NetworkReachability Application::internetReachability() {
    if (reachabilityOverride) return *reachabilityOverride;
    return NetworkRoutes::DefaultRouteUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                           : NetworkReachability::NotReachable;
}

void Application::SetInternetReachabilityOverride(std::optional<NetworkReachability> value) {
    reachabilityOverride = value;
}

// Returns the URL rebuilt with a lower-case scheme and escaped bytes, or nothing when it is
// refused. The reason may be null and is written just on refusal.
std::optional<std::string> Application::CheckURL(std::string_view url, std::string* reason) {
    std::string why;
    auto refuse = [&](std::string text) -> std::optional<std::string> {
        if (reason) *reason = std::move(text);
        return std::nullopt;
    };
    if (url.empty()) return refuse("empty URL");
    if (url.size() > kMaxUrlLength)
        return refuse("URL longer than " + std::to_string(kMaxUrlLength) + " bytes");
    for (char c : url) {
        auto b = static_cast<unsigned char>(c);
        // Control characters are refused rather than escaped, so a line break never gets as far as
        // the opener.
        if (b < 0x20 || b == 0x7f) return refuse("control character in the URL");
    }
    // A colon at position zero would mean an empty scheme, which the loop below would let through
    // without looking at a character.
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return refuse("no scheme");
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        if (!IsSchemeChar(url[i], i == 0)) return refuse("malformed scheme");
        scheme += char(std::tolower(static_cast<unsigned char>(url[i])));
    }
    std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (!CheckAuthority(rest, why)) return refuse(why);
    } else if (scheme == "mailto") {
        if (rest.empty()) return refuse("empty mail address");
    } else {
        return refuse("scheme '" + scheme + "' is not allowed");
    }
    std::string out = scheme + ":";
    // An escaped byte grows from one character to three; the spare room covers a few of them, and
    // more just reallocates.
    out.reserve(url.size() + 16);
    static constexpr char hex[] = "0123456789ABCDEF";
    for (char c : rest) {
        auto b = static_cast<unsigned char>(c);
        // A percent sign is not in the escape set, so "a%20b" stays as it is instead of becoming
        // "a%2520b". A raw byte 0xC3 is written as "%C3", high half first.
        if (NeedsEscape(b)) {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool Application::OpenURL(std::string_view url) {
    std::string reason;
    std::optional<std::string> checked = CheckURL(url, &reason);
    if (!checked) {
        // The URL is outside input: a bounded prefix, control characters masked, so it cannot forge log
        // lines.
        std::string shown(url.substr(0, 200));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        Log::Warning("Application: refused to open URL (" + shown + "): " + reason);
        if (urlWatcher) urlWatcher(shown, false, reason);
        return false;
    }
    // Stays true when neither opener is available, so a run without a desktop still records the
    // URL and reports success. A custom opener takes precedence over the desktop one.
    bool opened = true;
    if (urlOpener)
        opened = urlOpener(*checked);
    else if (desktopOpener)
        opened = SpawnXdgOpen(*checked);
    else
        Log::Info("Application: no desktop session, the URL is recorded, not opened: " + *checked);
    if (opened) openedUrls.push_back(*checked);
    if (urlWatcher) urlWatcher(*checked, opened, opened ? std::string() : "the opener failed");
    return opened;
}

void Application::SetUrlWatcher(std::function<void(const std::string&, bool, const std::string&)> watcher) {
    urlWatcher = std::move(watcher);
}

// Escapes text for use inside a query, not a whole URL: "a b&c" becomes "a+b%26c". A space turns
// into a plus sign here, while CheckURL writes it as "%20".
std::string Application::EscapeURL(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        // isalnum is undefined for negative values, so the byte is made unsigned first. The test
        // against 0x80 keeps a locale from passing non-ASCII letters unescaped.
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) && b < 0x80) {
            out += c;
        } else if (c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    urlOpener = std::move(opener);
}

void Application::AllowDesktopOpener(bool allow) {
    desktopOpener = allow;
}

}  // namespace eng
