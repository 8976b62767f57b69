#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ContentFolder.h"
#include "support/TestSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The suites read the game's content the way the game finds it: the build tree's link to it.
    std::string error;
    if (!eng::ContentFolder::Use("", error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    testsupport::RegisterTypes();
    return RUN_ALL_TESTS();
}
