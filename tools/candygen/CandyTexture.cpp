#include "CandyTexture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace candygen {
namespace {

struct Rgb {
    double r, g, b;
};
Rgb Hex(unsigned v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
double Smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

/// A fixed pseudo-random value in [0, 1) per integer cell and channel: the texture is the same on
/// every build.
double Hash(int x, int y, int k) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ uint32_t(k) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffffff) / double(0x1000000);
}

/// The honeycomb at a point (metres): the air bubbles a cell of `cell` metres may hold, as round
/// pits. `pit` is 1 inside a bubble, fading at its edge; `lit` the glint on the pit's inner wall
/// that faces the light (from the upper left, so the lower right wall).
struct Bubble {
    double pit = 0, lit = 0;
};
Bubble Honeycomb(P2 p, double cell, int layer) {
    const double gx = p.x / cell, gy = p.y / cell;
    const int ix = int(std::floor(gx)), iy = int(std::floor(gy));
    Bubble b;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            if (Hash(cx, cy, layer + 3) < 0.2) continue;  // not every cell holds a bubble
            const P2 seed{cx + 0.2 + 0.6 * Hash(cx, cy, layer), cy + 0.2 + 0.6 * Hash(cx, cy, layer + 1)};
            const double radius = 0.2 + 0.25 * Hash(cx, cy, layer + 2);
            const P2 off = P2{gx, gy} - seed;
            const double d = Length(off) / radius;
            if (d >= 1) continue;
            const double pit = 1 - Smooth(0.7, 1.0, d);
            const double along = (off.x * 0.6 - off.y * 0.8) / radius;
            if (pit > b.pit) b = {pit, Smooth(0.3, 0.75, along) * Smooth(1.0, 0.8, d)};
        }
    return b;
}

// Caramel colours, as authored (sRGB).
const Rgb kCentre = Hex(0xE9B25E);   // the pale, airy middle
const Rgb kCaramel = Hex(0xC98332);  // towards the edge, where it browned more
const Rgb kRim = Hex(0xA35A1A);      // the band along the edge that set first in the pan
const Rgb kEdge = Hex(0x74380E);     // the very edge
const Rgb kPit = Hex(0xB8691F);      // inside an air bubble
const Rgb kGlint = Hex(0xFFE3A6);
const Rgb kGroove = Hex(0x5E2C08);  // the pressed line's floor
const Rgb kLip = Hex(0xFFD998);     // its lit shoulder
const Rgb kBroken = Hex(0xF0B457);  // a fresh break through the honeycomb
const Rgb kUnderside = Hex(0xC27A2A);

/// Groove half-width and shoulder, in metres: wide enough to read at arm's length, narrower than a
/// prick mark so that the marks sit in it.
constexpr double kGrooveHalf = 0.008, kLipWidth = 0.005;
/// Quality of the candy textures: high enough that the groove and the bubbles keep their edges.
constexpr int kJpegQuality = 92;

Rgb CandyColor(const CandySize& size, P2 p, double lineDistance, double shiftedDistance) {
    const double r = Length(p);
    const double inner = size.radius - size.rimWidth;
    Rgb c = Mix(kCentre, kCaramel, Smooth(0.25 * size.radius, inner, r));
    // Bubbles: large ones among fine ones, fewer towards the smoother caramelised rim.
    const Bubble big = Honeycomb(p, 0.026, 11), fine = Honeycomb(p, 0.011, 23);
    const double bubbly = 1 - Smooth(inner - 0.03, size.radius, r);
    c = Mix(c, kPit, (big.pit * 0.6 + fine.pit * 0.4 * (1 - big.pit)) * bubbly);
    c = Mix(c, kGlint, (big.lit * 0.5 + fine.lit * 0.3) * bubbly);
    // The sugar's grain, a texel-sized flicker.
    const double grain = Hash(int(std::floor(p.x * 1500)), int(std::floor(p.y * 1500)), 41) - 0.5;
    c = Mix(c, grain > 0 ? kGlint : kPit, std::abs(grain) * 0.12);
    c = Mix(c, kRim, Smooth(inner - 0.01, inner + 0.012, r));
    c = Mix(c, kEdge, Smooth(size.radius - 0.012, size.radius, r));
    // The pressed shape: a shoulder that catches the light on the side away from it, then the floor.
    c = Mix(c, kLip,
            0.55 * (1 - Smooth(kGrooveHalf, kGrooveHalf + kLipWidth, shiftedDistance)) *
                Smooth(kGrooveHalf * 0.6, kGrooveHalf * 1.2, lineDistance));
    c = Mix(c, kGroove, 0.9 * (1 - Smooth(kGrooveHalf * 0.35, kGrooveHalf, lineDistance)));
    return c;
}

}  // namespace

bool WriteCandyTexture(const Polygon& outline, const CandySize& size, int pixels, const std::string& file,
                       std::string& error) {
    const double d = 2 * size.radius, step = d / pixels;
    // The lip is offset towards the lower right, where a groove's wall faces the light.
    const P2 lipShift{-0.35 * kLipWidth, 0.45 * kLipWidth};
    std::vector<unsigned char> out(size_t(pixels) * pixels * 3);
    for (int y = 0; y < pixels; ++y) {
        double bound = 1e18, shiftedBound = 1e18;
        for (int x = 0; x < pixels; ++x) {
            // Row 0 is v = 0, the disc's far side (+y).
            const P2 p{(x + 0.5) * step - size.radius, size.radius - (y + 0.5) * step};
            const double u = (x + 0.5) / pixels;
            Rgb c;
            if (Length(p) > size.radius + 2 * step) {
                // Outside the disc: the flat colours, split down the middle.
                c = u < 0.5 ? kBroken : kUnderside;
                bound = shiftedBound = 1e18;
            } else {
                const double line = OutlineDistance(outline, p, bound);
                const double shifted = OutlineDistance(outline, p + lipShift, shiftedBound);
                bound = line + step * 1.001;
                shiftedBound = shifted + step * 1.001;
                c = CandyColor(size, p, line, shifted);
            }
            unsigned char* o = &out[(size_t(y) * pixels + x) * 3];
            o[0] = (unsigned char)std::lround(std::clamp(c.r, 0.0, 1.0) * 255);
            o[1] = (unsigned char)std::lround(std::clamp(c.g, 0.0, 1.0) * 255);
            o[2] = (unsigned char)std::lround(std::clamp(c.b, 0.0, 1.0) * 255);
        }
    }
    // JPEG, not PNG: the texture is opaque and busy, and it decodes in a third of the time at start-up.
    if (!stbi_write_jpg(file.c_str(), pixels, pixels, 3, out.data(), kJpegQuality)) {
        error = file + ": cannot write the JPEG";
        return false;
    }
    return true;
}

}  // namespace candygen
