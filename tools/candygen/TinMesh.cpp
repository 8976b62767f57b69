#include "TinMesh.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace candygen {
namespace {

constexpr double kPi = 3.14159265358979323846;

/// One ring of the lathe: a point of the profile (radius, height) and its normal in that plane.
struct Ring {
    double r, y, nr, ny;
};
/// Rings joined by smooth strips; a new run starts at a hard edge.
using Run = std::vector<Ring>;

/// Points of a circular arc in the profile plane from angle a0 to a1 (degrees), normals pointing
/// away from the centre (`outward`) or towards it.
void Arc(Run& run, double cr, double cy, double radius, double a0, double a1, int steps, bool outward) {
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * kPi / 180;
        const double s = outward ? 1 : -1;
        run.push_back(
            {cr + radius * std::cos(a), cy + radius * std::sin(a), s * std::cos(a), s * std::sin(a)});
    }
}

std::vector<Run> Profile(const TinSize& t) {
    const double fr = t.floorRadius, wh = t.wallHeight, lr = t.lipRadius, fillet = 0.004, foot = 0.003;
    // Floor, the hollow where it meets the wall, the wall and over the rolled lip, all smooth.
    Run inside{{0, 0, 0, 1}};
    Arc(inside, fr - fillet, fillet, fillet, -90, 0, 4, false);
    inside.push_back({fr, wh, -1, 0});
    Arc(inside, fr + lr, wh, lr, 180, -80, 18, true);
    const Ring lipEnd = inside.back();
    const double under = lipEnd.y, wall = fr + t.wallThickness;
    // The lip's underside, back in to the outer wall.
    const Run underside{{lipEnd.r, under, 0, -1}, {wall, under, 0, -1}};
    // The outer wall down to the bottom, round a small foot.
    Run outside{{wall, under, 1, 0}};
    Arc(outside, wall - foot, -t.floorThickness + foot, foot, 0, -90, 3, true);
    outside.push_back({0, -t.floorThickness, 0, -1});
    return {inside, underside, outside};
}

}  // namespace

MeshData BuildTinMesh(const TinSize& size) {
    MeshData m;
    m.name = "Tin";
    const int n = size.segments;
    const double d = 2 * size.OuterRadius();
    for (const Run& run : Profile(size)) {
        const uint32_t first = uint32_t(m.VertexCount());
        for (const Ring& ring : run)
            for (int s = 0; s < n; ++s) {
                const double a = 2 * kPi * s / n, c = std::cos(a), sn = std::sin(a);
                const double x = ring.r * c, z = ring.r * sn;
                m.positions.insert(m.positions.end(), {float(x), float(ring.y), float(z)});
                m.normals.insert(m.normals.end(), {float(ring.nr * c), float(ring.ny), float(ring.nr * sn)});
                m.uvs.insert(m.uvs.end(), {float(x / d + 0.5), float(0.5 - z / d)});
            }
        for (size_t k = 0; k + 1 < run.size(); ++k)
            for (int s = 0; s < n; ++s) {
                const uint32_t a = first + uint32_t(k * n + s), b = first + uint32_t(k * n + (s + 1) % n);
                const uint32_t c = b + uint32_t(n), e = a + uint32_t(n);
                // Wound so that the face agrees with the normals it was given.
                auto P = [&](uint32_t i) {
                    return std::array<double, 3>{m.positions[3 * i], m.positions[3 * i + 1],
                                                 m.positions[3 * i + 2]};
                };
                const auto pa = P(a), pb = P(b), pc = P(c), pe = P(e);
                const double u[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
                const double v[3] = {pe[0] - pb[0], pe[1] - pb[1], pe[2] - pb[2]};
                const double f[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                     u[0] * v[1] - u[1] * v[0]};
                double dot = 0;
                for (uint32_t i : {a, b, c, e})
                    for (int j = 0; j < 3; ++j) dot += f[j] * m.normals[3 * i + j];
                if (dot >= 0)
                    m.indices.insert(m.indices.end(), {a, b, c, a, c, e});
                else
                    m.indices.insert(m.indices.end(), {a, c, b, a, e, c});
            }
    }
    return m;
}

bool WriteTinTexture(const TinSize& size, int pixels, const std::string& file, std::string& error) {
    const double d = 2 * size.OuterRadius();
    // Ring brightness along the radius: a smooth random walk sampled every 0.4 mm, the marks a
    // spinning tool leaves.
    auto hash = [](int i) {
        uint32_t h = uint32_t(i) * 0x9e3779b1u;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
        return (h & 0xffff) / 65535.0 - 0.5;
    };
    auto rings = [&](double r) {
        const double x = r / 0.0004;
        const int i = int(std::floor(x));
        const double t = x - i, s = t * t * (3 - 2 * t);
        return hash(i) * (1 - s) + hash(i + 1) * s;
    };
    std::vector<unsigned char> out(size_t(pixels) * pixels);
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            const double px = ((x + 0.5) / pixels - 0.5) * d, py = ((y + 0.5) / pixels - 0.5) * d;
            const double r = std::hypot(px, py);
            const double v = 0.82 + 0.10 * rings(r) + 0.05 * rings(r * 7.3 + 1.0);
            out[size_t(y) * pixels + x] = (unsigned char)std::lround(std::clamp(v, 0.0, 1.0) * 255);
        }
    if (!stbi_write_png(file.c_str(), pixels, pixels, 1, out.data(), pixels)) {
        error = file + ": cannot write the PNG";
        return false;
    }
    return true;
}

}  // namespace candygen
