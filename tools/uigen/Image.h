#pragma once
#include <functional>
#include <string>
#include <vector>

namespace uigen {

/// A straight (not premultiplied) colour.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

/// "#RRGGBB" or "#RRGGBBAA"; false when the text is neither.
bool ParseHex(const std::string& text, Rgba& out);

/// A colour the generator's own palette spells as "#RRGGBB" (transparent black if mistyped).
Rgba Hex(const char* text);

/// Whether a point, in a layer's own coordinates, lies inside a shape.
using Inside = std::function<bool(double x, double y)>;

/// An RGBA image drawn in layers with "over", each layer's edge antialiased by 4x4 samples per pixel.
class Image {
  public:
    Image(int width, int height);
    const int width, height;

    /// Lays a shape over the rectangle (x, y, w, h) of the image; the shape sees coordinates from 0
    /// to 1 across that rectangle (x to the right, y downwards).
    void Fill(int x, int y, int w, int h, const Inside& inside, Rgba color);
    /// Copies another image into this one with its top-left corner at (x, y).
    void Blit(const Image& source, int x, int y);
    /// Reads a PNG scaled to width x height (box filter); false with the reason on failure.
    static bool ReadPng(const std::string& file, int width, int height, Image& out, std::string& error);
    /// Writes the image as a PNG; false with the reason on failure.
    bool WritePng(const std::string& file, std::string& error) const;

  private:
    std::vector<Rgba> px;  // premultiplied
};

}  // namespace uigen
