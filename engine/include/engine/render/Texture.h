#pragma once
#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/render/Mipmaps.h"

namespace eng {

/// An RGBA8 image in memory; renderers upload it and refresh when `version` changes.
///
/// A texture loaded from a file knows its size at once and decodes its pixels on a worker thread,
/// so that a scene's images decode side by side while the scene is built. Code that reads `pixels`
/// of a loaded texture calls `Finish()` first; the renderer does so for every texture it draws, so a
/// frame that needs an image still being decoded waits for it instead of drawing without it.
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

    Texture() = default;
    /// A copy holds the pixels: a decode still in flight in the original is finished first.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    ~Texture() override;

    void Resize(int w, int h);
    /// Records that the pixels of a rectangle were written: the version moves on, and a renderer
    /// holding a version from within a run of such marks refreshes the rectangles' union alone.
    void MarkChanged(const TexelRect& rect);
    /// The union of the rectangles changed since version `held`; false when not every change since
    /// is known (a resize, a load, a version moved by hand), and the whole image is to be refreshed.
    bool ChangedSince(uint32_t held, TexelRect& changed) const;
    /// Decodes PNG or JPEG bytes now; false when they are not an image.
    bool LoadImage(const uint8_t* data, size_t size);
    /// Reads the size from the image's header and decodes the rest on a worker thread; false (and
    /// nothing started) when the bytes are not a PNG or JPEG image.
    bool BeginLoadImage(std::vector<uint8_t> bytes);
    /// Whether a decode started by BeginLoadImage has not been taken in yet.
    bool Decoding() const { return decoding.valid(); }
    /// Takes in the pixels of a decode in flight, waiting for it if it has not ended; nothing to do
    /// for any other texture. The pixels were the texture's from its load, only their arrival is
    /// late, so this counts as reading. An image whose body turns out not to decode is logged and
    /// left empty (0x0), which the renderer draws as its fallback.
    void Finish() const;
    /// How many Finish calls had to wait for a decode still running (the frames that needed an image
    /// before it was ready); for start-up figures.
    static int LateFinishes();

    static std::shared_ptr<Texture> LoadAsset(const std::string& fullPath, std::string& error);

  private:
    struct Decoded {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
    };
    static Decoded Decode(const uint8_t* data, size_t size);
    mutable std::future<Decoded> decoding;
    // The run of marks: the union of its rectangles, the version before its first mark and the one
    // its last mark made; and the last few marks' own rectangles (mark k of the run at k % size),
    // so that a renderer a few marks behind refreshes only what they changed.
    TexelRect marked;
    std::array<TexelRect, 32> recent{};
    uint32_t markedFrom = 0, markedTo = 0;
    bool marking = false;
};

}  // namespace eng
