#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <cstring>

namespace eng {

void Texture::Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(size_t(w) * size_t(h) * 4, 0);
    ++version;
}

bool Texture::LoadImage(const uint8_t* data, size_t size) {
    int w = 0, h = 0, n = 0;
    stbi_uc* img = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
    if (!img) return false;
    width = w;
    height = h;
    pixels.assign(img, img + size_t(w) * size_t(h) * 4);
    stbi_image_free(img);
    ++version;
    return true;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& fullPath, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!Assets::ReadFile(fullPath, bytes)) {
        error = fullPath + ": cannot be read";
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    if (!t->LoadImage(bytes.data(), bytes.size())) {
        error = fullPath + ": not a PNG or JPEG image";
        return nullptr;
    }
    return t;
}

}  // namespace eng
