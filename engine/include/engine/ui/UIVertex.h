#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace eng {

/// 8-bit RGBA colour of a UI vertex.
using Color32 = glm::u8vec4;

/// Converts a float RGBA colour (0..1) to 8 bits per channel, rounding and clamping.
Color32 ToColor32(const glm::vec4& c);
/// Converts an 8-bit colour back to floats.
glm::vec4 ToColor(Color32 c);

/// One vertex of a UI mesh. Positions are in the graphic's local rectangle space (canvas units)
/// while a mesh is built, and in screen pixels in a UiDrawList. Texture coordinates have (0, 0) at
/// the first stored pixel of the texture (its top-left) and v growing downwards, the way the rows are
/// uploaded.
struct UIVertex {
    glm::vec3 position{0.0f};
    Color32 color{255, 255, 255, 255};
    glm::vec2 uv{0.0f};

    /// The default vertex: origin, opaque white, uv (0, 0).
    static const UIVertex simpleVert;
};

}  // namespace eng
