#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace candygen {

/// A point of the candy seen from above: x right, y towards the far side (world +Z).
struct P2 {
    double x = 0, y = 0;
};
inline P2 operator+(P2 a, P2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline P2 operator-(P2 a, P2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline P2 operator*(P2 a, double s) {
    return {a.x * s, a.y * s};
}
inline double Dot(P2 a, P2 b) {
    return a.x * b.x + a.y * b.y;
}
inline double Cross(P2 a, P2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double Length(P2 a) {
    return std::sqrt(Dot(a, a));
}

/// A closed polygon; the last point joins the first.
using Polygon = std::vector<P2>;

/// Signed area, positive when the points run counter-clockwise.
inline double SignedArea(const Polygon& p) {
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return 0.5 * a;
}

/// Length of the closed polyline.
inline double ClosedLength(const Polygon& p) {
    double l = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) l += Length(p[(i + 1) % n] - p[i]);
    return l;
}

/// Distance from q to the segment a-b.
inline double SegmentDistance(P2 q, P2 a, P2 b) {
    const P2 ab = b - a;
    const double len2 = Dot(ab, ab);
    double t = len2 > 0 ? Dot(q - a, ab) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return Length(q - (a + ab * t));
}

/// Distance from a point to the closed outline, or `bound` when every segment is farther: pass a
/// value it cannot exceed (a neighbour's distance plus the step between them) to skip most segments.
inline double OutlineDistance(const Polygon& outline, P2 q, double bound = 1e18) {
    double best = bound;
    for (size_t i = 0, n = outline.size(); i < n; ++i) {
        const P2 a = outline[i], b = outline[(i + 1) % n];
        // Cheap box reject before the exact distance.
        if (std::min(a.x, b.x) - q.x > best || q.x - std::max(a.x, b.x) > best ||
            std::min(a.y, b.y) - q.y > best || q.y - std::max(a.y, b.y) > best)
            continue;
        best = std::min(best, SegmentDistance(q, a, b));
    }
    return best;
}

}  // namespace candygen
