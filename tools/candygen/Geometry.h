#pragma once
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

}  // namespace candygen
