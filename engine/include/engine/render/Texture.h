#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace eng {

/// An RGBA8 image in memory; renderers upload it and refresh when `version` changes.
class Texture : public Asset {
  public:
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, rows from the top
    uint32_t version = 0;
    /// Bilinear filtering (true) or nearest (false) when drawn.
    bool filter = true;

    void Resize(int w, int h);
    /// Decodes PNG or JPEG bytes; false when they are not an image.
    bool LoadImage(const uint8_t* data, size_t size);
    static std::shared_ptr<Texture> LoadAsset(const std::string& fullPath, std::string& error);
};

}  // namespace eng
