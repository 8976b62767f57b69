#include "CandyMesh.h"

#include <algorithm>
#include <array>
#include <clipper.hpp>
#include <cmath>
#include <map>
#include <stdexcept>

#include "CandyTexture.h"
#include "Triangulate.h"

namespace candygen {
namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

// Clipper works on integers: micrometres keep every cut exact and let shared edges match bit for bit.
constexpr double kScale = 1e6;
constexpr double kPi = 3.14159265358979323846;

IntPoint ToInt(P2 p) {
    return IntPoint(cInt(std::llround(p.x * kScale)), cInt(std::llround(p.y * kScale)));
}
P2 ToP2(const IntPoint& p) {
    return {double(p.X) / kScale, double(p.Y) / kScale};
}

/// Vertex i of a circle of `segments` sides; every user goes through here so shared edges match exactly.
IntPoint CirclePoint(double r, int i, int segments) {
    i = ((i % segments) + segments) % segments;
    const double a = 2 * kPi * i / segments;
    return ToInt({r * std::cos(a), r * std::sin(a)});
}

Path Circle(double r, int segments) {
    Path p;
    for (int i = 0; i < segments; ++i) p.push_back(CirclePoint(r, i, segments));
    return p;
}

/// The rim band of one half disc, between the inner and outer circles, from vertex `first` to
/// `last` counter-clockwise: outer arc forwards, then inner arc back.
Path RimBand(double inner, double outer, int first, int last, int segments) {
    Path p;
    for (int i = first; i <= last; ++i) p.push_back(CirclePoint(outer, i, segments));
    for (int i = last; i >= first; --i) p.push_back(CirclePoint(inner, i, segments));
    return p;
}

Path Rect(double x0, double y0, double x1, double y1) {
    return {ToInt({x0, y0}), ToInt({x1, y0}), ToInt({x1, y1}), ToInt({x0, y1})};
}

Paths Clip(const Paths& subject, const Paths& clip, ClipperLib::ClipType type) {
    ClipperLib::Clipper c;
    c.AddPaths(subject, ClipperLib::ptSubject, true);
    c.AddPaths(clip, ClipperLib::ptClip, true);
    Paths out;
    if (!c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
        throw std::runtime_error("polygon clipping failed");
    return out;
}

/// The ear clipper takes no holes: a piece with one would mean the outline does not reach x = 0.
void RequireSolid(const Paths& faces, const char* piece) {
    for (const Path& p : faces)
        if (!ClipperLib::Orientation(p))
            throw std::runtime_error(std::string(piece) + " piece has a hole; the outline must cross x = 0");
    if (faces.empty()) throw std::runtime_error(std::string(piece) + " piece came out empty");
}

struct Color {
    float r, g, b;
};

// Vertex colours multiply the texture: the walls darken towards the table, where little light
// reaches into the gap between the pieces; faces take the texture as it is.
constexpr Color kPlain{1.0f, 1.0f, 1.0f};
constexpr Color kWallFoot{0.72f, 0.66f, 0.60f};

/// Which part of the candy texture a vertex shows: the top view, or one of its flat colours.
enum class Look { Top, Broken, Underside };

class MeshBuilder {
  public:
    MeshBuilder(MeshData& mesh, const CandySize& size) : m(mesh), size(size) {}

    uint32_t Vertex(P2 p, double height, P2 normal2, double normalY, Color c, Look look = Look::Top) {
        const uint32_t i = uint32_t(m.VertexCount());
        m.positions.insert(m.positions.end(), {float(p.x), float(height), float(p.y)});
        m.normals.insert(m.normals.end(), {float(normal2.x), float(normalY), float(normal2.y)});
        // Planar from above over the whole disc, so the honeycomb and the groove run on across the
        // cuts; the outer wall takes the rim's colour from there as well.
        const double d = 2 * size.radius;
        if (look == Look::Broken)
            m.uvs.insert(m.uvs.end(), {CandyTextureSpots::kBrokenU, CandyTextureSpots::kBrokenV});
        else if (look == Look::Underside)
            m.uvs.insert(m.uvs.end(), {CandyTextureSpots::kUndersideU, CandyTextureSpots::kUndersideV});
        else
            m.uvs.insert(m.uvs.end(), {float(p.x / d + 0.5), float(0.5 - p.y / d)});
        m.colors.insert(m.colors.end(), {c.r, c.g, c.b, 1.0f});
        return i;
    }

    /// Adds a triangle wound so that its face normal agrees with `outward` (x, y up, z).
    void Triangle(uint32_t a, uint32_t b, uint32_t c, std::array<double, 3> outward) {
        auto P = [&](uint32_t i) {
            return std::array<double, 3>{m.positions[3 * i], m.positions[3 * i + 1], m.positions[3 * i + 2]};
        };
        const auto pa = P(a), pb = P(b), pc = P(c);
        const double u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
        const double v[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const bool agrees = n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] >= 0;
        m.indices.insert(m.indices.end(), {a, agrees ? b : c, agrees ? c : b});
    }

    /// Top and bottom faces of one region, ear-clipped.
    void Caps(const Path& face) {
        Polygon poly;
        for (const IntPoint& q : face) poly.push_back(ToP2(q));
        std::vector<std::array<int, 3>> tris;
        std::string why;
        if (!Triangulate(poly, tris, why)) throw std::runtime_error(m.name + ": " + why);
        Caps(poly, tris);
    }

    /// Top and bottom faces of a rim band (see RimBand), as a strip of quads across it: ear clipping
    /// would lay long chords along the band.
    void BandCaps(const Path& band) {
        Polygon poly;
        for (const IntPoint& q : band) poly.push_back(ToP2(q));
        const int n = int(poly.size()) / 2;  // outer i pairs with inner 2n - 1 - i
        std::vector<std::array<int, 3>> tris;
        for (int i = 0; i + 1 < n; ++i) {
            const int o0 = i, o1 = i + 1, i0 = 2 * n - 1 - i, i1 = 2 * n - 2 - i;
            tris.push_back({o0, o1, i1});
            tris.push_back({o0, i1, i0});
        }
        Caps(poly, tris);
    }

    void Caps(const Polygon& poly, const std::vector<std::array<int, 3>>& tris) {
        const uint32_t top = uint32_t(m.VertexCount());
        for (const P2& p : poly) Vertex(p, size.thickness, {0, 0}, 1, kPlain);
        const uint32_t bottom = uint32_t(m.VertexCount());
        for (const P2& p : poly) Vertex(p, 0, {0, 0}, -1, kPlain, Look::Underside);
        for (auto& t : tris) {
            Triangle(top + t[0], top + t[1], top + t[2], {0, 1, 0});
            Triangle(bottom + t[0], bottom + t[1], bottom + t[2], {0, -1, 0});
        }
    }

    /// Side walls along the outer boundary of the regions: edges two regions share cancel out.
    void Walls(const Paths& faces) {
        using Key = std::pair<cInt, cInt>;
        auto key = [](const IntPoint& p) { return Key{p.X, p.Y}; };
        std::map<std::pair<Key, Key>, std::pair<IntPoint, IntPoint>> edges;
        for (const Path& f : faces)
            for (size_t i = 0; i < f.size(); ++i) {
                const IntPoint a = f[i], b = f[(i + 1) % f.size()];
                if (a == b) continue;
                auto reverse = edges.find({key(b), key(a)});
                if (reverse != edges.end())
                    edges.erase(reverse);
                else
                    edges[{key(a), key(b)}] = {a, b};
            }
        std::map<Key, P2> incoming, outgoing;  // edge normal arriving at / leaving each point
        auto normalOf = [](P2 a, P2 b) {
            const P2 d = b - a;
            const double l = Length(d);
            return P2{d.y / l, -d.x / l};  // right-hand side of a counter-clockwise boundary
        };
        for (auto& [k, e] : edges) {
            const P2 n = normalOf(ToP2(e.first), ToP2(e.second));
            outgoing[k.first] = n;
            incoming[k.second] = n;
        }
        // Curves get smooth shading; corners (the star's points, the cut at x = 0) stay sharp.
        auto blend = [](P2 own, const std::map<Key, P2>& other, Key at) {
            auto it = other.find(at);
            if (it == other.end() || Dot(own, it->second) < std::cos(35 * kPi / 180)) return own;
            const P2 s = own + it->second;
            return s * (1 / Length(s));
        };
        const double rimR = size.radius * std::cos(kPi / size.segments) - 1e-4;
        for (auto& [k, e] : edges) {
            const P2 a = ToP2(e.first), b = ToP2(e.second);
            const P2 n = normalOf(a, b);
            const P2 na = blend(n, incoming, k.first), nb = blend(n, outgoing, k.second);
            const bool outer = Length(a) > rimR && Length(b) > rimR;
            // A cut shows the honeycomb broken through; the outer wall the rim it set with.
            const Look look = outer ? Look::Top : Look::Broken;
            const uint32_t a0 = Vertex(a, 0, na, 0, kWallFoot, look),
                           b0 = Vertex(b, 0, nb, 0, kWallFoot, look);
            const uint32_t a1 = Vertex(a, size.thickness, na, 0, kPlain, look),
                           b1 = Vertex(b, size.thickness, nb, 0, kPlain, look);
            const std::array<double, 3> out{n.x, 0, n.y};
            Triangle(a0, b0, b1, out);
            Triangle(a0, b1, a1, out);
        }
    }

  private:
    MeshData& m;
    const CandySize& size;
};

/// A piece from its regions: ear-clipped faces plus an optional rim band; walls go round the union.
MeshData BuildPiece(const char* name, const Paths& faces, const Path* band, const CandySize& size) {
    RequireSolid(faces, name);
    MeshData mesh;
    mesh.name = name;
    MeshBuilder b(mesh, size);
    for (const Path& f : faces) b.Caps(f);
    Paths all = faces;
    if (band) {
        b.BandCaps(*band);
        all.push_back(*band);
    }
    b.Walls(all);
    return mesh;
}

}  // namespace

bool BuildCandyMeshes(const Outline& outline, const CandySize& size, std::vector<MeshData>& meshes,
                      std::string& error) {
    try {
        Path shape;
        for (const P2& p : outline.coarse) shape.push_back(ToInt(p));
        Paths shapeFaces;
        ClipperLib::SimplifyPolygon(shape, shapeFaces, ClipperLib::pftNonZero);

        const double inner = size.radius - size.rimWidth;
        const Paths innerDisc{Circle(inner, size.segments)};
        const double far = 2 * size.radius;
        const Paths left{Rect(0, -far, far, far)}, right{Rect(-far, -far, 0, far)};

        // The rim band is its own region so its inner edge carries vertices for the colour ramp.
        // With a multiple of 4 sides both circles have vertices on x = 0, so the band ends there.
        const int q = size.segments / 4;
        const Path leftBand = RimBand(inner, size.radius, -q, q, size.segments);
        const Path rightBand = RimBand(inner, size.radius, q, 3 * q, size.segments);
        auto core = [&](const Paths& half) {
            return Clip(Clip(innerDisc, half, ClipperLib::ctIntersection), shapeFaces,
                        ClipperLib::ctDifference);
        };
        meshes.clear();
        meshes.push_back(BuildPiece("Shape", shapeFaces, nullptr, size));
        meshes.push_back(BuildPiece("Left", core(left), &leftBand, size));
        meshes.push_back(BuildPiece("Right", core(right), &rightBand, size));
        return true;
    } catch (const std::exception& e) {
        error = outline.name + ": " + e.what();
        return false;
    }
}

}  // namespace candygen
