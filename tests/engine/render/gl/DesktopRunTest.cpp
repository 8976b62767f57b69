/*
 * Runs the built game binary as a child process and judges it from outside, by its exit status,
 * its printed output and the screenshot it writes. The fixture first checks that the binary exists
 * and that a GL context can be made, then makes a temporary folder for the run's files. One test
 * reads the picture and the frame timings of a good run; the parameterised one checks that bad
 * runs end with the expected status and message.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "engine/Asset.h"
#include "engine/platform/Window.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

/// Runs the game binary from the project folder under the offscreen video driver and silent audio.
testsupport::RunResult RunDalgona(const std::string& arguments) {
    const fs::path binary = fs::path(DALGONA_BINARY_DIR) / "app" / "dalgona";
    const fs::path project = fs::path(eng::Assets::ContentRoot()).parent_path();
    // The project folder becomes the working directory so that relative arguments such as
    // content/scenes/Demo.json resolve. Both paths are quoted here, but the arguments reach the
    // shell as they are, so callers quote their own paths.
    const std::string command = "cd '" + project.string() +
                                "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + binary.string() +
                                "' " + arguments;
    return testsupport::RunCommand(command);
}

class DesktopRun : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(fs::path(DALGONA_BINARY_DIR) / "app" / "dalgona"))
            << "build the dalgona target first";
        // The binary can only be judged where a GL context can be made at all.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        eng::Window::Settings ws;
        ws.width = ws.height = 32;
        ws.hidden = true;
        // The window is only a probe: nothing keeps the returned owner, so it is gone before the
        // test starts the game.
        if (!eng::Window::Open(ws, error)) GTEST_SKIP() << "no OpenGL context can be made here: " << error;
        folder =
            fs::temp_directory_path() / ("dalgona-desktop-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name contains a slash, as in EndsWithAClearMessage/MissingScene,
        // so this path can be two levels deep.
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        // TearDown also runs after a failed or skipped SetUp, when folder is still empty.
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
    std::string DataDir() const { return "--data-dir '" + (folder / "data").string() + "'"; }
    fs::path folder;
};

TEST_F(DesktopRun, DemoSceneScreenshotShowsTheSceneAndFramesAreCounted) {
    const fs::path shot = folder / "x.png";
    const testsupport::RunResult r =
        RunDalgona("--scene content/scenes/Demo.json --seconds 1 --size 320x240 --fps --screenshot '" +
                   shot.string() + "' " + DataDir());
    ASSERT_EQ(r.status, 0) << r.output;

    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes stb return packed RGB whatever the file holds, which the i * 3
    // indexing below relies on.
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(pixels) << "no readable PNG at " << shot << "\n" << r.output;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // A lit, shaded scene has many colours; a blank or cleared frame has one.
    std::set<uint32_t> colours;
    // Each pixel is packed as 0xRRGGBB, so 255, 128, 0 becomes 0xFF8000 and equal colours collapse
    // into one entry.
    for (int i = 0; i < w * h; ++i)
        colours.insert(uint32_t(pixels[i * 3]) << 16 | uint32_t(pixels[i * 3 + 1]) << 8 | pixels[i * 3 + 2]);
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 50u) << "the screenshot looks blank";

    // The matches point into r.output, so that string must outlive m.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        r.output, m,
        std::regex(R"(fps: frames=(\d+) median_ms=([\d.]+) p99_ms=([\d.]+) first_frame_ms=([\d.]+))")))
        << r.output;
    EXPECT_GT(std::stoi(m[1]), 1);
    EXPECT_LE(std::stod(m[2]), std::stod(m[3])) << "the median is no larger than the 99th percentile";
    EXPECT_GT(std::stod(m[4]), 0.0);
}

struct BadRunCase {
    const char* name;
    const char* arguments;
    int status;
    const char* message;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside DesktopRun's.
class DesktopBadRun : public DesktopRun, public ::testing::WithParamInterface<BadRunCase> {};

TEST_P(DesktopBadRun, EndsWithAClearMessage) {
    const BadRunCase& c = GetParam();
    const testsupport::RunResult r = RunDalgona(std::string(c.arguments) + " " + DataDir());
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DesktopBadRun,
    ::testing::Values(
        BadRunCase{"MissingScene", "--scene content/scenes/NoSuchScene.json --seconds 0.2", 2,
                   "NoSuchScene.json"},
        BadRunCase{"UnwritableScreenshot",
                   "--scene content/scenes/Demo.json --seconds 0.2 --screenshot /nonexistent/dir/x.png", 1,
                   "cannot write /nonexistent/dir/x.png"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
