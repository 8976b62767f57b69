#include "engine/physics/MeshFracture.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <charconv>
#include <clipper.hpp>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/ConvexClipper.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

DALGONA_DEFINE_COMPONENT(MeshFracture)

namespace {
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using D2 = glm::dvec2;
using D3 = glm::dvec3;

constexpr int kMaxFragments = 256;

// ---------------------------------------------------------------------------------------------
// Flat extrusions. Clipper works on integers, so the footprint is scaled into a large integer grid.

struct Flat {
    int k = 1, u = 2, v = 0;  // thin axis and the footprint's two axes (cyclic, so u x v = k)
    double tmin = 0, tmax = 0;
    D2 centre{0};
    double scale = 1;  // grid units per mesh unit
    D2 ToPlane(const IntPoint& p) const { return centre + D2(double(p.X), double(p.Y)) / scale; }
    IntPoint ToGrid(const D2& p) const {
        return IntPoint(ClipperLib::cInt(std::llround((p.x - centre.x) * scale)),
                        ClipperLib::cInt(std::llround((p.y - centre.y) * scale)));
    }
};

// A mesh is a flat extrusion along an axis when every vertex lies on one of two planes across it.
bool FindFlatAxis(const Mesh& m, Flat& f) {
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Vec3 ext = hi - lo;
    const float size = std::max(ext.x, std::max(ext.y, ext.z));
    if (!(size > 0)) return false;
    for (int k : {1, 0, 2}) {  // local Y first: our pieces are extruded along it
        const float thick = ext[k];
        if (!(thick > 1e-6f * size)) continue;
        const float tol = std::max(1e-4f * size, 1e-3f * thick);
        bool ok = true;
        for (const Vec3& p : m.positions)
            if (std::abs(p[k] - lo[k]) > tol && std::abs(p[k] - hi[k]) > tol) {
                ok = false;
                break;
            }
        if (!ok) continue;
        f.k = k;
        f.u = (k + 1) % 3;
        f.v = (k + 2) % 3;
        f.tmin = lo[k];
        f.tmax = hi[k];
        f.centre = D2((lo[f.u] + hi[f.u]) * 0.5, (lo[f.v] + hi[f.v]) * 0.5);
        const double half = std::max(ext[f.u], ext[f.v]) * 0.5;
        if (!(half > 0)) return false;
        f.scale = double(1 << 30) / half;
        return true;
    }
    return false;
}

Paths Footprint(const Mesh& m, const Flat& f) {
    Paths tris;
    tris.reserve(m.indices.size() / 3);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Path t(3);
        bool valid = true;
        for (int c = 0; c < 3; ++c) {
            const uint32_t idx = m.indices[i + size_t(c)];
            if (idx >= m.positions.size()) {
                valid = false;
                break;
            }
            const Vec3& p = m.positions[idx];
            t[size_t(c)] = f.ToGrid(D2(p[f.u], p[f.v]));
        }
        if (!valid) continue;
        const double a = ClipperLib::Area(t);
        if (std::abs(a) < 1.0) continue;  // side walls project to lines
        if (a < 0) std::reverse(t.begin(), t.end());
        tris.push_back(std::move(t));
    }
    ClipperLib::Clipper c;
    c.AddPaths(tris, ClipperLib::ptSubject, true);
    Paths out;
    c.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    ClipperLib::CleanPolygons(out);
    return out;
}

bool InsideFootprint(const Paths& footprint, const IntPoint& p) {
    int winding = 0;
    for (const Path& path : footprint)
        if (ClipperLib::PointInPolygon(p, path) != 0) winding += ClipperLib::Orientation(path) ? 1 : -1;
    return winding > 0;
}

struct Polygon {
    Path outer;
    Paths holes;
};

void CollectPolygons(const ClipperLib::PolyNode& node, std::vector<Polygon>& out) {
    for (const ClipperLib::PolyNode* child : node.Childs) {
        if (child->IsHole()) continue;
        Polygon p;
        p.outer = child->Contour;
        for (const ClipperLib::PolyNode* hole : child->Childs) {
            p.holes.push_back(hole->Contour);
            CollectPolygons(*hole, out);  // islands inside the hole
        }
        out.push_back(std::move(p));
    }
}

