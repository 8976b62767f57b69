#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

/// GPU copies of textures as sRGB images (sampling yields linear colour): uploaded on first use,
/// refreshed when `version` changes, freed once the texture is gone. Callers often hold only a raw
/// pointer (UI batches); liveness comes from the asset's weak self-reference. A texture not owned by a
/// shared pointer (a static one) is taken to live for the whole process.
class GlTextureCache {
  public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// Creates the fallback textures; needs a current context.
    void Init();
    /// The GL texture for a texture, or `fallback` for a null or unusable one.
    GLuint Get(const Texture* texture, GLuint fallback);
    /// Opaque white, for surfaces without a texture.
    GLuint white() const { return whiteTexture; }
    /// A soft round dot (white, alpha falling off to the rim), for particles without a texture.
    GLuint softDot() const { return dotTexture; }
    /// Frees the copies of textures that no longer exist.
    void CollectGarbage();
    /// Frees everything, fallbacks included.
    void Clear();
    /// Number of textures held (fallbacks not counted).
    size_t size() const { return entries.size(); }
    /// How many uploads happened (first uploads and refreshes).
    uint64_t uploadCount() const { return uploads; }
    /// How many of the refreshes sent only the changed rectangle (see Texture::MarkChanged).
    uint64_t partialUploadCount() const { return partialUploads; }

  private:
    struct Entry {
        GLuint id = 0;
        uint32_t version = 0;
        int width = 0, height = 0;
        bool filter = true;
        bool usable = false;
        /// Mip levels the GL texture has storage for.
        int levels = 0;
        /// The levels below the base, kept for a texture refreshed a rectangle at a time (the glyph
        /// atlas), so that a refresh works out only the texels below the rectangle.
        std::vector<uint8_t> chain;
        /// Empty for textures outside shared ownership (immortal).
        std::weak_ptr<const Asset> owner;
        bool owned = false;
    };
    void Upload(const Texture& texture, Entry& entry);
    /// Sends the changed rectangle of every level; false when the entry cannot take it that way.
    bool UploadChanged(const Texture& texture, Entry& entry, const TexelRect& changed);
    /// A new GL texture holding the image (and its mip chain when filtered), left bound; `levels`
    /// receives how many levels it has storage for.
    GLuint Make(int width, int height, const uint8_t* rgba, bool filter, int* levels,
                std::vector<uint8_t>& chain);
    /// Writes the image into the bound texture: level 0 and, when filtered, the chain below it. The
    /// first `allocated` levels have storage and are overwritten in place. The chain is built in
    /// `chain`. Returns the levels that have storage now.
    int Store(int width, int height, const uint8_t* rgba, bool filter, int allocated,
              std::vector<uint8_t>& chain);

    std::unordered_map<const Texture*, Entry> entries;
    GLuint whiteTexture = 0, dotTexture = 0;
    /// The mip levels of the image being uploaded; kept so that refreshes (the glyph atlas grows
    /// often) reuse the memory.
    std::vector<uint8_t> mipScratch;
    uint64_t uploads = 0, partialUploads = 0;
};

}  // namespace eng
