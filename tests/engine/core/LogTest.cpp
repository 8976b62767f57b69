#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

using namespace eng;

namespace {

// The sound device opens on a thread of its own during start-up, so lines may come from two threads
// at once: every line must arrive, whole, in the captures and in the log file.
TEST(Log, LinesWrittenFromTwoThreadsAllArriveWhole) {
    constexpr int kLines = 2000;
    const std::string path = (std::filesystem::path(testing::TempDir()) / "two_threads.log").string();
    std::filesystem::remove(path);
    Log::SetStderrEnabled(false);
    Log::SetFile(path);
    LogCapture outer;
    {
        LogCapture inner;
        auto write = [](const char* who) {
            for (int i = 0; i < kLines; ++i)
                Log::Info(std::string(who) + " line " + std::to_string(i) + " ends");
        };
        std::thread a(write, "first");
        std::thread b(write, "second");
        a.join();
        b.join();
        EXPECT_EQ(inner.Count("first line "), size_t(kLines));
        EXPECT_EQ(inner.Count("second line "), size_t(kLines));
    }
    Log::SetFile("");
    Log::SetStderrEnabled(true);
    EXPECT_EQ(outer.Lines().size(), size_t(2 * kLines));

    std::ifstream in(path);
    std::string line;
    int first = 0, second = 0, broken = 0;
    while (std::getline(in, line)) {
        const bool whole = line.rfind("[info] ", 0) == 0 && line.ends_with(" ends");
        if (!whole)
            ++broken;
        else if (line.find("[info] first line ") == 0)
            ++first;
        else if (line.find("[info] second line ") == 0)
            ++second;
        else
            ++broken;
    }
    EXPECT_EQ(first, kLines);
    EXPECT_EQ(second, kLines);
    EXPECT_EQ(broken, 0);
}

}  // namespace
