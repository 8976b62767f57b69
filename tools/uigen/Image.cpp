/*
 * Parses colours, paints shapes, and moves pixels between images and PNG files. Pixels are stored
 * multiplied by their alpha, which lets Fill blend and ReadPng average with plain sums. Colours
 * given to Fill are straight and are multiplied as they are laid down; WritePng divides the alpha
 * out again, since PNG stores straight colour.
 */
#include "Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace uigen {

bool ParseHex(const std::string& text, Rgba& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Checked first because strtol would accept signs and blanks and stop quietly at a bad digit.
    // The output is left untouched on failure.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    auto byte = [&](size_t at) {
        return float(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    // "#FF8000" gives 1, 0.502 and 0, with alpha 1 because no fourth pair is present.
    out = {byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 1.0f};
    return true;
}

Rgba Hex(const char* text) {
    Rgba c;
    ParseHex(text, c);
    return c;
}

Image::Image(int width, int height) : width(width), height(height), px(size_t(width) * height) {}

void Image::Fill(int x0, int y0, int w, int h, const Inside& inside, Rgba c) {
    constexpr int kSamples = 4;
    // Only the loops are clipped to the image; u and v still use the full rectangle, so a shape
    // that sticks out is cut off rather than squeezed.
    for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (x - x0 + (sx + 0.5) / kSamples) / w;
                    const double v = (y - y0 + (sy + 0.5) / kSamples) / h;
                    hits += inside(u, v) ? 1 : 0;
                }
            if (hits == 0) continue;
            // Coverage scales alpha: 8 hits of 16 with an opaque colour give 0.5, an even mix with
            // what lies below.
            const float a = c.a * float(hits) / (kSamples * kSamples);
            Rgba& d = px[size_t(y) * width + x];
            d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a),
                 a + d.a * (1 - a)};
        }
}

void Image::Blit(const Image& source, int x0, int y0) {
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            // Pixels are replaced, alpha included, not blended, and those falling outside this
            // image are skipped.
            const int tx = x0 + x, ty = y0 + y;
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            px[size_t(ty) * width + tx] = source.px[size_t(y) * source.width + x];
        }
}

bool Image::ReadPng(const std::string& file, int width, int height, Image& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the loader supply alpha even when the file has none, which the
    // indexing below relies on.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = file + ": cannot read the PNG (" + stbi_failure_reason() + ")";
        return false;
    }
    // Each target pixel averages the premultiplied source pixels under it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The max keeps at least one source pixel when enlarging: from 2 pixels to 4, target 0
            // would otherwise span 0 to 0. The output image must already hold at least width by
            // height pixels.
            const int x0 = x * w / width, x1 = std::max(x0 + 1, (x + 1) * w / width);
            const int y0 = y * h / height, y1 = std::max(y0 + 1, (y + 1) * h / height);
            Rgba sum;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const unsigned char* p = data + (size_t(sy) * w + sx) * 4;
                    const float a = p[3] / 255.0f;
                    sum.r += p[0] / 255.0f * a, sum.g += p[1] / 255.0f * a, sum.b += p[2] / 255.0f * a,
                        sum.a += a;
                }
            const float count = float((x1 - x0) * (y1 - y0));
            out.px[size_t(y) * out.width + x] = {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
        }
    stbi_image_free(data);
    return true;
}

bool Image::WritePng(const std::string& file, std::string& error) const {
    std::vector<unsigned char> out(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        const Rgba& p = px[i];
        // Nearly transparent pixels get zero colour instead of a division by zero.
        const float inv = p.a > 1e-6f ? 1.0f / p.a : 0.0f;
        const float c[4] = {p.r * inv, p.g * inv, p.b * inv, p.a};
        for (int k = 0; k < 4; ++k)
            out[i * 4 + k] = (unsigned char)std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255);
    }
    if (!stbi_write_png(file.c_str(), width, height, 4, out.data(), width * 4)) {
        error = file + ": cannot write the PNG";
        return false;
    }
    return true;
}

}  // namespace uigen