std::vector<Polygon> Intersect(const Paths& subject, const Path& clip) {
    ClipperLib::Clipper c;
    c.AddPaths(subject, ClipperLib::ptSubject, true);
    c.AddPath(clip, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    std::vector<Polygon> out;
    CollectPolygons(tree, out);
    return out;
}

// Ear clipping wants simple polygons. A vertical cut strictly inside a hole's x range always runs
// through the hole, opening it into a notch of both halves, so cutting repeatedly removes every hole.
void RemoveHoles(const Polygon& poly, std::vector<Path>& out, int depth = 0) {
    if (poly.holes.empty()) {
        out.push_back(poly.outer);
        return;
    }
    ClipperLib::cInt hx0 = INT64_MAX, hx1 = INT64_MIN, y0 = INT64_MAX, y1 = INT64_MIN, x0 = INT64_MAX,
                     x1 = INT64_MIN;
    for (const IntPoint& p : poly.holes.front()) hx0 = std::min(hx0, p.X), hx1 = std::max(hx1, p.X);
    for (const IntPoint& p : poly.outer) {
        x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
        y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
    }
    if (hx1 - hx0 < 2 || depth > 64) {  // a sliver of a hole: fill it in
        Polygon rest{poly.outer, Paths(poly.holes.begin() + 1, poly.holes.end())};
        RemoveHoles(rest, out, depth + 1);
        return;
    }
    const ClipperLib::cInt mid = hx0 + (hx1 - hx0) / 2;
    Paths subject{poly.outer};
    subject.insert(subject.end(), poly.holes.begin(), poly.holes.end());
    const Path left{{x0 - 1, y0 - 1}, {mid, y0 - 1}, {mid, y1 + 1}, {x0 - 1, y1 + 1}};
    const Path right{{mid, y0 - 1}, {x1 + 1, y0 - 1}, {x1 + 1, y1 + 1}, {mid, y1 + 1}};
    for (const Path* half : {&left, &right})
        for (const Polygon& piece : Intersect(subject, *half)) RemoveHoles(piece, out, depth + 1);
}

double Cross(const D2& a, const D2& b, const D2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InTriangle(const D2& p, const D2& a, const D2& b, const D2& c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Triangles (index triples into pts) of a simple counter-clockwise polygon; ring is scratch.
void EarClip(const std::vector<D2>& pts, std::vector<uint32_t>& tris, std::vector<uint32_t>& ring) {
    ring.resize(pts.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = uint32_t(i);
    while (ring.size() > 3) {
        const size_t n = ring.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            const D2 &a = pts[ring[(i + n - 1) % n]], &b = pts[ring[i]], &c = pts[ring[(i + 1) % n]];
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                const uint32_t q = ring[j];
                if (q == ring[(i + n - 1) % n] || q == ring[i] || q == ring[(i + 1) % n]) continue;
                if (pts[q] == a || pts[q] == b || pts[q] == c) continue;
                if (InTriangle(pts[q], a, b, c)) empty = false;
            }
            if (empty) ear = i;
        }
        if (ear == n) {
            // Only rounding can leave no clean ear; take the most convex corner and go on.
            double best = -1e300;
            for (size_t i = 0; i < n; ++i) {
                const double cr = Cross(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]);
                if (cr > best) best = cr, ear = i;
            }
        }
        const double area = Cross(pts[ring[(ear + n - 1) % n]], pts[ring[ear]], pts[ring[(ear + 1) % n]]);
        if (area > 0) tris.insert(tris.end(), {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + long(ear));
    }
    if (ring.size() == 3 && Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0)
        tris.insert(tris.end(), {ring[0], ring[1], ring[2]});
}

// The meshes fragments go into: the ones given, refilled in place (their storage kept, so a burst
// into the meshes of an earlier one allocates nothing for them), then new ones.
struct MeshSlots {
    std::vector<std::shared_ptr<Mesh>>& meshes;
    size_t used = 0;
    Mesh& Next() {
        if (used == meshes.size()) meshes.push_back(nullptr);
        std::shared_ptr<Mesh>& slot = meshes[used++];
        if (!slot) slot = std::make_shared<Mesh>();
        return *slot;
    }
};

// "<base>_fragment_<index>" into out, reusing its storage.
void FragmentName(const std::string& base, size_t index, std::string& out) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    out.assign(base).append("_fragment_").append(digits, end);
}

// Fills a mesh from empty.
struct MeshBuilder {
    Mesh& m;
    explicit MeshBuilder(Mesh& target) : m(target) {
        m.positions.clear();
        m.normals.clear();
        m.uvs.clear();
        m.colors.clear();
        m.indices.clear();
    }
    uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return uint32_t(m.positions.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
    void Reserve(size_t vertices, size_t indices) {
        m.positions.reserve(vertices);
        m.normals.reserve(vertices);
        m.uvs.reserve(vertices);
        m.indices.reserve(indices);
    }
    // Outward normals are what cross(b - a, c - a) gives; turn the mesh over if it came out inside-out.
    void Finish(const std::string& base, size_t index) {
        double vol = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
            vol += glm::dot(D3(m.positions[m.indices[i]]),
                            glm::cross(D3(m.positions[m.indices[i + 1]]), D3(m.positions[m.indices[i + 2]])));
        if (vol < 0) {
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
                std::swap(m.indices[i + 1], m.indices[i + 2]);
            for (Vec3& n : m.normals) n = -n;
        }
        FragmentName(base, index, m.name);
        m.RecalculateBounds();
        ++m.version;
    }
};

// What a fracture works in, kept from one to the next: once it has grown, a burst of a flat piece
// the convex clipper cuts allocates nothing here.
struct Scratch {
    std::vector<D2> seeds, cell, clipped, pts;
    Path clip, piece;
    std::vector<Path> simple;
    ConvexClipper clipper;
    std::vector<uint32_t> capTris, ring;
    std::vector<std::shared_ptr<Mesh>> meshes;
};

Scratch& TheScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// Sizes the scratch for flat fractures of an outline of this many points into count cells, so that
// the first burst in play grows nothing either.
void ReserveScratch(std::size_t outlinePoints, int count) {
    Scratch& s = TheScratch();
    const std::size_t cells = std::size_t(count),
                      window = cells + 4;  // a side per other seed, four of the box
    s.clipper.Reserve(outlinePoints, window);
    // A piece holds outline points, crossings with its cell and the cell's corners.
    const std::size_t piece = 3 * outlinePoints + 2 + window;
    s.seeds.reserve(cells);
    s.cell.reserve(window);
    s.clipped.reserve(window);
    s.clip.reserve(window);
    s.piece.reserve(piece);
    s.pts.reserve(piece);
    s.ring.reserve(piece);
    s.capTris.reserve(3 * piece);
    s.meshes.reserve(std::size_t(kMaxFragments));
}

// Texture coordinates of a fragment. A piece whose faces were mapped straight from above (uv an
// affine function of the footprint position, as for a decal or a planar projection) keeps that
// mapping, so its fragments show the same picture where they broke off; its walls take the colour
// of the face edge above them. Anything else gets the footprint's box over each cap and the
// perimeter along the walls.
struct FlatUv {
    bool planar[2] = {false, false};  // bottom, top face
    glm::dmat3x2 map[2]{};            // uv = map * (u, v, 1)
    D2 uvMin{0}, uvSize{1};
    Vec2 Cap(const D2& p, bool top) const {
        return planar[top] ? Vec2(map[top] * D3(p, 1)) : Vec2((p - uvMin) / uvSize);
    }
    bool WallsFromCaps() const { return planar[1]; }
};

// Least-squares affine fit of the uvs of the vertices on one face plane whose normals point out of
// it; planar when every such vertex is matched within a small tolerance.
bool FitPlanarUv(const Mesh& m, const Flat& f, bool top, glm::dmat3x2& map) {
    if (m.uvs.size() != m.positions.size() || m.normals.size() != m.positions.size()) return false;
    const double plane = top ? f.tmax : f.tmin, sign = top ? 1 : -1;
    const double tol = 1e-4 * std::max(f.tmax - f.tmin, 1e-6);
    auto onFace = [&](size_t i) {
        return std::abs(m.positions[i][f.k] - plane) <= tol && m.normals[i][f.k] * sign >= 0.99f;
    };
    glm::dmat3 ata(0);
    glm::dmat3x2 atb(0);  // columns: sum of uv times u, v, 1
    size_t used = 0;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        if (!onFace(i)) continue;
        const D3 a(m.positions[i][f.u], m.positions[i][f.v], 1);
        ata += glm::outerProduct(a, a);
        atb += glm::outerProduct(D2(m.uvs[i]), a);
        ++used;
    }
    if (used < 3 || std::abs(glm::determinant(ata)) < 1e-18) return false;
    map = atb * glm::inverse(ata);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        if (!onFace(i)) continue;
        const D2 fit = map * D3(m.positions[i][f.u], m.positions[i][f.v], 1);
        if (glm::length(fit - D2(m.uvs[i])) > 1e-3) return false;
    }
    return true;
}

