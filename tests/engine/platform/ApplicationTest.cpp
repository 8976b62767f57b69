/*
 * Checks the application-wide services: opening links, quitting, network reachability, the folders
 * for data, cache and state, and URL escaping. A link passes through OpenURL, which refuses it or
 * hands a normalized form to the opener, records it when the opener succeeds and tells the
 * watcher. The state sits behind static members of Application or in environment variables, so
 * fixtures and tests must put back what they change, or later tests in the process would see it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;
using eng::Application;
using eng::LogCapture;
using eng::LogLevel;

// Records what would have been opened instead of starting a browser.
class ApplicationOpenURLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        Application::ClearOpenedUrls();
        // The opener holds a pointer to this fixture and reads openerSucceeds at call time, so a
        // test may flip the flag later. TearDown has to replace it before the fixture dies.
        Application::SetUrlOpener([this](const std::string& url) {
            handed.push_back(url);
            return openerSucceeds;
        });
    }
    void TearDown() override {
        Application::SetUrlOpener({});
        Application::ClearOpenedUrls();
        eng::Log::SetStderrEnabled(true);
    }
    std::vector<std::string> handed;
    bool openerSucceeds = true;
};

struct UrlCase {
    const char* url;
    const char* opened;  // what the opener receives; null when the URL is refused
};

// Keeps test names printable: some cases carry control characters on purpose.
void PrintTo(const UrlCase& c, std::ostream* os) {
    for (const char* p = c.url; *p; ++p) *os << (*p > 0x20 && *p < 0x7f ? *p : '?');
}

class ApplicationOpenURLTableTest : public ApplicationOpenURLTest,
                                    public ::testing::WithParamInterface<UrlCase> {};

TEST_P(ApplicationOpenURLTableTest, OpensOnlyWebAndMailLinks) {
    const UrlCase& c = GetParam();
    LogCapture log;
    bool opened = Application::OpenURL(c.url);
    if (c.opened) {
        EXPECT_TRUE(opened);
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0], c.opened);
        EXPECT_EQ(Application::OpenedUrls(), handed);
    } else {
        EXPECT_FALSE(opened);
        EXPECT_TRUE(handed.empty());
        EXPECT_TRUE(Application::OpenedUrls().empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused to open URL"));
        // A line break in the URL must not reach the log raw, where it would look like the start
        // of a separate entry.
        for (auto& line : log.Lines())
            EXPECT_EQ(line.text.find('\n'), std::string::npos) << "log line forged";
    }
}

// The accepted cases fix the normal form: the scheme becomes lower case while the host keeps its
// case, and spaces, quotes and non-ASCII bytes are percent-encoded. Escapes already present stay,
// so "My Game&body=Nice%20game" becomes "My%20Game&body=Nice%20game" and not a doubled %2520. The
// refused cases cover other schemes, a missing or malformed host, text before an @ in a web
// address, a port with letters, control characters and a mailto with no address.
INSTANTIATE_TEST_SUITE_P(
    Schemes, ApplicationOpenURLTableTest,
    ::testing::Values(
        UrlCase{"https://example.com/store/apps/details?id=com.example.game",
                "https://example.com/store/apps/details?id=com.example.game"},
        UrlCase{"http://example.com", "http://example.com"}, UrlCase{"HTTP://x", "http://x"},
        UrlCase{"HtTpS://Example.com:8443/a#frag", "https://Example.com:8443/a#frag"},
        UrlCase{"http://[::1]:8080/", "http://[::1]:8080/"},
        UrlCase{"mailto:help@example.com?subject=My Game&body=Nice%20game",
                "mailto:help@example.com?subject=My%20Game&body=Nice%20game"},
        UrlCase{"MAILTO:a@b.c", "mailto:a@b.c"},
        UrlCase{"https://example.com/caf\xC3\xA9 \"x\"", "https://example.com/caf%C3%A9%20%22x%22"},
        UrlCase{"javascript:alert(1)", nullptr}, UrlCase{"JavaScript://example.com/%0aalert(1)", nullptr},
        UrlCase{"file:///etc/passwd", nullptr}, UrlCase{"data:text/html,hi", nullptr},
        UrlCase{"ftp://example.com", nullptr}, UrlCase{"httpx://example.com", nullptr}, UrlCase{"", nullptr},
        UrlCase{"example.com", nullptr}, UrlCase{":http://x", nullptr},
        UrlCase{" http://example.com", nullptr}, UrlCase{"-http://example.com", nullptr},
        UrlCase{"http:example.com", nullptr}, UrlCase{"http://", nullptr},
        UrlCase{"http:///etc/passwd", nullptr}, UrlCase{"http://a b.com", nullptr},
        UrlCase{"http://good.com@evil.com/", nullptr}, UrlCase{"http://example.com:80x/", nullptr},
        UrlCase{"http://example.com\\@evil.com", nullptr},
        UrlCase{"http://example.com/\nX-Injected: 1", nullptr}, UrlCase{"http://example.com/\r", nullptr},
        UrlCase{"mailto:a@b.c?body=line\nline", nullptr}, UrlCase{"http://example.com/\x7f", nullptr},
        UrlCase{"mailto:", nullptr}));

TEST_F(ApplicationOpenURLTest, AFailingOpenerIsNotRecorded) {
    openerSucceeds = false;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    // The opener was called once, yet the list stays empty: a link is recorded after success, not
    // before the attempt.
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(ApplicationOpenURLTest, OverlongURLsAreRefused) {
    // The URL is well formed and 20,020 characters long, so length alone is the reason for
    // refusal.
    std::string url = "https://example.com/" + std::string(20000, 'a');
    EXPECT_FALSE(Application::OpenURL(url));
    EXPECT_TRUE(handed.empty());
}

// Which runs may start the desktop's opener: only one the desktop front end marks as attended. A
// stand-in xdg-open first on the PATH appends each URL it is started with to a file.
struct OpenerCase {
    const char* name;
    bool desktop;  // AllowDesktopOpener(true)
    bool started;
};

class ApplicationDesktopOpenerTest : public ::testing::TestWithParam<OpenerCase> {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        Application::ClearOpenedUrls();
        dir = fs::path(::testing::TempDir()) / ("dalgona-xdg-" + std::to_string(getpid()));
        fs::create_directories(dir);
        marker = dir / "started";
        fs::remove(marker);
        const fs::path opener = dir / "xdg-open";
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is run.
        std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << marker.string() << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    }
    void TearDown() override {
        Application::AllowDesktopOpener(false);
        Application::ClearOpenedUrls();
        setenv("PATH", savedPath.c_str(), 1);
        fs::remove_all(dir);
        eng::Log::SetStderrEnabled(true);
    }
    // What the stand-in was started with, once it wrote every one of `urls` or after five seconds.
    std::string Started(const std::vector<std::string>& urls) {
        std::string text;
        auto all = [&] {
            for (const std::string& u : urls)
                if (text.find(u) == std::string::npos) return false;
            return true;
        };
        for (int i = 0; i < 100; ++i) {
            std::ifstream in(marker);
            // Rereads the whole file on each try; while the marker does not exist yet the text is
            // empty. A hundred tries 50 ms apart make the five seconds.
            text.assign(std::istreambuf_iterator<char>(in), {});
            if (all()) break;
            usleep(50000);
        }
        return text;
    }
    fs::path dir, marker;
    std::string savedPath;
};

TEST_P(ApplicationDesktopOpenerTest, OnlyAnAttendedDesktopRunStartsAProgram) {
    const OpenerCase& c = GetParam();
    Application::AllowDesktopOpener(c.desktop);
    // OpenURL reports success and records the link in both cases; the setting decides just whether
    // a program starts.
    EXPECT_TRUE(Application::OpenURL("https://example.com/first"));
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.com/first"});
    // A second link the stand-in surely gets marks when the first one's start would have shown.
    Application::AllowDesktopOpener(true);
    ASSERT_TRUE(Application::OpenURL("https://example.com/second"));
    // The waiting list depends on the case. When the first link should start nothing, only the
    // second is awaited; otherwise both are, because the two programs may write in either order.
    std::vector<std::string> expected{"https://example.com/second"};
    if (c.started) expected.push_back("https://example.com/first");
    const std::string started = Started(expected);
    ASSERT_NE(started.find("https://example.com/second"), std::string::npos) << "the stand-in never ran";
    EXPECT_EQ(started.find("https://example.com/first") != std::string::npos, c.started) << started;
}

INSTANTIATE_TEST_SUITE_P(Runs, ApplicationDesktopOpenerTest,
                         ::testing::Values(OpenerCase{"NotADesktopSession", false, false},
                                           OpenerCase{"AttendedDesktop", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ApplicationQuit, TheHandlerMayRefuse) {
    eng::Log::SetStderrEnabled(false);
    Application::ResetQuit();
    int asked = 0;
    bool allow = false;
    // Captures locals by reference, so it must be removed before this test returns.
    Application::wantsToQuit = [&] {
        ++asked;
        return allow;
    };
    EXPECT_FALSE(Application::Quit());
    EXPECT_FALSE(Application::QuitRequested());
    allow = true;
    EXPECT_TRUE(Application::Quit());
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(asked, 2);
    Application::wantsToQuit = nullptr;
    Application::ResetQuit();
    EXPECT_TRUE(Application::Quit());
    Application::ResetQuit();
    eng::Log::SetStderrEnabled(true);
}

TEST(ApplicationReachability, TheOverrideWins) {
    Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), eng::NetworkReachability::NotReachable);
    // A second, different value shows that the answer follows the override, since the real network
    // state could match one of them by chance.
    Application::SetInternetReachabilityOverride(eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::internetReachability(), eng::NetworkReachability::ReachableViaCarrierDataNetwork);
    Application::SetInternetReachabilityOverride(std::nullopt);
}

// Environment variables are process-wide: each case restores what it changed.
class ApplicationFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        root = fs::temp_directory_path() / ("dalgona-app-" + std::to_string(getpid()));
        // Starts with no folder at all, so a folder found later was created by the call under
        // test.
        fs::remove_all(root);
        Save("XDG_DATA_HOME");
        Save("XDG_CACHE_HOME");
        Save("XDG_STATE_HOME");
        Save("HOME");
    }
    void TearDown() override {
        // An empty optional means the variable was unset, which differs from set to nothing, so it
        // is unset again.
        for (auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        Application::SetDataDirectory("");
        fs::remove_all(root);
        eng::Log::SetStderrEnabled(true);
    }
    void Save(const std::string& name) {
        const char* v = std::getenv(name.c_str());
        saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    fs::path root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(ApplicationFoldersTest, FollowTheXdgVariablesAndCreateTheFolders) {
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    EXPECT_EQ(Application::persistentDataPath(), (root / "data" / "dalgona").string());
    EXPECT_EQ(Application::temporaryCachePath(), (root / "cache" / "dalgona").string());
    EXPECT_EQ(Application::statePath(), (root / "state" / "dalgona").string());
    // Asking for a path also creates it, parents included, since root did not exist before.
    EXPECT_TRUE(fs::is_directory(root / "data" / "dalgona"));
    EXPECT_TRUE(fs::is_directory(root / "cache" / "dalgona"));
    EXPECT_TRUE(fs::is_directory(root / "state" / "dalgona"));
}

// The folders are named after the product, and never leave the XDG folder whatever the name holds.
TEST_F(ApplicationFoldersTest, TheFolderNameComesFromTheProductName) {
    struct Case {
        const char* product;
        const char* folder;
    };
    // Names become lower case with hyphens for spaces, and slashes, backslashes, colons and
    // leading dots go: "../../etc" ends as "etc", which stays inside the XDG folder. Dots further
    // in survive, as in "v1.2_beta". A name with nothing left, such as "//", becomes "app".
    const Case cases[] = {{"Dalgona", "dalgona"}, {"Dalgona Deluxe", "dalgona-deluxe"},
                          {"../../etc", "etc"},   {".hidden", "hidden"},
                          {"a/b\\c:d", "abcd"},   {"", "app"},
                          {"//", "app"},          {"v1.2_beta", "v1.2_beta"}};
    // Hides the fixture's member of the same name, which TearDown needs and which stays untouched.
    const std::string saved = Application::productName;
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    for (const Case& c : cases) {
        Application::productName = c.product;
        EXPECT_EQ(Application::productFolder(), c.folder) << c.product;
        EXPECT_EQ(Application::persistentDataPath(), (root / "data" / c.folder).string()) << c.product;
        EXPECT_EQ(Application::temporaryCachePath(), (root / "cache" / c.folder).string()) << c.product;
    }
    Application::productName = saved;
}

TEST_F(ApplicationFoldersTest, RelativeXdgValuesAreIgnored) {
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", "relative/data", 1);
    unsetenv("XDG_CACHE_HOME");
    setenv("XDG_STATE_HOME", "", 1);
    EXPECT_EQ(Application::XdgDataHome(), (root / "home" / ".local" / "share").string());
    EXPECT_EQ(Application::XdgCacheHome(), (root / "home" / ".cache").string());
    EXPECT_EQ(Application::XdgStateHome(), (root / "home" / ".local" / "state").string());
}

TEST_F(ApplicationFoldersTest, ADataDirectoryHoldsDataAndCache) {
    // Overrides the XDG layout: data goes straight into this folder, cache and state into
    // subfolders, with no product name added.
    Application::SetDataDirectory((root / "dd").string());
    EXPECT_EQ(Application::persistentDataPath(), (root / "dd").string());
    EXPECT_EQ(Application::temporaryCachePath(), (root / "dd" / "cache").string());
    EXPECT_EQ(Application::statePath(), (root / "dd" / "state").string());
}

TEST_F(ApplicationFoldersTest, AFolderThatCannotBeCreatedIsLoggedAndEmpty) {
    fs::create_directories(root);
    // A plain file where a folder is needed makes creation fail for every user, even one whom
    // permissions would not stop.
    std::ofstream(root / "file") << "x";
    Application::SetDataDirectory((root / "file").string());
    LogCapture log;
    EXPECT_EQ(Application::temporaryCachePath(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, (root / "file").string()));
}

TEST(ApplicationPaths, StreamingAssetsIsTheContentFolder) {
    EXPECT_EQ(Application::streamingAssetsPath(), eng::Assets::ContentRoot());
}

}  // namespace

namespace {

// Reports come for opened links in normalized form, for refused ones as they were given, and for
// those where the opener failed.
TEST_F(ApplicationOpenURLTest, WatcherHearsEveryVerdict) {
    struct Report {
        std::string url;
        bool opened;
        std::string reason;
    };
    std::vector<Report> reports;
    Application::SetUrlWatcher([&](const std::string& url, bool opened, const std::string& reason) {
        reports.push_back({url, opened, reason});
    });
    Application::OpenURL("https://example.org/a b");
    Application::OpenURL("file:///etc/passwd");
    openerSucceeds = false;
    Application::OpenURL("mailto:someone@example.org");
    Application::SetUrlWatcher({});
    // Sent after the watcher is removed, so the count must stay at three. Removal also matters
    // because the watcher refers to the local reports.
    Application::OpenURL("https://example.org/unheard");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].url, "https://example.org/a%20b");
    EXPECT_TRUE(reports[0].opened);
    EXPECT_EQ(reports[1].url, "file:///etc/passwd");
    EXPECT_FALSE(reports[1].opened);
    EXPECT_NE(reports[1].reason.find("not allowed"), std::string::npos);
    EXPECT_FALSE(reports[2].opened);
}

// A space becomes + and a real + becomes %2B, so the two stay distinct. Non-ASCII letters are
// encoded byte by byte, é as %C3%A9, and the unreserved marks - _ . ~ stay. This differs from
// OpenURL, which writes a space as %20.
TEST(ApplicationEscapeURLTest, EncodesLikeAQueryValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"Device Model : X", "Device+Model+%3A+X"},
        {"a+b", "a%2Bb"},
        {"line\n\nnext", "line%0A%0Anext"},
        {"didn't", "didn%27t"},
        {"Réunion", "R%C3%A9union"},
        {"keep-_.~09AZaz", "keep-_.~09AZaz"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Application::EscapeURL(in), out) << in;
}

}  // namespace
