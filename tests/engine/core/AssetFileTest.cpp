/*
 * Checks that reading a file returns its exact bytes and that a failed read leaves the output
 * empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/Asset.h"

using namespace eng;

namespace {

namespace fs = std::filesystem;

// Loaders read whole files through this; it must hand back every byte, binary ones included.
TEST(AssetFile, ReadsWholeFilesAndRefusesWhatIsNotOne) {
    const fs::path dir = fs::path(testing::TempDir()) / "asset_file_read";
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // A fixed seed produces the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::vector<uint8_t> big(300000);
    for (uint8_t& b : big) b = uint8_t(random());
    big[10] = 0, big[11] = 0x1a, big[12] = '\r', big[13] = '\n';  // nothing is translated or cut short
    struct Case {
        const char* name;
        std::vector<uint8_t> content;
    };
    for (const Case& c :
         {Case{"empty", {}}, Case{"short", {'R', 'I', 'F', 'F', 0, 0xff}}, Case{"big", big}}) {
        const fs::path file = dir / c.name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.content.data()), std::streamsize(c.content.size()));
        // The buffer starts with stale bytes to show that reading replaces the content instead of
        // appending, even for an empty file.
        std::vector<uint8_t> read = {1, 2, 3};
        EXPECT_TRUE(Assets::ReadFile(file.string(), read)) << c.name;
        EXPECT_EQ(read, c.content) << c.name;
    }
    // One path does not exist and the other is a directory. Both must return false and clear the
    // stale bytes, so a caller cannot mistake them for file content.
    for (const fs::path& bad : {dir / "missing", dir / "folder"}) {
        std::vector<uint8_t> read = {1, 2, 3};
        EXPECT_FALSE(Assets::ReadFile(bad.string(), read)) << bad;
        EXPECT_TRUE(read.empty()) << bad;
    }
    fs::remove_all(dir);
}

}  // namespace
