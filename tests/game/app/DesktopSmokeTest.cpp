#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/RunCommand.h"

namespace {

// The window front end on SDL's offscreen driver: the title behind the logo, then one round played by
// the bot through injected input, then a screenshot. Checks the run ends cleanly and the picture shows
// something rather than one flat colour.
TEST(DesktopSmoke, TitleAndOneBotRoundEndCleanlyWithAPicture) {
    const std::string png = ::testing::TempDir() + "/dalgona-smoke.png";
    std::remove(png.c_str());
    const std::string cmd =
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(DALGONA_BINARY_DIR) +
        "/app/dalgona --fixed-step --size 360x640 --seed 9 --autoplay 0.3 --rounds 1 --data-dir " +
        ::testing::TempDir() + "/dalgona-smoke --screenshot " + png;
    const testsupport::RunResult r = testsupport::RunCommand(cmd);
    const std::string& output = r.output;
    ASSERT_NE(r.status, -1) << output;
    // The front end exits 1 with one error line when it cannot open any window or GL context at all.
    if (r.status == 1 && output.find("round 1 done") == std::string::npos &&
        output.find("error:") != std::string::npos)
        GTEST_SKIP() << "no window or GL context on this machine: " << output;
    EXPECT_EQ(r.status, 0) << output;
    EXPECT_NE(output.find("round 1 done"), std::string::npos) << output;
    EXPECT_EQ(output.find("[error]"), std::string::npos) << output;

    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr) << "no screenshot at " << png;
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    // A real frame has many distinct colours; a blank or cleared one has one or two.
    int distinct = 0;
    std::array<bool, 4096> seen{};
    for (int i = 0; i < w * h; ++i) {
        const int key = (img[i * 3] >> 4) << 8 | (img[i * 3 + 1] >> 4) << 4 | (img[i * 3 + 2] >> 4);
        if (!seen[size_t(key)]) {
            seen[size_t(key)] = true;
            ++distinct;
        }
    }
    stbi_image_free(img);
    EXPECT_GT(distinct, 40);
}

}  // namespace
