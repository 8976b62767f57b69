#include "Sprites.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace candygen {
namespace {

struct Rgba {
    float r, g, b, a;
};
Rgba Hex(unsigned v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}
Rgba Lerp(Rgba x, Rgba y, double t) {
    const float s = float(std::clamp(t, 0.0, 1.0));
    return {x.r + (y.r - x.r) * s, x.g + (y.g - x.g) * s, x.b + (y.b - x.b) * s, x.a + (y.a - x.a) * s};
}

/// Premultiplied RGBA image, drawn in layers with "over".
class Canvas {
  public:
    explicit Canvas(int size) : size(size), px(size_t(size) * size) {}
    const int size;

    /// Lays a layer over the image: coverage and colour per pixel centre, in pixel coordinates.
    void Layer(const std::function<float(double x, double y)>& coverage,
               const std::function<Rgba(double x, double y)>& color) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                const float cov = coverage(cx, cy);
                if (cov <= 0) continue;
                const Rgba c = color(cx, cy);
                const float a = std::min(1.0f, cov) * c.a;
                Rgba& d = px[size_t(y) * size + x];
                d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a),
                     a + d.a * (1 - a)};
            }
    }

    bool Write(const std::string& file, std::string& error) const {
        std::vector<unsigned char> out(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            const Rgba& p = px[i];
            const float inv = p.a > 1e-6f ? 1.0f / p.a : 0.0f;
            const float c[4] = {p.r * inv, p.g * inv, p.b * inv, p.a};
            for (int k = 0; k < 4; ++k)
                out[i * 4 + k] = (unsigned char)std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255);
        }
        if (!stbi_write_png(file.c_str(), size, size, 4, out.data(), size * 4)) {
            error = file + ": cannot write the PNG";
            return false;
        }
        return true;
    }

  private:
    std::vector<Rgba> px;
};

/// Antialiased coverage of a signed distance in pixels (negative inside).
float Cover(double sd) {
    return float(std::clamp(0.5 - sd, 0.0, 1.0));
}

/// A distance per pixel centre of a square canvas; reads outside it clamp to the border.
struct Field {
    int size = 0;
    std::vector<double> d;
    double At(double x, double y) const {
        const int ix = std::clamp(int(x), 0, size - 1), iy = std::clamp(int(y), 0, size - 1);
        return d[size_t(iy) * size + ix];
    }
};

/// Distance fields of a closed outline placed on a canvas: the outline's box centred, scaled to fit.
class Placed {
  public:
    Placed(const Polygon& outline, double centerX, double centerY, double fit) : poly(outline) {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const P2& p : outline) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        scale = fit / std::max(x1 - x0, y1 - y0);
        mid = {(x0 + x1) / 2, (y0 + y1) / 2};
        cx = centerX, cy = centerY;
        for (P2& p : poly) p = Pixel(p);
    }

    /// Distance in pixels from a pixel position to the outline line; `bound`, if known, is a value
    /// it cannot exceed (a neighbour's distance plus the step), which lets most segments be skipped.
    double LineDistance(double x, double y, double bound = 1e18) const {
        return OutlineDistance(poly, P2{x, y}, bound);
    }
    bool Inside(double x, double y) const {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const P2 a = poly[i], b = poly[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    }
    /// Signed distance in pixels, negative inside the shape.
    double Signed(double x, double y, double bound = 1e18) const {
        const double d = LineDistance(x, y, bound);
        return Inside(x, y) ? -d : d;
    }
    /// The distance (signed or to the line) at every pixel centre, computed once per sprite.
    Field Distances(int size, bool isSigned) const {
        Field f{size, std::vector<double>(size_t(size) * size)};
        for (int y = 0; y < size; ++y) {
            double bound = 1e18;
            for (int x = 0; x < size; ++x) {
                const double d =
                    isSigned ? Signed(x + 0.5, y + 0.5, bound) : LineDistance(x + 0.5, y + 0.5, bound);
                f.d[size_t(y) * size + x] = d;
                bound = std::abs(d) + 1.001;  // the distance grows by at most one per pixel step
            }
        }
        return f;
    }

  private:
    P2 Pixel(P2 p) const { return {cx + (p.x - mid.x) * scale, cy - (p.y - mid.y) * scale}; }
    Polygon poly;
    double scale = 1, cx = 0, cy = 0;
    P2 mid;
};

