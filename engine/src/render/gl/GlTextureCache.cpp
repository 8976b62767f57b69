#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FrameProfile.h"
#include "engine/Log.h"
#include "engine/render/Mipmaps.h"

namespace eng {

namespace {

std::string Label(const Texture& t) {
    return t.path.empty() ? std::string("<texture made in code>") : t.path;
}

}  // namespace

GLuint GlTextureCache::Make(int w, int h, const uint8_t* rgba, bool filter, int* levels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const int made = Store(w, h, rgba, filter, 0);
    if (levels) *levels = made;
    return id;
}

// Filtered textures get mipmaps: UI art authored for a large reference screen is drawn much smaller
// on a small window, and plain bilinear sampling would shimmer. The chain is built here rather than
// by the driver: averaging weighted by alpha keeps the dark fringe off cut-out edges, and a software
// rasteriser compiles a shader for its own mipmap pass, which would hold up the first frame.
int GlTextureCache::Store(int w, int h, const uint8_t* rgba, bool filter, int allocated) {
    const int levels = filter ? MipLevelCount(w, h) : 1;
    if (levels > 1) BuildMipChain(rgba, w, h, mipScratch);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const uint8_t* level = rgba;
    for (int i = 0; i < levels; ++i) {
        if (i < allocated)
            glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, level);
        else
            glTexImage2D(GL_TEXTURE_2D, i, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
        level = i == 0 ? mipScratch.data() : level + size_t(w) * size_t(h) * 4;
        w = MipHalf(w);
        h = MipHalf(h);
    }
    // Levels past the chain may linger from an earlier upload; the range keeps them out of sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter ? GL_LINEAR : GL_NEAREST);
    return std::max(allocated, levels);
}

GlTextureCache::~GlTextureCache() {
    Clear();
}

void GlTextureCache::Init() {
    if (whiteTexture) return;
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture = Make(1, 1, white, false, nullptr);
    constexpr int kDot = 64;
    std::vector<uint8_t> dot(size_t(kDot * kDot * 4), 255);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            const float dx = (float(x) + 0.5f) / kDot * 2 - 1, dy = (float(y) + 0.5f) / kDot * 2 - 1;
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float a = (1 - r) * (1 - r) * (1 + 2 * r);  // smooth falloff to zero at the rim
            dot[size_t((y * kDot + x) * 4 + 3)] = uint8_t(a * 255 + 0.5f);
        }
    dotTexture = Make(kDot, kDot, dot.data(), true, nullptr);
}

void GlTextureCache::Clear() {
    for (auto& [texture, entry] : entries)
        if (entry.id) glDeleteTextures(1, &entry.id);
    entries.clear();
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (dotTexture) glDeleteTextures(1, &dotTexture);
    whiteTexture = dotTexture = 0;
}

void GlTextureCache::CollectGarbage() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owned && it->second.owner.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

GLuint GlTextureCache::Get(const Texture* t, GLuint fallback) {
    if (!t) return fallback;
    auto [it, inserted] = entries.try_emplace(t);
    Entry& e = it->second;
    const std::weak_ptr<const Asset> self = t->weak_from_this();
    const bool owned = !self.expired();
    // A dead texture's address taken by a new one reads as a different owner.
    const bool sameOwner = !inserted && e.owned == owned &&
                           (!owned || (!e.owner.owner_before(self) && !self.owner_before(e.owner)));
    if (!sameOwner || e.version != t->version || e.filter != t->filter) {
        e.owner = self;
        e.owned = owned;
        Upload(*t, e);
    }
    return e.usable ? e.id : fallback;
}

void GlTextureCache::Upload(const Texture& t, Entry& e) {
    ++uploads;
    FrameProfile::Count(FrameEvent::TextureUploads);
    e.version = t.version;
    e.filter = t.filter;
    e.usable = false;
    if (t.width <= 0 || t.height <= 0) return;  // an empty texture draws as the fallback, silently
    if (t.pixels.size() != size_t(t.width) * size_t(t.height) * 4) {
        Log::Error("Renderer: texture " + Label(t) + " is " + std::to_string(t.width) + "x" +
                   std::to_string(t.height) + " but holds " + std::to_string(t.pixels.size()) +
                   " bytes; drawn as white");
        return;
    }
    FrameProfile::CountUpload(int64_t(t.pixels.size()));
    if (e.id && e.width == t.width && e.height == t.height) {
        glBindTexture(GL_TEXTURE_2D, e.id);
        e.levels = Store(t.width, t.height, t.pixels.data(), t.filter, e.levels);
    } else {
        if (e.id) glDeleteTextures(1, &e.id);
        e.id = Make(t.width, t.height, t.pixels.data(), t.filter, &e.levels);
        e.width = t.width;
        e.height = t.height;
    }
    e.usable = true;
}

}  // namespace eng
