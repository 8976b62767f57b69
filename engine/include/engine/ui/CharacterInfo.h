#pragma once
#include <glm/glm.hpp>

namespace eng {

/// Style a glyph is rasterised in; Bold and Italic are synthesised from the face when needed.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// Placement and atlas position of one glyph at one size and style. Metrics are in pixels of that
/// size, relative to the pen position on the baseline, y up.
struct CharacterInfo {
    /// Unicode code point.
    int index = 0;
    /// Horizontal pen advance.
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    glm::vec2 uvBottomLeft{0.0f}, uvBottomRight{0.0f}, uvTopLeft{0.0f}, uvTopRight{0.0f};
    int size = 0;
    FontStyle style = FontStyle::Normal;
};

}  // namespace eng
