/*
 * Splits a polygon into triangles by ear clipping: it finds a convex corner whose triangle holds
 * no other remaining vertex, emits that triangle, removes the corner and starts again. It works on
 * a ring of indices, so the points stay untouched and the triangles refer to the caller's
 * numbering.
 */
#include "Triangulate.h"

#include <algorithm>
#include <cmath>

namespace candygen {
namespace {

bool InTriangle(P2 p, P2 a, P2 b, P2 c) {
    // Points on an edge count as inside, so a reflex vertex touching the candidate ear blocks it.
    const double eps = -1e-12;
    return Cross(b - a, p - a) >= eps && Cross(c - b, p - b) >= eps && Cross(a - c, p - c) >= eps;
}

bool Same(P2 a, P2 b) {
    return std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12;
}

}  // namespace

// Appends to `triangles` without clearing it, so after a false return it may hold part of a
// result.
bool Triangulate(const Polygon& polygon, std::vector<std::array<int, 3>>& triangles, std::string& error) {
    const int n = int(polygon.size());
    if (n < 3) {
        error = "a polygon needs at least 3 points";
        return false;
    }
    std::vector<int> ring(n);
    for (int i = 0; i < n; ++i) ring[i] = i;
    // With the ring counter-clockwise, a positive cross product marks a convex corner, whichever
    // way the input ran.
    if (SignedArea(polygon) < 0) std::reverse(ring.begin(), ring.end());

    auto isEar = [&](int i) {
        const int m = int(ring.size());
        const int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
        const P2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
        if (Cross(b - a, c - b) <= 1e-14) return false;
        for (int k = 0; k < m; ++k) {
            const int j = ring[k];
            if (j == ia || j == ib || j == ic) continue;
            const P2 p = polygon[j];
            // A vertex repeated at a corner's position would otherwise count as inside and block
            // the ear.
            if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
            if (InTriangle(p, a, b, c)) return false;
        }
        return true;
    };

    while (ring.size() > 3) {
        const int m = int(ring.size());
        bool clipped = false;
        for (int i = 0; i < m; ++i) {
            if (!isEar(i)) continue;
            triangles.push_back({ring[(i + m - 1) % m], ring[i], ring[(i + 1) % m]});
            // For a convex square 0, 1, 2, 3 this emits (3, 0, 1) and leaves 1, 2, 3 for the final
            // triangle.
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        if (clipped) continue;
        // No proper ear left: drop a flat (collinear) vertex, which adds no area.
        for (int i = 0; i < m && !clipped; ++i) {
            const P2 a = polygon[ring[(i + m - 1) % m]], b = polygon[ring[i]], c = polygon[ring[(i + 1) % m]];
            if (std::abs(Cross(b - a, c - b)) <= 1e-14) {
                ring.erase(ring.begin() + i);
                clipped = true;
            }
        }
        if (!clipped) {
            error = "no ear found: the polygon crosses itself or has a hole";
            return false;
        }
    }
    const P2 a = polygon[ring[0]], b = polygon[ring[1]], c = polygon[ring[2]];
    if (Cross(b - a, c - b) > 1e-14) triangles.push_back({ring[0], ring[1], ring[2]});
    return true;
}

}  // namespace candygen
