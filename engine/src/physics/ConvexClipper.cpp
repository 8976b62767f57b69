#include "engine/physics/ConvexClipper.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;

// Exact: > 0 when c lies left of the line from a to b, 0 on it.
__int128 Side(const IntPoint& a, const IntPoint& b, const IntPoint& c) {
    return __int128(b.X - a.X) * (c.Y - a.Y) - __int128(b.Y - a.Y) * (c.X - a.X);
}

// A segment as a sweep from larger to smaller y sees it: from its lower end (larger y) with its x step
// per unit of y.
struct Edge {
    IntPoint bot, top;
    double dx = 0;
    bool horizontal = false;
};

Edge EdgeOf(const IntPoint& a, const IntPoint& b) {
    Edge e;
    e.bot = a.Y >= b.Y ? a : b;
    e.top = a.Y >= b.Y ? b : a;
    e.horizontal = e.bot.Y == e.top.Y;
    if (!e.horizontal) e.dx = double(e.top.X - e.bot.X) / double(e.top.Y - e.bot.Y);
    return e;
}

cInt Round(double v) {
    return v < 0 ? cInt(v - 0.5) : cInt(v + 0.5);
}

cInt XAt(const Edge& e, cInt y) {
    return y == e.top.Y ? e.top.X : e.bot.X + Round(e.dx * double(y - e.bot.Y));
}

// Where two crossing segments meet, on the grid, rounded as the sweep-line clipper the pieces used to
// come from rounds it, so that the cut gives the same points to the last unit.
IntPoint Meet(const Edge& e1, const Edge& e2) {
    IntPoint ip;
    if (e1.horizontal || e2.horizontal) {
        const Edge& flat = e1.horizontal ? e1 : e2;
        const Edge& other = e1.horizontal ? e2 : e1;
        return IntPoint(XAt(other, flat.bot.Y), flat.bot.Y);
    }
    if (e1.top.X == e1.bot.X || e2.top.X == e2.bot.X) {
        const Edge& upright = e1.top.X == e1.bot.X ? e1 : e2;
        const Edge& other = e1.top.X == e1.bot.X ? e2 : e1;
        ip.X = upright.bot.X;
        const double b = double(other.bot.Y) - double(other.bot.X) / other.dx;
        ip.Y = Round(double(ip.X) / other.dx + b);
    } else {
        const double b1 = double(e1.bot.X) - double(e1.bot.Y) * e1.dx;
        const double b2 = double(e2.bot.X) - double(e2.bot.Y) * e2.dx;
        const double q = (b2 - b1) / (e1.dx - e2.dx);
        ip.Y = Round(q);
        ip.X = std::fabs(e1.dx) < std::fabs(e2.dx) ? Round(e1.dx * q + b1) : Round(e2.dx * q + b2);
    }
    if (ip.Y < e1.top.Y || ip.Y < e2.top.Y) {
        ip.Y = std::max(e1.top.Y, e2.top.Y);
        ip.X = std::fabs(e1.dx) < std::fabs(e2.dx) ? XAt(e1, ip.Y) : XAt(e2, ip.Y);
    }
    return ip;
}

__int128 TwiceArea(const IntPoint* p, std::size_t n) {
    __int128 a = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const IntPoint &u = p[i], &v = p[(i + 1) % n];
        a += __int128(u.X) * v.Y - __int128(v.X) * u.Y;
    }
    return a;
}

bool StrictlyInside(const Path& window, const IntPoint& p) {
    for (std::size_t k = 0; k < window.size(); ++k)
        if (Side(window[k], window[(k + 1) % window.size()], p) <= 0) return false;
    return true;
}
}  // namespace

void ConvexClipper::Reserve(std::size_t subjectPoints, std::size_t windowPoints) {
    // A subject edge crosses a convex window at most twice; the pieces hold the subject's points,
    // the crossings and the window's corners, and every piece starts at a crossing or is the whole.
    const std::size_t n = subjectPoints, crossingsMost = 2 * n + 2,
                      pointsMost = n + crossingsMost + windowPoints;
    crossings.reserve(crossingsMost);
    byWindow.reserve(crossingsMost);
    windowRank.reserve(crossingsMost);
    used.reserve(std::max(crossingsMost, pointsMost));
    points.reserve(pointsMost);
    sorted.reserve(pointsMost);
    pieceStart.reserve(crossingsMost / 2 + 1);
    pieceEnd.reserve(crossingsMost / 2 + 1);
    order.reserve(crossingsMost / 2 + 1);
    ringNext.reserve(pointsMost);
    ringPrev.reserve(pointsMost);
}