/// Signed distance to the badge (a medallion with a three-pointed crown on top), in badge units of
/// a [-1, 1] square with y up.
double BadgeDistance(P2 p) {
    const double disc = Length(p - P2{0, -0.16}) - 0.70;
    static const Polygon crown = {{-0.62, 0.18}, {0.62, 0.18},  {0.74, 0.80}, {0.36, 0.46},
                                  {0.0, 0.92},   {-0.36, 0.46}, {-0.74, 0.80}};
    double edge = 1e9;
    bool in = false;
    for (size_t i = 0, j = crown.size() - 1; i < crown.size(); j = i++) {
        const P2 a = crown[i], b = crown[j];
        edge = std::min(edge, SegmentDistance(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    double d = std::min(disc, in ? -edge : edge);
    for (P2 ball : {P2{-0.74, 0.80}, P2{0.0, 0.92}, P2{0.74, 0.80}}) d = std::min(d, Length(p - ball) - 0.10);
    return d;
}

}  // namespace

bool WriteLogoSprite(const Polygon& outline, int size, const std::string& file, std::string& error) {
    Canvas c(size);
    const double half = size / 2.0;
    // Small icons get relatively thicker lines, so the pressed shape still reads at 16 pixels.
    const double unit = size / 64.0, line = std::max(1.1, 1.6 * unit), rimWidth = std::max(1.0, 2.2 * unit);
    const double radius = half - std::max(0.5, 1.5 * unit);
    auto disc = [&](double x, double y) { return std::hypot(x - half, y - half) - radius; };
    c.Layer([&](double x, double y) { return Cover(disc(x, y)); },
            [](double, double) { return Hex(0x8A4A12); });
    c.Layer([&](double x, double y) { return Cover(disc(x, y) + rimWidth); },
            [&](double x, double y) {
                // Lit from the upper left, like the candy on the table.
                const double t = ((x - half) * 0.45 + (y - half) * 0.9) / (2 * radius) + 0.5;
                return Lerp(Hex(0xF9CB72), Hex(0xD5861F), t);
            });
    // The honeycomb's bubbles: a fixed scatter of faint darker pits, left out of tiny icons.
    if (size >= 48)
        for (int i = 0; i < 23; ++i) {
            const double a = i * 2.39996, r = std::sqrt((i + 0.5) / 23.0) * radius * 0.86;
            const double bx = half + r * std::cos(a), by = half + r * std::sin(a),
                         br = (0.9 + (i % 3) * 0.35) * unit;
            c.Layer([&](double x, double y) { return Cover(std::hypot(x - bx, y - by) - br) * 0.22f; },
                    [](double, double) { return Hex(0x9A5A16); });
        }
    const Placed shape(outline, half, half + 0.03 * size, radius * 1.22);
    const Field dist = shape.Distances(size, false);
    // The pressed groove: a light edge below it and the dark line itself.
    c.Layer([&](double x, double y) { return Cover(dist.At(x, y - line * 0.7) - line * 0.5) * 0.6f; },
            [](double, double) { return Hex(0xFFE9B8); });
    c.Layer([&](double x, double y) { return Cover(dist.At(x, y) - line * 0.5); },
            [](double, double) { return Hex(0x6A3308); });
    return c.Write(file, error);
}

bool WriteButtonSprite(const Polygon& outline, int size, const std::string& file, std::string& error) {
    Canvas c(size);
    const double s = size / 256.0;
    const double stroke = 12 * s, border = 4 * s, margin = 10 * s;
    const Placed shape(outline, size / 2.0, size / 2.0 - 2 * s, size - 2 * (stroke + border + margin));
    const Field dist = shape.Distances(size, false);
    const int drop = int(std::lround(5 * s));
    c.Layer(
        [&](double x, double y) {
            return float(std::clamp((stroke + border + 3 * s - dist.At(x, y - drop)) / (6 * s), 0.0, 1.0));
        },
        [](double, double) { return Hex(0x2A1606, 0.35f); });
    c.Layer([&](double x, double y) { return Cover(dist.At(x, y) - stroke - border); },
            [](double, double) { return Hex(0x5B3412); });
    c.Layer([&](double x, double y) { return Cover(dist.At(x, y) - stroke); },
            [&](double, double y) { return Lerp(Hex(0xFFFBF0), Hex(0xF6DDAE), y / size); });
    return c.Write(file, error);
}

bool WritePreviewSprite(const Polygon& outline, int size, const std::string& file, std::string& error) {
    Canvas c(size);
    const double s = size / 128.0;
    const Placed shape(outline, size / 2.0, size / 2.0, size - 14 * s);
    const Field sd = shape.Distances(size, true);
    const double edge = 3 * s;
    c.Layer([&](double x, double y) { return Cover(sd.At(x, y) - 1.5 * s); },
            [](double, double) { return Hex(0x6E3A0E); });
    c.Layer([&](double x, double y) { return Cover(sd.At(x, y) + edge - 1.5 * s); },
            [&](double, double y) { return Lerp(Hex(0xF5BE62), Hex(0xC9771F), y / size); });
    return c.Write(file, error);
}

bool WriteCrownSprite(const Polygon& outline, int size, bool lit, const std::string& file,
                      std::string& error) {
    Canvas c(size);
    // Badge units: the badge spans [-1, 1]; the canvas leaves room around it for the glow.
    const double half = size / 2.0, unit = size / 2.35;
    auto badge = [&](double x, double y) {
        return BadgeDistance({(x - half) / unit, (half - y) / unit}) * unit;
    };
    const Rgba top = lit ? Hex(0xFFE27A) : Hex(0xC9C9C9), bottom = lit ? Hex(0xE39A12) : Hex(0x8E8E8E);
    const Rgba rim = lit ? Hex(0x8C5205) : Hex(0x555555);
    const Rgba mark = lit ? Hex(0x8A3F08) : Hex(0x5E5E5E);
    if (lit)
        c.Layer(
            [&](double x, double y) {
                // Faded out to nothing well inside the canvas, so the sprite's edge stays clear.
                const double d = std::max(0.0, badge(x, y)) / unit;
                return float(std::exp(-d / 0.09) * 0.75 * std::max(0.0, 1 - d / 0.4));
            },
            [](double, double) { return Hex(0xFFC23A); });
    c.Layer([&](double x, double y) { return Cover(badge(x, y)); }, [&](double, double) { return rim; });
    c.Layer([&](double x, double y) { return Cover(badge(x, y) + 0.06 * unit); },
            [&](double, double y) { return Lerp(top, bottom, (y - 0.1 * size) / (0.8 * size)); });
    // A soft highlight across the upper half makes the badge read as metal rather than a flat disc.
    c.Layer(
        [&](double x, double y) {
            const double d = badge(x, y) + 0.14 * unit;
            const double band = (half - y) / unit;
            return d < 0 && band > -0.15
                       ? float(std::min(1.0, -d / (0.2 * unit)) * 0.28 * std::clamp(band + 0.15, 0.0, 1.0))
                       : 0.0f;
        },
        [](double, double) { return Hex(0xFFFFFF); });
    const Placed shape(outline, half, half + 0.16 * unit, 0.80 * unit);
    const Field sd = shape.Distances(size, true);
    c.Layer([&](double x, double y) { return Cover(sd.At(x, y)); }, [&](double, double) { return mark; });
    return c.Write(file, error);
}

}  // namespace candygen
