#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>

namespace eng {

void Texture::Resize(int w, int h) {
    width = w;
    height = h;
    pixels.assign(size_t(w) * size_t(h) * 4, 0);
    ++version;
}

void Texture::MarkChanged(const TexelRect& rect) {
    if (rect.Empty()) return;
    // A version moved in any other way since the last mark ends the run.
    if (!marking || version != markedTo) {
        marking = true;
        markedFrom = version;
        marked = rect;
    } else {
        marked = {std::min(marked.x0, rect.x0), std::min(marked.y0, rect.y0), std::max(marked.x1, rect.x1),
                  std::max(marked.y1, rect.y1)};
    }
    markedTo = ++version;
}

bool Texture::ChangedSince(uint32_t held, TexelRect& changed) const {
    if (!marking || version != markedTo || held < markedFrom || held > version) return false;
    changed = held == version ? TexelRect{} : marked;
    return true;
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