bool ConvexClipper::Cut(const ClipperLib::Paths& subject, const Path& window) {
    points.clear();
    pieceStart.clear();
    pieceEnd.clear();
    if (subject.size() != 1 || subject[0].size() < 3 || window.size() < 3) return false;
    const Path& s = subject[0];
    subjectPath = &s;
    if (TwiceArea(s.data(), s.size()) <= 0 || TwiceArea(window.data(), window.size()) <= 0) return false;
    if (!FindCrossings(s, window)) return false;
    if (crossings.empty()) {
        // Wholly inside, wholly around, or apart.
        if (StrictlyInside(window, s[0])) {
            points.assign(s.begin(), s.end());
            if (!EndPiece(0)) return Refuse();
        } else {
            const int where = ClipperLib::PointInPolygon(window[0], s);
            if (where < 0) return false;
            if (where > 0) {
                points.assign(window.begin(), window.end());
                if (!EndPiece(0)) return Refuse();
            }
        }
    } else if (!TraceRings(s, window)) {
        return Refuse();
    }
    return OrderPieces() || Refuse();
}

bool ConvexClipper::Refuse() {
    points.clear();
    pieceStart.clear();
    pieceEnd.clear();
    return false;
}

bool ConvexClipper::FindCrossings(const Path& s, const Path& window) {
    crossings.clear();
    const std::size_t n = window.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const IntPoint &p = s[i], &q = s[(i + 1) % s.size()];
        const std::size_t first = crossings.size();
        for (std::size_t k = 0; k < n; ++k) {
            const IntPoint &a = window[k], &b = window[(k + 1) % n];
            const __int128 sp = Side(a, b, p), sq = Side(a, b, q);
            if (sp == 0) return false;  // a vertex on a window side's line
            if ((sp > 0) == (sq > 0) || sq == 0) continue;
            const __int128 sa = Side(p, q, a), sb = Side(p, q, b);
            if (sa == 0 || sb == 0) return false;  // a window corner on the polygon's side
            if ((sa > 0) == (sb > 0)) continue;
            Crossing c;
            c.at = Meet(EdgeOf(p, q), EdgeOf(a, b));
            c.windowEdge = int(k);
            c.alongWindow = double(sa) / (double(sa) - double(sb));
            c.alongSubject = double(sp) / (double(sp) - double(sq));
            c.subjectEdge = i;
            c.entering = sp < 0;
            crossings.push_back(c);
        }
        std::sort(crossings.begin() + long(first), crossings.end(),
                  [](const Crossing& x, const Crossing& y) { return x.alongSubject < y.alongSubject; });
    }
    return true;
}

bool ConvexClipper::TraceRings(const Path& s, const Path& window) {
    const std::size_t count = crossings.size(), n = window.size(), m = s.size();
    byWindow.resize(count);
    for (std::size_t i = 0; i < count; ++i) byWindow[i] = int(i);
    std::sort(byWindow.begin(), byWindow.end(), [this](int x, int y) {
        const Crossing &a = crossings[size_t(x)], &b = crossings[size_t(y)];
        return a.windowEdge != b.windowEdge ? a.windowEdge < b.windowEdge : a.alongWindow < b.alongWindow;
    });
    windowRank.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        windowRank[size_t(byWindow[i])] = int(i);
        if (i > 0) {
            const Crossing &a = crossings[size_t(byWindow[i - 1])], &b = crossings[size_t(byWindow[i])];
            if (a.windowEdge == b.windowEdge && a.alongWindow == b.alongWindow) return false;
        }
    }
    used.assign(count, 0);
    for (std::size_t start = 0; start < count; ++start) {
        if (!crossings[start].entering || used[start]) continue;
        const std::size_t ringStart = points.size();
        std::size_t cur = start;
        for (std::size_t steps = 0;; ++steps) {
            if (steps > count) return false;
            const Crossing& in = crossings[cur];
            const std::size_t exitIndex = (cur + 1) % count;
            const Crossing& out = crossings[exitIndex];
            if (!in.entering || out.entering) return false;
            used[cur] = used[exitIndex] = 1;
            points.push_back(in.at);
            // Along the polygon, inside the window, to where it leaves.
            if (!(out.subjectEdge == in.subjectEdge && out.alongSubject > in.alongSubject))
                for (std::size_t j = (in.subjectEdge + 1) % m;; j = (j + 1) % m) {
                    points.push_back(s[j]);
                    if (j == out.subjectEdge) break;
                }
            points.push_back(out.at);
            // Along the window, counter-clockwise, to where the polygon comes back in.
            const std::size_t next = size_t(byWindow[(size_t(windowRank[exitIndex]) + 1) % count]);
            const Crossing& back = crossings[next];
            if (!back.entering) return false;
            if (!(back.windowEdge == out.windowEdge && back.alongWindow > out.alongWindow)) {
                std::size_t k = size_t(out.windowEdge);
                do {
                    k = (k + 1) % n;
                    points.push_back(window[k]);
                } while (k != size_t(back.windowEdge));
            }
            cur = next;
            if (cur == start) break;
        }
        if (!EndPiece(ringStart)) return false;
    }
    return true;
}