// The outline's prism into the next mesh slot; false (no slot taken) when it has no area.
bool Extrude(const Path& outline, const Flat& f, const FlatUv& uv, const std::string& base, MeshSlots& slots,
             Scratch& scratch) {
    std::vector<D2>& pts = scratch.pts;
    pts.clear();
    for (const IntPoint& p : outline) pts.push_back(f.ToPlane(p));
    if (pts.size() < 3) return false;
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const D2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    std::vector<uint32_t>& capTris = scratch.capTris;
    capTris.clear();
    EarClip(pts, capTris, scratch.ring);
    if (capTris.empty()) return false;

    auto to3 = [&](const D2& p, double t) {
        Vec3 r;
        r[f.k] = float(t);
        r[f.u] = float(p.x);
        r[f.v] = float(p.y);
        return r;
    };
    auto axis = [&](int a, float s) {
        Vec3 r(0);
        r[a] = s;
        return r;
    };
    const size_t index = slots.used;
    MeshBuilder b(slots.Next());
    b.Reserve(6 * pts.size(), capTris.size() * 2 + 6 * pts.size());  // two caps and a quad a side
    const uint32_t top = uint32_t(b.m.positions.size());
    for (const D2& p : pts) b.Add(to3(p, f.tmax), axis(f.k, 1), uv.Cap(p, true));
    const uint32_t bottom = uint32_t(b.m.positions.size());
    for (const D2& p : pts) b.Add(to3(p, f.tmin), axis(f.k, -1), uv.Cap(p, false));
    // A counter-clockwise outline in (u, v) faces +k, so the top keeps its order and the bottom flips.
    for (size_t i = 0; i + 2 < capTris.size(); i += 3) {
        b.Tri(top + capTris[i], top + capTris[i + 1], top + capTris[i + 2]);
        b.Tri(bottom + capTris[i], bottom + capTris[i + 2], bottom + capTris[i + 1]);
    }
    double perimeter = 0, run = 0;
    for (size_t i = 0; i < pts.size(); ++i) perimeter += glm::length(pts[(i + 1) % pts.size()] - pts[i]);
    for (size_t i = 0; i < pts.size(); ++i) {
        const D2 &a = pts[i], &c = pts[(i + 1) % pts.size()];
        const D2 d = c - a;
        const double len = glm::length(d);
        if (len <= 0) continue;
        Vec3 n(0);
        n[f.u] = float(d.y / len);
        n[f.v] = float(-d.x / len);
        const float s0 = float(run / perimeter), s1 = float((run + len) / perimeter);
        run += len;
        const bool fromCaps = uv.WallsFromCaps();
        const Vec2 ua = fromCaps ? uv.Cap(a, true) : Vec2(s0, 1),
                   uc = fromCaps ? uv.Cap(c, true) : Vec2(s1, 1);
        const Vec2 la = fromCaps ? ua : Vec2(s0, 0), lc = fromCaps ? uc : Vec2(s1, 0);
        const uint32_t a0 = b.Add(to3(a, f.tmin), n, la), c0 = b.Add(to3(c, f.tmin), n, lc);
        const uint32_t c1 = b.Add(to3(c, f.tmax), n, uc), a1 = b.Add(to3(a, f.tmax), n, ua);
        b.Tri(a0, c0, c1);
        b.Tri(a0, c1, a1);
    }
    b.Finish(base, index);
    return true;
}

