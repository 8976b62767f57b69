/*
 * Turns a JSON drawing of lines, arcs and cubic curves into the three point lists of an Outline,
 * or into a reason for refusing it. LoadOutline parses the text, ReadPrimitives chains the
 * segments so that each starts where the last one ended, and every primitive is then sampled into
 * all three lists in drawing order. The samplers leave out a primitive's end point because the
 * next one begins there, so the lists close implicitly from last point to first. Helpers report
 * bad input by throwing, and LoadOutline turns the exception into its false return.
 */
#include "Outline.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace candygen {
namespace {

using Json = nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

/// A drawing step from the current point: a straight line, a circular arc or a cubic Bezier curve.
struct Primitive {
    enum Kind { Line, Arc, Cubic } kind = Line;
    P2 from, to, c1, c2, center;
    double radius = 0, startAngle = 0, sweep = 0;  // arcs, in radians

    // Position for t from 0 to 1. An arc is evaluated from its centre and angles alone, so At(1)
    // can supply `to` before it is set.
    P2 At(double t) const {
        switch (kind) {
            case Line:
                return from + (to - from) * t;
            case Arc: {
                const double a = startAngle + sweep * t;
                return {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
            }
            case Cubic: {
                const double u = 1 - t;
                return from * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + to * (t * t * t);
            }
        }
        return from;
    }
    int Pieces(bool fine) const {
        switch (kind) {
            case Line:
                return 1;
            case Arc: {
                const double stepDeg = fine ? 0.25 : 3.0;
                // A 90 degree arc gives about 90 / 3 = 30 coarse pieces or 90 / 0.25 = 360 fine
                // ones. The minimum of two keeps a very short arc from collapsing into its chord.
                return std::max(2, int(std::ceil(std::abs(sweep) * 180 / kPi / stepDeg)));
            }
            case Cubic:
                return fine ? 512 : 32;
        }
        return 1;
    }
    /// Points from the start up to, not including, the end.
    void Flatten(bool fine, Polygon& out) const {
        const int n = Pieces(fine);
        for (int i = 0; i < n; ++i) out.push_back(At(double(i) / n));
    }
};

P2 ReadPoint(const Json& j, const char* what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw std::runtime_error(std::string(what) + ": expected [x, y]");
    return {j[0].get<double>(), j[1].get<double>()};
}

std::vector<Primitive> ReadPrimitives(const Json& doc) {
    std::vector<Primitive> prims;
    if (doc.contains("polygon")) {
        const Json& poly = doc["polygon"];
        if (!poly.is_array() || poly.size() < 3)
            throw std::runtime_error("polygon: expected at least 3 points");
        for (size_t i = 0; i < poly.size(); ++i) {
            Primitive p;
            p.from = ReadPoint(poly[i], "polygon");
            // The modulo joins the last point back to the first, so the file need not repeat the
            // first point.
            p.to = ReadPoint(poly[(i + 1) % poly.size()], "polygon");
            prims.push_back(p);
        }
        return prims;
    }
    if (!doc.contains("start") || !doc.contains("segments") || !doc["segments"].is_array())
        throw std::runtime_error("expected \"polygon\", or \"start\" and \"segments\"");
    const P2 start = ReadPoint(doc["start"], "start");
    P2 cur = start;
    for (const Json& s : doc["segments"]) {
        Primitive p;
        p.from = cur;
        if (!s.is_object() || s.size() != 1)
            throw std::runtime_error("segment: expected one of line, arc, cubic");
        if (s.contains("line")) {
            p.to = ReadPoint(s["line"], "line");
        } else if (s.contains("cubic")) {
            const Json& c = s["cubic"];
            if (!c.is_array() || c.size() != 3) throw std::runtime_error("cubic: expected [c1, c2, end]");
            p.kind = Primitive::Cubic;
            p.c1 = ReadPoint(c[0], "cubic");
            p.c2 = ReadPoint(c[1], "cubic");
            p.to = ReadPoint(c[2], "cubic");
        } else if (s.contains("arc")) {
            const Json& a = s["arc"];
            if (!a.is_object() || !a.contains("center") || !a.contains("sweep") || !a["sweep"].is_number())
                throw std::runtime_error("arc: expected {\"center\": [x, y], \"sweep\": degrees}");
            p.kind = Primitive::Arc;
            p.center = ReadPoint(a["center"], "arc center");
            // The file gives no radius: taking it from the current point makes the arc start
            // exactly where the previous segment ended.
            p.radius = Length(cur - p.center);
            if (p.radius < 1e-6) throw std::runtime_error("arc: the centre is the current point");
            p.startAngle = std::atan2(cur.y - p.center.y, cur.x - p.center.x);
            p.sweep = a["sweep"].get<double>() * kPi / 180;
            // Needs kind, centre, radius and both angles filled in first, since At reads them all.
            p.to = p.At(1);
        } else {
            throw std::runtime_error("segment: unknown kind '" + s.begin().key() + "'");
        }
        // Zero-length lines and curves are dropped without moving `cur`, so the chain stays
        // connected. Arcs are exempt because a full 360 degree sweep also ends where it began.
        if (Length(p.to - p.from) < 1e-9 && p.kind != Primitive::Arc) continue;
        prims.push_back(p);
        cur = p.to;
    }
    if (Length(cur - start) > 1e-5)
        throw std::runtime_error("the outline does not return to its start point");
    // A lone arc that got past the closure check ends at its own start, so it can bound a shape; a
    // lone line or curve cannot get here with distinct ends.
    if (prims.empty() || (prims.size() == 1 && prims[0].kind != Primitive::Arc))
        throw std::runtime_error("the outline needs at least two segments, or one full arc");
    // For a closing arc only Resample sees this change, because At does not read an arc's `to`.
    prims.back().to = start;  // closes exactly, whatever rounding the arcs left
    return prims;
}

/// Points every `spacing` along each primitive (at least one per primitive, so corners stay).
void Resample(const Primitive& p, double spacing, Polygon& out) {
    Polygon fine;
    p.Flatten(true, fine);
    // Flatten stops short of the end, and without this point the last stretch would be missing
    // from the length.
    fine.push_back(p.to);
    std::vector<double> at(fine.size(), 0.0);
    for (size_t i = 1; i < fine.size(); ++i) at[i] = at[i - 1] + Length(fine[i] - fine[i - 1]);
    const double len = at.back();
    // The spacing is stretched or squeezed to fit a whole number of steps: length 1.0 at spacing
    // 0.3 rounds 3.33 to 3 steps of 0.333.
    const int n = std::max(1, int(std::lround(len / spacing)));
    // Kept between iterations: `s` only grows, so one forward walk over the running lengths serves
    // all points.
    size_t seg = 1;
    for (int k = 0; k < n; ++k) {
        const double s = len * k / n;
        while (seg + 1 < fine.size() && at[seg] < s) ++seg;
        // Coincident fine points give a zero span, which must not be divided by.
        const double span = at[seg] - at[seg - 1];
        const double t = span > 0 ? (s - at[seg - 1]) / span : 0;
        out.push_back(fine[seg - 1] + (fine[seg] - fine[seg - 1]) * std::clamp(t, 0.0, 1.0));
    }
}

// True when each segment's ends lie strictly on opposite sides of the other. Touching ends and
// collinear overlaps give a zero product and do not count.
bool SegmentsCross(P2 a, P2 b, P2 c, P2 d) {
    const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
    const double d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool SelfIntersects(const Polygon& p) {
    const size_t n = p.size();
    // Starting j at i + 2 skips the edge that shares a corner with edge i. Every remaining pair is
    // tested, so the cost grows with the square of the point count.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

}  // namespace

// `out` is filled before the geometric checks run, so its contents are meaningful only when this
// returns true. `spacing` must be positive, as Resample divides by it.
bool LoadOutline(const std::string& file, double spacing, double maxRadius, Outline& out,
                 std::string& error) {
    try {
        std::ifstream in(file);
        if (!in) throw std::runtime_error("cannot open the file");
        std::stringstream text;
        text << in.rdbuf();
        // The last two arguments make the parser throw on bad syntax and skip comments.
        const Json doc = Json::parse(text.str(), nullptr, true, true);
        if (!doc.is_object()) throw std::runtime_error("expected a JSON object");

        // Clears a reused Outline, because the samplers below only append.
        out = Outline{};
        out.name = std::filesystem::path(file).stem().string();
        for (char c : out.name)
            if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))))
                throw std::runtime_error("a shape file is named in lower-case letters and digits only");
        if (out.name.empty() || !std::islower(static_cast<unsigned char>(out.name[0])))
            throw std::runtime_error("a shape file name starts with a lower-case letter");
        out.title = out.name;
        out.title[0] = char(std::toupper(static_cast<unsigned char>(out.title[0])));

