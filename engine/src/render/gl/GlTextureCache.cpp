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

GLuint GlTextureCache::Make(int w, int h, const uint8_t* rgba, bool filter, int* levels,
                            std::vector<uint8_t>& chain) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const int made = Store(w, h, rgba, filter, 0, chain);
    if (levels) *levels = made;
    return id;
}

// Filtered textures get mipmaps: UI art authored for a large reference screen is drawn much smaller
// on a small window, and plain bilinear sampling would shimmer. The chain is built here rather than
// by the driver: averaging weighted by alpha keeps the dark fringe off cut-out edges, and a software
// rasteriser compiles a shader for its own mipmap pass, which would hold up the first frame.
int GlTextureCache::Store(int w, int h, const uint8_t* rgba, bool filter, int allocated,
                          std::vector<uint8_t>& chain) {
    const int levels = filter ? MipLevelCount(w, h) : 1;
    if (levels > 1) BuildMipChain(rgba, w, h, chain);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const uint8_t* level = rgba;
    for (int i = 0; i < levels; ++i) {
        if (i < allocated)
            glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, level);
        else
            glTexImage2D(GL_TEXTURE_2D, i, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
        level = i == 0 ? chain.data() : level + size_t(w) * size_t(h) * 4;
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
    whiteTexture = Make(1, 1, white, false, nullptr, mipScratch);
    constexpr int kDot = 64;
    std::vector<uint8_t> dot(size_t(kDot * kDot * 4), 255);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            const float dx = (float(x) + 0.5f) / kDot * 2 - 1, dy = (float(y) + 0.5f) / kDot * 2 - 1;
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float a = (1 - r) * (1 - r) * (1 + 2 * r);  // smooth falloff to zero at the rim
            dot[size_t((y * kDot + x) * 4 + 3)] = uint8_t(a * 255 + 0.5f);
        }
    dotTexture = Make(kDot, kDot, dot.data(), true, nullptr, mipScratch);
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
    // An image still decoding is waited for here: the frame that first draws it shows it.
    t->Finish();
    auto [it, inserted] = entries.try_emplace(t);
    Entry& e = it->second;
    const std::weak_ptr<const Asset> self = t->weak_from_this();
    const bool owned = !self.expired();
    // A dead texture's address taken by a new one reads as a different owner.
    const bool sameOwner = !inserted && e.owned == owned &&
                           (!owned || (!e.owner.owner_before(self) && !self.owner_before(e.owner)));
    if (!sameOwner || e.version != t->version || e.filter != t->filter) {
        TexelRect changed;
        const bool part = sameOwner && e.filter == t->filter && t->ChangedSince(e.version, changed);
        e.owner = self;
        e.owned = owned;
        if (!part || !UploadChanged(*t, e, changed)) Upload(*t, e);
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
    std::vector<uint8_t>& chain = t.changesInParts ? e.chain : mipScratch;
    if (!t.changesInParts) std::vector<uint8_t>().swap(e.chain);
    if (e.id && e.width == t.width && e.height == t.height) {
        glBindTexture(GL_TEXTURE_2D, e.id);
        e.levels = Store(t.width, t.height, t.pixels.data(), t.filter, e.levels, chain);
    } else {
        if (e.id) glDeleteTextures(1, &e.id);
        e.id = Make(t.width, t.height, t.pixels.data(), t.filter, &e.levels, chain);
        e.width = t.width;
        e.height = t.height;
    }
    e.usable = true;
}

bool GlTextureCache::UploadChanged(const Texture& t, Entry& e, const TexelRect& changed) {
    const int levels = t.filter ? MipLevelCount(t.width, t.height) : 1;
    size_t chainBytes = 0;
    for (int i = 1, w = t.width, h = t.height; i < levels; ++i) {
        w = MipHalf(w);
        h = MipHalf(h);
        chainBytes += size_t(w) * size_t(h) * 4;
    }
    // The entry must hold this image's size with every level and, below the base, the chain it was
    // made from.
    if (!e.usable || !e.id || e.width != t.width || e.height != t.height || e.levels < levels ||
        e.chain.size() != chainBytes || t.pixels.size() != size_t(t.width) * size_t(t.height) * 4)
        return false;
    ++partialUploads;
    FrameProfile::Count(FrameEvent::TextureUploads);
    e.version = t.version;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    TexelRect r{std::max(0, changed.x0), std::max(0, changed.y0), std::min(t.width, changed.x1),
                std::min(t.height, changed.y1)};
    int w = t.width, h = t.height;
    const uint8_t* level = t.pixels.data();
    uint8_t* next = e.chain.data();
    int64_t bytes = 0;
    for (int i = 0; i < levels && !r.Empty(); ++i) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
        glTexSubImage2D(GL_TEXTURE_2D, i, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, GL_RGBA, GL_UNSIGNED_BYTE,
                        level + (size_t(r.y0) * size_t(w) + size_t(r.x0)) * 4);
        bytes += int64_t(r.x1 - r.x0) * (r.y1 - r.y0) * 4;
        if (i + 1 == levels) break;
        // The texels of the next level under the rectangle, worked out from this one.
        const TexelRect below = HalvedRect(r, w, h);
        HalveSrgbRgba8(level, w, h, next, below);
        level = next;
        w = MipHalf(w);
        h = MipHalf(h);
        next += size_t(w) * size_t(h) * 4;
        r = below;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    FrameProfile::CountUpload(bytes);
    return true;
}

}  // namespace eng