// The part of poly on the normal's back side of the line through point, into out.
void ClipHalfPlane(const std::vector<D2>& poly, const D2& point, const D2& normal, std::vector<D2>& out) {
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const D2 &a = poly[i], &b = poly[(i + 1) % poly.size()];
        const double da = glm::dot(a - point, normal), db = glm::dot(b - point, normal);
        if (da <= 0) out.push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
}

void FractureFlat(const Mesh& mesh, const Flat& f, const Paths& footprint, int count, MeshSlots& slots) {
    if (footprint.empty()) return;
    Scratch& scratch = TheScratch();
    ClipperLib::cInt x0 = INT64_MAX, x1 = INT64_MIN, y0 = INT64_MAX, y1 = INT64_MIN;
    for (const Path& p : footprint)
        for (const IntPoint& q : p) {
            x0 = std::min(x0, q.X), x1 = std::max(x1, q.X);
            y0 = std::min(y0, q.Y), y1 = std::max(y1, q.Y);
        }
    std::vector<D2>& seeds = scratch.seeds;
    seeds.clear();
    for (int attempt = 0; int(seeds.size()) < count && attempt < count * 1000; ++attempt) {
        const D2 s(double(x0) + double(x1 - x0) * Random::value(),
                   double(y0) + double(y1 - y0) * Random::value());
        if (!InsideFootprint(footprint, IntPoint(ClipperLib::cInt(s.x), ClipperLib::cInt(s.y)))) continue;
        if (std::find(seeds.begin(), seeds.end(), s) != seeds.end()) continue;
        seeds.push_back(s);
    }
    if (seeds.empty()) seeds.push_back(D2(double(x0 + x1) * 0.5, double(y0 + y1) * 0.5));

    FlatUv uv;
    uv.uvMin = f.ToPlane(IntPoint(x0, y0));
    uv.uvSize = glm::max(f.ToPlane(IntPoint(x1, y1)) - uv.uvMin, D2(1e-9));
    for (bool top : {false, true}) uv.planar[top] = FitPlanarUv(mesh, f, top, uv.map[top]);
    const double w = double(x1 - x0) + 1, h = double(y1 - y0) + 1;
    const std::vector<D2> box{{double(x0) - w, double(y0) - h},
                              {double(x1) + w, double(y0) - h},
                              {double(x1) + w, double(y1) + h},
                              {double(x0) - w, double(y1) + h}};
    // A cell has at most one side per other seed and four of the box.
    std::vector<D2>&cell = scratch.cell, &clipped = scratch.clipped;
    cell.reserve(seeds.size() + 4);
    clipped.reserve(seeds.size() + 4);
    Path& clip = scratch.clip;
    clip.reserve(seeds.size() + 4);
    std::vector<Path>& simple = scratch.simple;
    ConvexClipper& clipper = scratch.clipper;
    Path& piece = scratch.piece;
    auto extrude = [&](Path& outline) {
        clipper.Clean(outline);
        if (outline.size() < 3 || std::abs(ClipperLib::Area(outline)) < 4.0) return;
        Extrude(outline, f, uv, mesh.name, slots, scratch);
    };
    for (size_t i = 0; i < seeds.size(); ++i) {
        cell.assign(box.begin(), box.end());
        for (size_t j = 0; j < seeds.size() && cell.size() >= 3; ++j)
            if (j != i) {
                ClipHalfPlane(cell, (seeds[i] + seeds[j]) * 0.5, seeds[j] - seeds[i], clipped);
                cell.swap(clipped);
            }
        if (cell.size() < 3) continue;
        clip.clear();
        for (const D2& p : cell)
            clip.push_back(
                IntPoint(ClipperLib::cInt(std::llround(p.x)), ClipperLib::cInt(std::llround(p.y))));
        // The cell is convex: our clipper cuts it without allocating; what it leaves to ClipperLib
        // (holes, points on the cell's sides, ties) ClipperLib cuts.
        if (clipper.Cut(footprint, clip)) {
            for (size_t p = 0; p < clipper.PieceCount(); ++p) {
                clipper.CopyPiece(p, piece);
                extrude(piece);
            }
            continue;
        }
        simple.clear();
        for (const Polygon& part : Intersect(footprint, clip)) RemoveHoles(part, simple);
        for (Path& outline : simple) extrude(outline);
    }
}

