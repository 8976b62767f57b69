#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/UIVertex.h"

namespace eng {

class Canvas;
class GameObject;
class Texture;

/// A run of triangles sharing a texture and clip rectangle.
struct UiDrawBatch {
    Texture* texture = nullptr;
    /// Range in UiDrawList::indices; indices point into UiDrawList::vertices.
    uint32_t firstIndex = 0, indexCount = 0;
    /// x, y, width, height in screen pixels (origin lower-left): draw nothing outside it.
    glm::vec4 clipRect{0.0f};
    /// The canvas the batch belongs to (camera canvases are drawn on their plane).
    Canvas* canvas = nullptr;
};

/// Everything the active canvases draw this frame, in order: canvases by sorting order then hierarchy
/// order, within a canvas parents before children and earlier siblings before later ones. Vertices are
/// in screen pixels with canvas-group alpha and colour tints applied. Collect rebuilds dirty meshes;
/// the buffers keep their capacity, so a steady UI collects without allocating.
class UiDrawList {
  public:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawBatch> batches;
    /// An overlay graphic hides the whole screen (an untinted opaque rectangle over every pixel):
    /// the 3D views and the batches before `firstVisibleBatch` cannot be seen.
    bool coversScreen = false;
    size_t firstVisibleBatch = 0;

    /// Rebuilds the list from the current world.
    void Collect();
    /// Empties the list, keeping storage.
    void Clear();

  private:
    void CollectObject(GameObject* object, Canvas* canvas, float parentAlpha, const glm::vec4& clip);
    std::vector<Canvas*> canvases;
};

}  // namespace eng
