#include "Icons.h"

#include <cmath>

#include "Shapes.h"

namespace uigen {

namespace {

namespace s = shapes;

const Rgba kWhite = Hex("#FFFFFF");
const Rgba kInk = Hex("#3B2F2A");

/// A speaker: a box and a cone opening to the right, in the left half of the icon.
void Speaker(Image& img, int x, int y, int n) {
    img.Fill(x, y, n, n, s::Rect(0.14, 0.38, 0.3, 0.62), kWhite);
    img.Fill(x, y, n, n, s::Polygon({{0.26, 0.38}, {0.5, 0.2}, {0.5, 0.8}, {0.26, 0.62}}), kWhite);
}

/// The seated player from the front, in an outfit's body and trim colours.
void Outfit(Image& img, int x, int y, int n, Rgba body, Rgba trim) {
    img.Fill(x, y, n, n, s::RoundRect(1, 0.04, 0.04, 0.96, 0.96, 0.12), Hex("#F3E6D3"));
    img.Fill(x, y, n, n, s::RoundRect(1, 0.3, 0.38, 0.7, 0.8, 0.08), body);  // jacket
    img.Fill(x, y, n, n, s::Segment(1, 0.33, 0.45, 0.2, 0.72, 0.12), body);  // arms
    img.Fill(x, y, n, n, s::Segment(1, 0.67, 0.45, 0.8, 0.72, 0.12), body);
    img.Fill(x, y, n, n, s::Rect(0.47, 0.38, 0.53, 0.8), trim);              // zip stripe
    img.Fill(x, y, n, n, s::Segment(1, 0.3, 0.52, 0.3, 0.78, 0.035), trim);  // side stripes
    img.Fill(x, y, n, n, s::Segment(1, 0.7, 0.52, 0.7, 0.78, 0.035), trim);
    img.Fill(x, y, n, n, s::Rect(0.36, 0.8, 0.64, 0.88), Hex("#6B4A33"));  // stool
    img.Fill(x, y, n, n, s::Disc(1, 0.5, 0.27, 0.13), Hex("#E3B48F"));     // head
    img.Fill(x, y, n, n, s::Minus(s::Disc(1, 0.5, 0.25, 0.14), s::Rect(0, 0.24, 1, 1)), Hex("#3A2A22"));
    img.Fill(x, y, n, n, s::RoundRect(1, 0.55, 0.44, 0.66, 0.52, 0.02), kWhite);  // number patch
}

}  // namespace

bool DrawIcon(const std::string& name, Image& img, int x, int y, int n) {
    if (name == "SoundOn") {
        Speaker(img, x, y, n);
        img.Fill(x, y, n, n, s::Minus(s::Ring(1, 0.5, 0.5, 0.17, 0.06), s::Rect(0, 0, 0.56, 1)), kWhite);
        img.Fill(x, y, n, n, s::Minus(s::Ring(1, 0.5, 0.5, 0.3, 0.06), s::Rect(0, 0, 0.6, 1)), kWhite);
        return true;
    }
    if (name == "SoundOff") {
        Speaker(img, x, y, n);
        img.Fill(x, y, n, n, s::Segment(1, 0.6, 0.36, 0.86, 0.64, 0.07), kWhite);
        img.Fill(x, y, n, n, s::Segment(1, 0.6, 0.64, 0.86, 0.36, 0.07), kWhite);
        return true;
    }
    if (name == "NetworkA") {  // a picture: a frame holding two hills under a sun
        img.Fill(x, y, n, n, s::Minus(s::Rect(0.14, 0.22, 0.86, 0.78), s::Rect(0.2, 0.28, 0.8, 0.72)),
                 kWhite);
        img.Fill(x, y, n, n, s::Polygon({{0.22, 0.7}, {0.42, 0.44}, {0.56, 0.6}, {0.64, 0.52}, {0.78, 0.7}}),
                 kWhite);
        img.Fill(x, y, n, n, s::Disc(1, 0.66, 0.38, 0.06), kWhite);
        return true;
    }
    if (name == "NetworkB") {  // two friends side by side
        img.Fill(x, y, n, n, s::Disc(1, 0.38, 0.36, 0.11), kWhite);
        img.Fill(x, y, n, n, s::Minus(s::Disc(1, 0.38, 0.78, 0.24), s::Rect(0, 0.74, 1, 1)), kWhite);
        img.Fill(x, y, n, n, s::Disc(1, 0.66, 0.42, 0.09), kWhite);
        img.Fill(x, y, n, n, s::Minus(s::Disc(1, 0.66, 0.78, 0.19), s::Rect(0, 0.74, 1, 1)), kWhite);
        return true;
    }
    if (name == "NetworkC") {  // a speech bubble with three dots
        img.Fill(x, y, n, n, s::RoundRect(1, 0.14, 0.2, 0.86, 0.68, 0.16), kWhite);
        img.Fill(x, y, n, n, s::Polygon({{0.3, 0.6}, {0.46, 0.64}, {0.26, 0.84}}), kWhite);
        for (double cx : {0.34, 0.5, 0.66}) img.Fill(x, y, n, n, s::Disc(1, cx, 0.44, 0.05), Hex("#5AA7C8"));
        return true;
    }
    if (name == "Star") {
        img.Fill(x, y, n, n, s::Star(1, 0.5, 0.53, 0.46, 5), kWhite);
        return true;
    }
    if (name == "StarBorder") {
        img.Fill(x, y, n, n, s::Minus(s::Star(1, 0.5, 0.53, 0.48, 5), s::Star(1, 0.5, 0.53, 0.38, 5)),
                 kWhite);
        return true;
    }
    if (name == "Close") {
        img.Fill(x, y, n, n, s::Segment(1, 0.28, 0.28, 0.72, 0.72, 0.12), kWhite);
        img.Fill(x, y, n, n, s::Segment(1, 0.28, 0.72, 0.72, 0.28, 0.12), kWhite);
        return true;
    }
    if (name == "Dot") {
        img.Fill(x, y, n, n, s::Disc(1, 0.5, 0.5, 0.42), kWhite);
        return true;
    }
    if (name == "Round") {
        // Corner radius 40 of 128 pixels, the edge a pixel inside the cell so that filtering at the
        // cell's border finds transparency.
        img.Fill(x, y, n, n, s::RoundRect(1, 1.0 / 128, 1.0 / 128, 127.0 / 128, 127.0 / 128, 40.0 / 128),
                 kWhite);
        return true;
    }
    if (name == "00") {
        Outfit(img, x, y, n, Hex("#5AB3AE"), Hex("#F2EFE8"));
        return true;
    }
    if (name == "01") {
        Outfit(img, x, y, n, Hex("#7A4E8C"), Hex("#F2B134"));
        return true;
    }
    return false;
}

}  // namespace uigen
