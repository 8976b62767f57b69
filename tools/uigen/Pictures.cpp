#include "Pictures.h"

#include <cmath>

#include "Shapes.h"

namespace uigen {

namespace {

namespace s = shapes;

/// A feather's vane: a lens between two arcs bulging either side of the line from tip to root,
/// widest a third of the way up from the root.
Inside Vane(double x0, double y0, double x1, double y1, double width) {
    return [=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        const double along = ((x - x0) * dx + (y - y0) * dy) / (len * len);
        if (along < 0 || along > 1) return false;
        const double across = std::abs((x - x0) * dy - (y - y0) * dx) / len;
        // Zero at both ends, widest at 0.35 of the way from the root (x0, y0).
        const double shape = std::pow(along / 0.35, 0.6) * std::pow((1 - along) / 0.65, 1.1);
        return across <= width * 0.5 * (along < 0.35 ? shape : std::min(1.0, shape));
    };
}

void Publisher(Image& img) {
    const int n = img.width;
    // A round badge: dusk sky, a low sun, two moor hills.
    img.Fill(0, 0, n, n, s::Disc(1, 0.5, 0.5, 0.48), Hex("#2F4858"));
    img.Fill(0, 0, n, n, s::Disc(1, 0.5, 0.5, 0.44), Hex("#F6C177"));
    img.Fill(0, 0, n, n, s::Minus(s::Disc(1, 0.5, 0.5, 0.44), s::Rect(0, 0.42, 1, 1)), Hex("#F29E6D"));
    img.Fill(0, 0, n, n, s::Disc(1, 0.64, 0.5, 0.1), Hex("#FFF1C9"));
    auto inBadge = s::Disc(1, 0.5, 0.5, 0.44);
    auto hill = [&](double cx, double cy, double r) {
        Inside d = s::Disc(1, cx, cy, r);
        return [=](double x, double y) { return d(x, y) && inBadge(x, y); };
    };
    img.Fill(0, 0, n, n, hill(0.25, 1.02, 0.5), Hex("#5E8C61"));
    img.Fill(0, 0, n, n, hill(0.85, 1.12, 0.55), Hex("#3E6B48"));
    // The quill: a cream vane and a dark shaft, from lower left to upper right.
    img.Fill(0, 0, n, n, Vane(0.3, 0.78, 0.8, 0.14, 0.2), Hex("#FFF8EC"));
    img.Fill(0, 0, n, n, s::Segment(1, 0.24, 0.86, 0.72, 0.24, 0.022), Hex("#2F4858"));
    img.Fill(0, 0, n, n, s::Ring(1, 0.5, 0.5, 0.46, 0.025), Hex("#FFF8EC"));
}

void Title(Image& img) {
    const int n = img.width;
    // The candy: a darker rim, an amber body, a lighter bubbly middle.
    img.Fill(0, 0, n, n, s::Disc(1, 0.5, 0.52, 0.46), Hex("#B8661E"));
    img.Fill(0, 0, n, n, s::Disc(1, 0.5, 0.52, 0.41), Hex("#E8952F"));
    img.Fill(0, 0, n, n, s::Disc(1, 0.48, 0.5, 0.33), Hex("#F2B04A"));
    // Bubbles on a fixed scatter (a small linear congruential sequence), so every build draws the same.
    unsigned seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (int i = 0; i < 46; ++i) {
        const double a = next() * 6.2831853, r = std::sqrt(next()) * 0.37, size = 0.006 + next() * 0.013;
        img.Fill(0, 0, n, n, s::Disc(1, 0.5 + std::cos(a) * r, 0.52 + std::sin(a) * r, size),
                 i % 3 ? Hex("#FFD27A") : Hex("#C9782A"));
    }
    // The pressed star: a dark groove with a lighter lip inside it.
    img.Fill(0, 0, n, n, s::Minus(s::Star(1, 0.5, 0.54, 0.27, 5), s::Star(1, 0.5, 0.54, 0.235, 5)),
             Hex("#7A3F12"));
    img.Fill(0, 0, n, n, s::Minus(s::Star(1, 0.5, 0.54, 0.235, 5), s::Star(1, 0.5, 0.54, 0.22, 5)),
             Hex("#F7C56B"));
    // The needle across the upper right: a steel shaft, a bright edge and an eye at its end.
    img.Fill(0, 0, n, n, s::Segment(1, 0.56, 0.4, 0.95, 0.04, 0.03), Hex("#6E7378"));
    img.Fill(0, 0, n, n, s::Segment(1, 0.57, 0.385, 0.94, 0.045, 0.01), Hex("#E6EAEE"));
    img.Fill(0, 0, n, n, s::Ring(1, 0.915, 0.07, 0.016, 0.008), Hex("#3A3D40"));
    img.Fill(0, 0, n, n, s::Disc(1, 0.56, 0.4, 0.012), Hex("#3A3D40"));
}

}  // namespace

bool DrawPicture(const std::string& name, Image& img) {
    if (name == "publisher") {
        Publisher(img);
        return true;
    }
    if (name == "title") {
        Title(img);
        return true;
    }
    return false;
}

}  // namespace uigen