// ---------------------------------------------------------------------------------------------
// Anything else: Voronoi cells of the convex hull, as convex polyhedra clipped plane by plane.

using Face = std::vector<D3>;

void ClipPolyhedron(std::vector<Face>& faces, const D3& n, double d) {
    std::vector<Face> kept;
    std::vector<D3> cut;
    for (const Face& face : faces) {
        Face out;
        for (size_t i = 0; i < face.size(); ++i) {
            const D3 &a = face[i], &b = face[(i + 1) % face.size()];
            const double da = glm::dot(n, a) - d, db = glm::dot(n, b) - d;
            if (da <= 0) out.push_back(a);
            if (da <= 0 && std::abs(da) < 1e-12) cut.push_back(a);
            if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                const D3 p = a + (b - a) * (da / (da - db));
                out.push_back(p);
                cut.push_back(p);
            }
        }
        if (out.size() >= 3) kept.push_back(std::move(out));
    }
    if (cut.size() >= 3) {
        D3 c(0);
        for (const D3& p : cut) c += p;
        c /= double(cut.size());
        const D3 t =
            glm::normalize(std::abs(n.x) < 0.9 ? glm::cross(n, D3(1, 0, 0)) : glm::cross(n, D3(0, 1, 0)));
        const D3 s = glm::cross(n, t);
        std::sort(cut.begin(), cut.end(), [&](const D3& a, const D3& b) {
            return std::atan2(glm::dot(a - c, s), glm::dot(a - c, t)) <
                   std::atan2(glm::dot(b - c, s), glm::dot(b - c, t));
        });
        Face cap;
        for (const D3& p : cut)
            if (cap.empty() || glm::length(p - cap.back()) > 1e-9) cap.push_back(p);
        if (cap.size() > 1 && glm::length(cap.front() - cap.back()) <= 1e-9) cap.pop_back();
        if (cap.size() >= 3) kept.push_back(std::move(cap));
    }
    faces = std::move(kept);
}

