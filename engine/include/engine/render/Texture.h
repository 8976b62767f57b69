#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/render/Mipmaps.h"

namespace eng {

/// An RGBA8 image in memory; renderers upload it and refresh when `version` changes.
class Texture : public Asset {
  public:
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows from the top
    uint32_t version = 0;
    /// Bilinear filtering (true) or nearest (false) when drawn.
    bool filter = true;
    /// Written a rectangle at a time and marked so (MarkChanged): renderers keep what they need to
    /// refresh a part (the mip levels below it).
    bool changesInParts = false;

    void Resize(int w, int h);
    /// Records that the pixels of a rectangle were written: the version moves on, and a renderer
    /// holding a version from within a run of such marks refreshes the rectangles' union alone.
    void MarkChanged(const TexelRect& rect);
    /// The union of the rectangles changed since version `held`; false when not every change since
    /// is known (a resize, a load, a version moved by hand), and the whole image is to be refreshed.
    bool ChangedSince(uint32_t held, TexelRect& changed) const;
    /// Decodes PNG or JPEG bytes; false when they are not an image.
    bool LoadImage(const uint8_t* data, size_t size);
    static std::shared_ptr<Texture> LoadAsset(const std::string& fullPath, std::string& error);

  private:
    // The run of marks: the union of its rectangles, the version before its first mark and the one
    // its last mark made.
    TexelRect marked;
    uint32_t markedFrom = 0, markedTo = 0;
    bool marking = false;
};

}  // namespace eng
