#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Font.h"

namespace testsupport {

/// DejaVu Sans from the system's fonts, loaded once for the suite; a test fails when it is missing.
inline std::shared_ptr<eng::Font> DejaVu() {
    std::string error;
    static std::shared_ptr<eng::Font> font = eng::Font::FromName("DejaVu Sans", error);
    EXPECT_TRUE(font) << error;
    return font;
}

}  // namespace testsupport
