/*
 * Builds triangle meshes as a vertex list plus indices, and converts colours between floats and
 * bytes. Quads share corners, while the triangle stream form spells out a vertex for every index.
 */
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>

namespace eng {

const UIVertex UIVertex::simpleVert{};

Color32 ToColor32(const glm::vec4& c) {
    // Clamps, then rounds to nearest: 0.5 becomes 128 and 1.5 becomes 255.
    auto ch = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.x), ch(c.y), ch(c.z), ch(c.w)};
}

glm::vec4 ToColor(Color32 c) {
    return glm::vec4(c) / 255.0f;
}

void VertexHelper::Clear() {
    vertices.clear();
    indices.clear();
}

void VertexHelper::AddVert(const glm::vec3& position, Color32 color, const glm::vec2& uv) {
    vertices.push_back({position, color, uv});
}

void VertexHelper::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const UIVertex quad[4]) {
    // Read before the push, so the indices are start + 0, 1, 2 and 2, 3, 0.
    const uint32_t start = uint32_t(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back(quad[i]);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& out) const {
    out.clear();
    for (uint32_t i : indices) out.push_back(vertices[i]);
}

// Replaces the mesh instead of appending. Clear runs first, so stream must not be this helper's
// own vertex list.
void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    Clear();
    for (size_t i = 0; i < stream.size(); ++i) {
        vertices.push_back(stream[i]);
        indices.push_back(uint32_t(i));
    }
}

}  // namespace eng