// Drops repeated and collinear points from the last ring, as the clipper did, and turns it to end at
// its lowest point; a ring left with fewer than three points goes.
bool ConvexClipper::EndPiece(std::size_t start) {
    std::size_t end = points.size();
    bool changed = true;
    while (changed && end - start >= 3) {
        changed = false;
        for (std::size_t i = start; i < end && end - start >= 3;) {
            const std::size_t size = end - start, at = i - start;
            const IntPoint& a = points[start + (at + size - 1) % size];
            const IntPoint& b = points[i];
            const IntPoint& c = points[start + (at + 1) % size];
            if ((a.X == b.X && a.Y == b.Y) || Side(a, b, c) == 0) {
                points.erase(points.begin() + long(i));
                --end;
                changed = true;
            } else {
                ++i;
            }
        }
    }
    if (end - start < 3) {
        points.resize(start);
        return true;
    }
    const std::size_t size = end - start;
    std::size_t low = 0;
    for (std::size_t i = 1; i < size; ++i) {
        const IntPoint &p = points[start + i], &q = points[start + low];
        if (p.Y < q.Y) low = i;
    }
    for (std::size_t i = 0; i < size; ++i)
        if (i != low && points[start + i].Y == points[start + low].Y) {
            if (!LevelLowestEnd(start, size, low)) return false;
            break;
        }
    std::rotate(points.begin() + long(start), points.begin() + long(start + (low + 1) % size),
                points.begin() + long(end));
    pieceStart.push_back(start);
    pieceEnd.push_back(end);
    return true;
}

// The clipper sweeps a level side at the top of one of its bounds from the end that bound comes
// up to, and ends the ring where the side meets the other bound. A polygon side at a lowest point of
// the polygon (its neighbours both higher) belongs to the bound that comes to its left end, so the
// ring ends at the right end; a side on the way down (the point before it lower, the one after it
// higher) is swept from its right end, so the ring ends at the left one. Any other tie (a side along
// the window, two separate lowest points, a side in the other kind of step) is refused.
bool ConvexClipper::LevelLowestEnd(std::size_t start, std::size_t size, std::size_t& low) const {
    const cInt y = points[start + low].Y;
    std::size_t lowest = 0, left = size;
    for (std::size_t i = 0; i < size; ++i) {
        if (points[start + i].Y != y) continue;
        ++lowest;
        if (points[start + (i + 1) % size].Y == y) left = i;
    }
    if (lowest != 2 || left == size) return false;
    const std::size_t right = (left + 1) % size;
    const IntPoint &l = points[start + left], &r = points[start + right];
    if (l.X >= r.X) return false;
    const Path& s = *subjectPath;
    const std::size_t n = s.size();
    for (std::size_t k = 0; k < n; ++k) {
        const IntPoint &a = s[k], &b = s[(k + 1) % n];
        if (a.Y != y || b.Y != y || a.X > l.X || b.X < r.X) continue;
        const cInt before = s[(k + n - 1) % n].Y, after = s[(k + 2) % n].Y;
        if (after <= y) return false;
        low = before > y ? right : left;
        return before != y;
    }
    return false;
}