void FractureHull(const Mesh& mesh, int count, MeshSlots& slots) {
    btConvexHullComputer hull;
    hull.compute(&mesh.positions[0].x, int(sizeof(Vec3)), int(mesh.positions.size()), 0.0f, 0.0f);
    std::vector<Face> faces;
    D3 centre(0);
    for (int i = 0; i < hull.vertices.size(); ++i)
        centre += D3(hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z());
    if (hull.vertices.size() < 4) return;
    centre /= double(hull.vertices.size());
    std::vector<std::pair<D3, double>> planes;
    for (int i = 0; i < hull.faces.size(); ++i) {
        Face face;
        const btConvexHullComputer::Edge* start = &hull.edges[hull.faces[i]];
        const btConvexHullComputer::Edge* e = start;
        do {
            const btVector3& p = hull.vertices[e->getTargetVertex()];
            face.push_back(D3(p.x(), p.y(), p.z()));
            e = e->getNextEdgeOfFace();
        } while (e != start && face.size() < 4096);
        if (face.size() < 3) continue;
        D3 n = glm::cross(face[1] - face[0], face[2] - face[0]);
        if (glm::length(n) <= 0) continue;
        n = glm::normalize(n);
        if (glm::dot(n, face[0] - centre) < 0) n = -n;
        planes.push_back({n, glm::dot(n, face[0])});
        faces.push_back(std::move(face));
    }
    D3 lo(1e300), hi(-1e300);
    for (const Face& face : faces)
        for (const D3& p : face) lo = glm::min(lo, p), hi = glm::max(hi, p);
    std::vector<D3> seeds;
    for (int attempt = 0; int(seeds.size()) < count && attempt < count * 1000; ++attempt) {
        const D3 s = lo + (hi - lo) * D3(Random::value(), Random::value(), Random::value());
        bool inside = true;
        for (auto& [n, d] : planes) inside = inside && glm::dot(n, s) < d;
        if (inside) seeds.push_back(s);
    }
    if (seeds.empty()) seeds.push_back(centre);
    const D3 boxSize = glm::max(hi - lo, D3(1e-9));
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::vector<Face> cell = faces;
        for (size_t j = 0; j < seeds.size() && !cell.empty(); ++j) {
            if (j == i) continue;
            const D3 n = glm::normalize(seeds[j] - seeds[i]);
            ClipPolyhedron(cell, n, glm::dot(n, (seeds[i] + seeds[j]) * 0.5));
        }
        if (cell.size() < 4) continue;
        const size_t index = slots.used;
        MeshBuilder b(slots.Next());
        for (const Face& face : cell) {
            D3 n(0);  // Newell's normal, then pointed away from the cell's inside
            for (size_t k = 0; k < face.size(); ++k) n += glm::cross(face[k], face[(k + 1) % face.size()]);
            if (glm::length(n) <= 0) continue;
            n = glm::normalize(n);
            const bool reverse = glm::dot(n, face[0] - seeds[i]) < 0;
            if (reverse) n = -n;
            const int major = std::abs(n.x) > std::abs(n.y) ? (std::abs(n.x) > std::abs(n.z) ? 0 : 2)
                                                            : (std::abs(n.y) > std::abs(n.z) ? 1 : 2);
            const uint32_t first = uint32_t(b.m.positions.size());
            for (const D3& p : face) {
                const D3 q = (p - lo) / boxSize;
                b.Add(Vec3(p), Vec3(n), Vec2(float(q[(major + 1) % 3]), float(q[(major + 2) % 3])));
            }
            for (uint32_t k = 1; k + 1 < face.size(); ++k)
                reverse ? b.Tri(first, first + k + 1, first + k) : b.Tri(first, first + k, first + k + 1);
        }
        if (b.m.indices.empty()) {
            --slots.used;  // give the slot back to the next cell
            continue;
        }
        b.Finish(mesh.name, index);
    }
}

}  // namespace

