/*
 * Starts the built game as a child process with scripted taps on the settings button and then the
 * Facebook button, and judges from its output and a marker file what became of the link. Each case
 * works in a folder of its own holding the fake opener, the tap script and the game's data, so the
 * two runs share nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

// Runs that no person watches follow a link without starting a program: a stand-in xdg-open first on
// the PATH leaves a file when anything starts it, and the trace still reports the link.
struct RunCase {
    const char* name;
    const char* mode;  // the run's own options
};

class UrlOpenerRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(UrlOpenerRunTest, ALinkIsRecordedAndNoProgramStarts) {
    const RunCase& c = GetParam();
    const fs::path dir = fs::path(::testing::TempDir()) / ("dalgona-opener-" + std::string(c.name));
    // The removal at the end is not reached after a skip or a fatal failure, and a marker left
    // from such a run would fail this one.
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    const fs::path marker = dir / "started";
    const fs::path opener = dir / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\necho \"$@\" >> '" << marker.string() << "'\n";
    // A PATH lookup passes over a file without execute permission and could then find a real
    // xdg-open further along.
    fs::permissions(opener, fs::perms::owner_all);
    std::ofstream(dir / "taps.jsonl") << "{\"t\": 3.0, \"click\": \"SettingsButton\"}\n"
                                      << "{\"t\": 4.0, \"click\": \"FacebookButton\"}\n";
    const std::string cmd = "PATH='" + (dir / "bin").string() +
                            "':\"$PATH\" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            std::string(DALGONA_BINARY_DIR) + "/app/dalgona' " + c.mode +
                            " --size 360x640 --seconds 6 --trace --data-dir '" + (dir / "data").string() +
                            "' --script '" + (dir / "taps.jsonl").string() + "'";
    const testsupport::RunResult r = testsupport::RunCommand(cmd);
    const std::string& output = r.output;
    ASSERT_NE(r.status, -1) << output;
    // Only the windowed case may be skipped, since a headless run needs no display; there the same
    // result fails the test.
    if (std::string(c.mode) != "--headless" && r.status == 1 && output.find("error:") != std::string::npos)
        GTEST_SKIP() << "no window or GL context on this machine: " << output;
    EXPECT_EQ(r.status, 0) << output;
    EXPECT_NE(output.find("\"UrlOpened\""), std::string::npos) << output;
    EXPECT_NE(output.find("social-a.example.com"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(marker)) << "a program was started for the link";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Runs, UrlOpenerRunTest,
                         ::testing::Values(RunCase{"Headless", "--headless"},
                                           RunCase{"OffscreenWindow", "--fixed-step"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
