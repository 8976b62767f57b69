#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/ConvexClipper.h"

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// What ClipperLib's intersection gives for the same cut, outer contours in tree order.
Paths Reference(const Paths& subject, const Path& window) {
    ClipperLib::Clipper c;
    c.AddPaths(subject, ClipperLib::ptSubject, true);
    c.AddPath(window, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    c.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    Paths out;
    for (const ClipperLib::PolyNode* child : tree.Childs) out.push_back(child->Contour);
    return out;
}

Paths Pieces(const eng::ConvexClipper& clipper) {
    Paths out(clipper.PieceCount());
    for (size_t i = 0; i < out.size(); ++i) clipper.CopyPiece(i, out[i]);
    return out;
}

Path Ccw(Path p) {
    if (!ClipperLib::Orientation(p)) std::reverse(p.begin(), p.end());
    return p;
}

Path Square(cInt x, cInt y, cInt half) {
    return {{x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}};
}

// Nearly a square, with no level side at the bottom.
Path Quad(cInt x, cInt y, cInt half) {
    return {
        {x - half, y - half + half / 10}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}};
}

// A C open to the right, slanted so that no side is level.
Path CShape() {
    Path c{{0, 0}, {900, 0}, {900, 300}, {300, 300}, {300, 600}, {900, 600}, {900, 900}, {0, 900}};
    for (IntPoint& p : c) p.Y += p.X / 10;
    return c;
}

struct CutCase {
    const char* name;
    Paths subject;
    Path window;
    bool made;      // whether the clipper makes the cut itself
    size_t pieces;  // when it does
};

class ConvexClipperTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(ConvexClipperTest, GivesClippersPiecesOrRefuses) {
    const CutCase& c = GetParam();
    eng::ConvexClipper clipper;
    ASSERT_EQ(clipper.Cut(c.subject, c.window), c.made) << c.name;
    if (!c.made) {
        EXPECT_EQ(clipper.PieceCount(), 0u) << c.name;
        return;
    }
    EXPECT_EQ(clipper.PieceCount(), c.pieces) << c.name;
    EXPECT_EQ(Pieces(clipper), Reference(c.subject, c.window)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, ConvexClipperTest,
    ::testing::Values(
        CutCase{
            "a corner of the quad", {Quad(0, 0, 1000)}, Ccw({{500, 400}, {1700, 600}, {900, 1500}}), true, 1},
        CutCase{"the window inside", {Quad(0, 0, 1000)}, Ccw({{-100, -90}, {130, -20}, {40, 170}}), true, 1},
        CutCase{"the polygon inside", {Quad(0, 0, 100)}, Square(7, 3, 500), true, 1},
        CutCase{"apart", {Quad(0, 0, 100)}, Square(1000, 1000, 50), true, 0},
        CutCase{"both arms of a C, the higher first",
                {CShape()},
                Ccw({{700, -200}, {1100, -200}, {1100, 1200}, {700, 1200}}),
                true,
                2},
        CutCase{"a level lowest side of the polygon",
                {Square(0, 0, 1000)},
                Ccw({{-500, -1500}, {500, -1500}, {0, 0}}),
                true,
                1},
        CutCase{"a level lowest side on a step down",
                {Ccw({{0, 0}, {400, 0}, {400, -300}, {900, -300}, {900, 900}, {0, 900}})},
                Ccw({{100, -100}, {300, -800}, {1300, -600}, {800, 500}}),
                true,
                1},
        CutCase{"a level lowest side along the window",
                {Quad(0, 0, 1000)},
                Ccw({{-300, -200}, {300, -200}, {0, 400}}),
                false,
                0},
        CutCase{"a side along the window's side", {Square(0, 0, 1000)}, Square(1500, 0, 500), false, 0},
        CutCase{"a corner on the line of a window side",
                {Square(0, 0, 1000)},
                Ccw({{500, 1500}, {1500, 500}, {1500, 1500}}),
                false,
                0},
        CutCase{"a window corner on the polygon's side",
                {Square(0, 0, 1000)},
                Ccw({{1000, 0}, {2000, -500}, {2000, 500}}),
                false,
                0},
        CutCase{
            "two arms equally high",
            {Ccw({{0, 0}, {900, 0}, {900, 900}, {600, 900}, {600, 300}, {300, 300}, {300, 900}, {0, 900}})},
            Ccw({{-100, 600}, {1000, 600}, {1000, 800}, {-100, 800}}),
            false,
            0},
        CutCase{"a polygon with a hole",
                {Square(0, 0, 1000), {{-200, -200}, {-200, 200}, {200, 200}, {200, -200}}},
                Square(300, 300, 600),
                false,
                0}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Over many random star-shaped outlines and windows the pieces are ClipperLib's to the last unit
// whenever the clipper makes the cut, and it makes almost all of them.
TEST(ConvexClipperRandomTest, MatchesClipperOnRandomCuts) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    eng::ConvexClipper clipper;
    int made = 0;
    const int cuts = 2000;
    for (int i = 0; i < cuts; ++i) {
        Path outline;
        const int n = 5 + int(rng() % 40);
        const bool comb = i % 2 == 1;  // alternating long and short spokes: pieces fall apart
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n;
            const double r = (comb ? (k % 2 ? 0.3 : 1.0) * (0.8 + 0.2 * u(rng)) : 0.3 + 0.7 * u(rng)) * 1e9;
            outline.push_back(IntPoint(cInt(r * std::cos(a)), cInt(r * std::sin(a))));
        }
        Path window;
        const int m = 3 + int(rng() % 6);
        std::vector<double> angles;
        for (int k = 0; k < m; ++k) angles.push_back(2 * M_PI * u(rng));
        std::sort(angles.begin(), angles.end());
        const double cx = (u(rng) - 0.5) * 1e9, cy = (u(rng) - 0.5) * 1e9, r = (0.2 + u(rng)) * 1e9;
        for (double a : angles)
            window.push_back(IntPoint(cInt(cx + r * std::cos(a)), cInt(cy + r * std::sin(a))));
        const Paths subject{Ccw(outline)};
        window = Ccw(window);
        if (!clipper.Cut(subject, window)) continue;
        ++made;
        ASSERT_EQ(Pieces(clipper), Reference(subject, window)) << "cut " << i;
    }
    EXPECT_GT(made, cuts * 9 / 10);
}

// Outlines with level sides, as the candy's straight cuts give: the bottom and top of a column chart
// with random heights, slanted, so that lowest sides lie at the polygon's lowest points and on steps
// either way, cut by random windows. Which end of a level lowest side ClipperLib ends a ring at
// follows from the polygon side under it; were the rule for it wrong (either end always), about half
// of these cuts would differ. ClipperLib's ring ends are not matched on every such outline, level or
// not (its clean-up after the sweep can move them): a few in a hundred of the cuts made differ, the
// cuts with a level lowest side no more often than the others.
TEST(ConvexClipperRandomTest, EndsRingsOnLevelSidesWhereClipperDoes) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(0, 1);
    eng::ConvexClipper clipper;
    int level = 0, levelSame = 0, other = 0, otherSame = 0;
    const int cuts = 2000;
    for (int i = 0; i < cuts; ++i) {
        const int columns = 2 + int(rng() % 8);
        const cInt width = 2'000'000'000 / columns;
        Path outline;
        std::vector<cInt> tops;
        for (int k = 0; k < columns; ++k) {
            const cInt bottom = cInt((u(rng) - 0.8) * 6e8);
            outline.push_back({-1'000'000'000 + k * width, bottom});
            outline.push_back({-1'000'000'000 + (k + 1) * width, bottom});
            tops.push_back(cInt((0.3 + u(rng)) * 6e8));
        }
        for (int k = columns; k-- > 0;) {
            outline.push_back({-1'000'000'000 + (k + 1) * width, tops[size_t(k)]});
            outline.push_back({-1'000'000'000 + k * width, tops[size_t(k)]});
        }
        for (IntPoint& p : outline) p.X += p.Y / 10;  // the steps' risers are not upright
        ClipperLib::CleanPolygon(outline);
        Path window;
        const int m = 3 + int(rng() % 6);
        std::vector<double> angles;
        for (int k = 0; k < m; ++k) angles.push_back(2 * M_PI * u(rng));
        std::sort(angles.begin(), angles.end());
        const double cx = (u(rng) - 0.5) * 1.5e9, cy = (u(rng) - 0.5) * 1e9, r = (0.2 + u(rng)) * 6e8;
        for (double a : angles)
            window.push_back(IntPoint(cInt(cx + r * std::cos(a)), cInt(cy + r * std::sin(a))));
        const Paths subject{Ccw(outline)};
        window = Ccw(window);
        if (!clipper.Cut(subject, window)) continue;
        const Paths pieces = Pieces(clipper);
        bool levelLowest = false;
        for (const Path& p : pieces) {
            cInt low = p[0].Y;
            for (const IntPoint& q : p) low = std::min(low, q.Y);
            levelLowest = levelLowest || std::count_if(p.begin(), p.end(),
                                                       [&](const IntPoint& q) { return q.Y == low; }) > 1;
        }
        const bool same = pieces == Reference(subject, window);
        (levelLowest ? level : other) += 1;
        (levelLowest ? levelSame : otherSame) += same ? 1 : 0;
    }
    ASSERT_GT(level, cuts / 4);
    ASSERT_GT(other, cuts / 4);
    EXPECT_GT(levelSame, level * 9 / 10);
    EXPECT_GT(otherSame, other * 9 / 10);
}

// Random rings with runs of points close together and nearly in line, as cut cells have them: the
// clean-up keeps exactly the points ClipperLib's does, starting at the same one.
TEST(ConvexClipperRandomTest, CleansAsClipperDoes) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> jitter(-2, 2);
    std::uniform_real_distribution<double> u(0, 1);
    eng::ConvexClipper clipper;
    for (int i = 0; i < 3000; ++i) {
        Path ring;
        const int n = 1 + int(rng() % 30);
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n;
            const IntPoint p(cInt(1e6 * std::cos(a)), cInt(1e6 * std::sin(a)));
            ring.push_back(p);
            if (u(rng) < 0.3) ring.push_back({p.X + jitter(rng), p.Y + jitter(rng)});  // a near twin
            if (u(rng) < 0.3 && k + 1 < n) {  // a point almost on the way to the next
                const double b = 2 * M_PI * (k + 1) / n;
                const IntPoint q(cInt(1e6 * std::cos(b)), cInt(1e6 * std::sin(b)));
                ring.push_back({(p.X + q.X) / 2 + jitter(rng), (p.Y + q.Y) / 2 + jitter(rng)});
            }
        }
        Path expected;
        ClipperLib::CleanPolygon(ring, expected);
        Path mine = ring;
        clipper.Clean(mine);
        ASSERT_EQ(mine, expected) << "ring " << i;
    }
}

}  // namespace