        const std::vector<Primitive> prims = ReadPrimitives(doc);
        for (const Primitive& p : prims) {
            p.Flatten(true, out.fine);
            p.Flatten(false, out.coarse);
            Resample(p, spacing, out.path);
        }

        double minX = 1e9, maxX = -1e9;
        for (const P2& q : out.fine) {
            if (Length(q) > maxRadius) {
                std::ostringstream why;
                why << "the outline reaches radius " << Length(q) << ", beyond " << maxRadius;
                throw std::runtime_error(why.str());
            }
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
        }
        // The outer pieces are cut at x = 0; an outline on one side only would leave a ring-shaped
        // piece that neither hand could lift alone.
        if (!(minX < -1e-3 && maxX > 1e-3)) throw std::runtime_error("the outline must cross the line x = 0");
        // The sign depends on the drawing direction, so only the magnitude is tested here.
        if (std::abs(SignedArea(out.coarse)) < 1e-4) throw std::runtime_error("the outline encloses no area");
        if (SelfIntersects(out.coarse)) throw std::runtime_error("the outline crosses itself");
        // Only the mesh cut is turned round; `fine` and `path` keep the authored direction.
        if (SignedArea(out.coarse) < 0) std::reverse(out.coarse.begin(), out.coarse.end());
        return true;
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return false;
    }
}

}  // namespace candygen
