/*
 * Builds the inside-or-outside tests that Image::Fill samples. Each function returns a closure
 * holding copies of its parameters, so it stays usable after the call, and compound shapes wrap
 * simpler ones. Where a shape takes an aspect, horizontal distances are scaled by it, so that
 * radii and thicknesses mean the same in both directions.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace uigen::shapes {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so neighbours
// sharing an edge never both claim a point.
Inside Rect(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Inside Disc(double aspect, double cx, double cy, double r) {
    return [=](double x, double y) { return std::hypot((x - cx) * aspect, y - cy) <= r; };
}

Inside Ring(double aspect, double cx, double cy, double r, double t) {
    return [=](double x, double y) { return std::abs(std::hypot((x - cx) * aspect, y - cy) - r) <= t / 2; };
}

Inside Crescent(double aspect, double cx, double cy, double r, double shift) {
    // The cutting disc has 0.85 of the radius. The shift is divided by aspect because Disc
    // multiplies it back.
    return Minus(Disc(aspect, cx, cy, r), Disc(aspect, cx + shift / aspect, cy, r * 0.85));
}

Inside Polygon(std::vector<std::pair<double, double>> pts) {
    return [pts = std::move(pts)](double x, double y) {
        bool in = false;
        // Starting j at the last point closes the outline.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            // Flips once for each edge crossed to the right of the point. The first test passes
            // only if the ends straddle y, so the divisor is never zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}

Inside Star(double aspect, double cx, double cy, double r, int points) {
    std::vector<std::pair<double, double>> pts;
    const double inner = r * (points == 5 ? 0.382 : 0.5);
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up, as y grows downwards, and alternates outer and inner corners: five
        // points give ten corners 36 degrees apart.
        const double a = -kPi / 2 + i * kPi / points;
        const double radius = i % 2 ? inner : r;
        pts.emplace_back(cx + std::cos(a) * radius / aspect, cy + std::sin(a) * radius);
    }
    return Polygon(std::move(pts));
}

Inside Segment(double aspect, double x0, double y0, double x1, double y1, double t) {
    return [=](double x, double y) {
        const double ax = x0 * aspect, bx = x1 * aspect, px = x * aspect;
        const double dx = bx - ax, dy = y1 - y0;
        const double len2 = dx * dx + dy * dy;
        // Clamping picks the nearest point of the stroke, which rounds the ends; a stroke of no
        // length becomes a dot.
        const double s = len2 > 0 ? std::clamp(((px - ax) * dx + (y - y0) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(px - (ax + s * dx), y - (y0 + s * dy)) <= t / 2;
    };
}

Inside Saltire(double aspect, double t) {
    Inside a = Segment(aspect, 0, 0, 1, 1, t), b = Segment(aspect, 0, 1, 1, 0, t);
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}

Inside RoundRect(double aspect, double x0, double y0, double x1, double y1, double r) {
    return [=](double x, double y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        const double px = x * aspect;
        // Measures from the nearest point of the rectangle shrunk by r. The radius must not exceed
        // half of either side, or clamp's bounds would cross.
        const double cx = std::clamp(px, x0 * aspect + r, x1 * aspect - r);
        const double cy = std::clamp(y, y0 + r, y1 - r);
        return std::hypot(px - cx, y - cy) <= r;
    };
}

Inside Minus(Inside a, Inside b) {
    return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

}  // namespace uigen::shapes