// What a mesh's fracture needs before any random cut: whether it is a flat extrusion, and then its
// outline. Made for one version of one mesh; a weak handle, so a freed mesh is never mistaken for a
// new one at the same address.
struct MeshFracture::Outline {
    std::weak_ptr<const Mesh> mesh;
    uint32_t version = 0;
    bool flat = false;
    Flat axes;
    Paths footprint;

    bool Fits(const Mesh& m) const { return mesh.lock().get() == &m && version == m.version; }
    static std::shared_ptr<Outline> Of(const Mesh& m) {
        auto o = std::make_shared<Outline>();
        o->version = m.version;
        o->flat = m.positions.size() >= 3 && m.indices.size() >= 3 && FindFlatAxis(m, o->axes);
        if (o->flat) o->footprint = Footprint(m, o->axes);
        return o;
    }
};

std::vector<std::shared_ptr<Mesh>> MeshFracture::FractureMesh(const Mesh& mesh,
                                                              const VoronoiSettings& settings) {
    std::vector<std::shared_ptr<Mesh>> meshes;
    meshes.resize(FractureMesh(mesh, settings, nullptr, meshes));
    return meshes;
}

size_t MeshFracture::FractureMesh(const Mesh& mesh, const VoronoiSettings& settings, const Outline* outline,
                                  std::vector<std::shared_ptr<Mesh>>& meshes) {
    const int count = std::clamp(settings.fragmentCount, 1, kMaxFragments);
    if (mesh.positions.size() < 3 || mesh.indices.size() < 3) return 0;
    std::shared_ptr<const Outline> made;
    if (!outline || !outline->Fits(mesh)) outline = (made = Outline::Of(mesh)).get();
    MeshSlots slots{meshes};
    if (outline->flat)
        FractureFlat(mesh, outline->axes, outline->footprint, count, slots);
    else
        FractureHull(mesh, count, slots);
    return slots.used;
}