bool ConvexClipper::OrderPieces() {
    const std::size_t count = pieceStart.size();
    for (std::size_t i = 0; i < count; ++i)
        if (TwiceArea(points.data() + pieceStart[i], pieceEnd[i] - pieceStart[i]) <= 0) return false;
    if (count < 2) return true;
    auto top = [this](std::size_t i) {
        cInt y = points[pieceStart[i]].Y;
        for (std::size_t j = pieceStart[i]; j < pieceEnd[i]; ++j) y = std::max(y, points[j].Y);
        return y;
    };
    order.resize(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return top(a) > top(b); });
    for (std::size_t i = 1; i < count; ++i)
        if (top(order[i - 1]) == top(order[i])) return false;
    sorted.clear();
    for (std::size_t i : order) {
        sorted.insert(sorted.end(), points.begin() + long(pieceStart[i]), points.begin() + long(pieceEnd[i]));
        pieceEnd[i] = sorted.size();  // now where the piece ends in sorted; its start is the previous end
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = pieceEnd[order[i]];
    }
    for (std::size_t i = 0; i < count; ++i) {
        pieceStart[i] = at;
        pieceEnd[i] = at = order[i];
    }
    points.swap(sorted);
    return true;
}

namespace {
constexpr double kCleanDistanceSquared = 1.415 * 1.415;

bool Close(const IntPoint& a, const IntPoint& b) {
    const double dx = double(a.X) - double(b.X), dy = double(a.Y) - double(b.Y);
    return dx * dx + dy * dy <= kCleanDistanceSquared;
}

double DistanceFromLineSquared(const IntPoint& p, const IntPoint& a, const IntPoint& b) {
    const double A = double(a.Y - b.Y), B = double(b.X - a.X);
    const double C = A * double(p.X) + B * double(p.Y) - (A * double(a.X) + B * double(a.Y));
    return (C * C) / (A * A + B * B);
}

// Whether the point that lies between the other two (along the wider of x and y) is nearer the line
// through them than the clean-up distance.
bool NearCollinear(const IntPoint& p1, const IntPoint& p2, const IntPoint& p3) {
    double d;
    if (std::abs(p1.X - p2.X) > std::abs(p1.Y - p2.Y)) {
        if ((p1.X > p2.X) == (p1.X < p3.X))
            d = DistanceFromLineSquared(p1, p2, p3);
        else if ((p2.X > p1.X) == (p2.X < p3.X))
            d = DistanceFromLineSquared(p2, p1, p3);
        else
            d = DistanceFromLineSquared(p3, p1, p2);
    } else {
        if ((p1.Y > p2.Y) == (p1.Y < p3.Y))
            d = DistanceFromLineSquared(p1, p2, p3);
        else if ((p2.Y > p1.Y) == (p2.Y < p3.Y))
            d = DistanceFromLineSquared(p2, p1, p3);
        else
            d = DistanceFromLineSquared(p3, p1, p2);
    }
    return d < kCleanDistanceSquared;
}
}  // namespace

void ConvexClipper::Clean(Path& path) {
    std::size_t size = path.size();
    if (size == 0) return;
    ringNext.resize(size);
    ringPrev.resize(size);
    used.assign(size, 0);  // here: the point was looked at and kept
    for (std::size_t i = 0; i < size; ++i) {
        ringNext[i] = (i + 1) % size;
        ringPrev[(i + 1) % size] = i;
    }
    // Unlinks a point; its predecessor is looked at again.
    auto drop = [this](std::size_t p) {
        const std::size_t before = ringPrev[p], after = ringNext[p];
        ringNext[before] = after;
        ringPrev[after] = before;
        used[before] = 0;
        return before;
    };
    std::size_t at = 0;
    while (!used[at] && ringNext[at] != ringPrev[at]) {
        const IntPoint &p = path[at], &before = path[ringPrev[at]], &after = path[ringNext[at]];
        if (Close(p, before)) {
            at = drop(at);
            --size;
        } else if (Close(before, after)) {
            drop(ringNext[at]);
            at = drop(at);
            size -= 2;
        } else if (NearCollinear(before, p, after)) {
            at = drop(at);
            --size;
        } else {
            used[at] = 1;
            at = ringNext[at];
        }
    }
    if (size < 3) size = 0;
    sorted.clear();
    for (std::size_t i = 0; i < size; ++i, at = ringNext[at]) sorted.push_back(path[at]);
    path.assign(sorted.begin(), sorted.end());
}

void ConvexClipper::CopyPiece(std::size_t i, Path& out) const {
    out.assign(points.begin() + long(pieceStart[i]), points.begin() + long(pieceEnd[i]));
}

}  // namespace eng