void MeshFracture::Prepare() {
    const auto* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    if (!filter || !filter->mesh) {
        prepared.reset();
        return;
    }
    const Mesh& mesh = *filter->mesh;
    if (!prepared || !prepared->Fits(mesh)) prepared = OutlineOf(filter->mesh);
    if (prepared->flat) {
        std::size_t points = 0;
        for (const Path& p : prepared->footprint) points += p.size();
        ReserveScratch(points, std::clamp(voronoiSettings.fragmentCount, 1, kMaxFragments));
    }
}

std::shared_ptr<const MeshFracture::Outline> MeshFracture::OutlineOf(const std::shared_ptr<Mesh>& meshRef) {
    const Mesh& mesh = *meshRef;
    // Objects made from one template share its meshes: an outline is worked out once per mesh and
    // kept while the mesh lives.
    static std::vector<std::shared_ptr<const Outline>> known;
    std::erase_if(known, [](const auto& o) { return o->mesh.expired(); });
    for (const auto& o : known)
        if (o->Fits(mesh)) return o;
    auto outline = Outline::Of(mesh);
    outline->mesh = meshRef;
    known.push_back(outline);
    return outline;
}

std::vector<GameObject*> MeshFracture::Fracture() {
    std::vector<GameObject*> fragments;
    Fracture(fragments);
    return fragments;
}

size_t MeshFracture::Fracture(std::vector<GameObject*>& into) {
    return gameObject() ? Fracture(*gameObject(), voronoiSettings, prepared.get(), into) : 0;
}

std::vector<GameObject*> MeshFracture::Fracture(GameObject& source, const VoronoiSettings& settings) {
    std::vector<GameObject*> fragments;
    Fracture(source, settings, nullptr, fragments);
    return fragments;
}

size_t MeshFracture::Fracture(GameObject& source, const VoronoiSettings& settings, const Outline* outline,
                              std::vector<GameObject*>& into) {
    auto* filter = source.GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) {
        Log::Warning("MeshFracture: the object has no mesh to break. (" + source.Path() + ")");
        return 0;
    }
    // The given objects' meshes are refilled in place.
    std::vector<std::shared_ptr<Mesh>>& meshes = TheScratch().meshes;
    meshes.clear();
    for (GameObject* g : into) {
        const auto* f = g->GetComponent<MeshFilter>();
        meshes.push_back(f ? f->mesh : nullptr);
    }
    const size_t count = FractureMesh(*filter->mesh, settings, outline, meshes);
    if (count == 0) {
        Log::Warning("MeshFracture: the mesh gave no fragments. (" + source.Path() + ")");
        meshes.clear();
        return 0;
    }
    const Transform* from = source.transform();
    const auto* renderer = source.GetComponent<MeshRenderer>();
    for (size_t i = 0; i < count; ++i) {
        GameObject* g = nullptr;
        if (i < into.size()) {
            g = into[i];
            FragmentName(source.name, i, g->name);
            if (g->transform()->parent()) g->transform()->SetParent(nullptr, false);
        } else {
            std::string name;
            FragmentName(source.name, i, name);
            g = GameObject::Create(name);
            into.push_back(g);
        }
        g->layer = source.layer;
        Transform* t = g->transform();
        t->SetPosition(from->position());
        t->SetRotation(from->rotation());
        t->SetLocalScale(from->lossyScale());
        auto* f = g->GetComponent<MeshFilter>();
        if (!f) f = g->AddComponent<MeshFilter>();
        f->mesh = meshes[i];
        auto* r = g->GetComponent<MeshRenderer>();
        if (!r) r = g->AddComponent<MeshRenderer>();
        if (renderer) {
            r->material = renderer->material;
            r->castShadows = renderer->castShadows;
            r->receiveShadows = renderer->receiveShadows;
            r->tint = renderer->tint;
        }
    }
    meshes.clear();
    return count;
}

}  // namespace eng
