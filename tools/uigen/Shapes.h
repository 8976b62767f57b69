#pragma once
#include <utility>
#include <vector>

#include "Image.h"

namespace uigen {

/// Shapes in a layer's coordinates (0..1 across, 0..1 down). Lengths other than the rectangle's are in
/// units of the layer's height; `aspect` is width over height, so circles stay round.
namespace shapes {

/// The axis-aligned rectangle from (x0, y0) to (x1, y1).
Inside Rect(double x0, double y0, double x1, double y1);
/// A disc of radius r around (cx, cy).
Inside Disc(double aspect, double cx, double cy, double r);
/// A ring between radius r - t / 2 and r + t / 2.
Inside Ring(double aspect, double cx, double cy, double r, double t);
/// A disc with a disc of the same radius, moved right by `shift`, cut out of it.
Inside Crescent(double aspect, double cx, double cy, double r, double shift);
/// A regular star of `points` points, outer radius r, one point upwards.
Inside Star(double aspect, double cx, double cy, double r, int points);
/// A polygon (even-odd rule), points in layer coordinates.
Inside Polygon(std::vector<std::pair<double, double>> points);
/// A bar of thickness t (in height units) from corner to corner, in both directions.
Inside Saltire(double aspect, double t);
/// A rounded rectangle with corner radius r (in height units).
Inside RoundRect(double aspect, double x0, double y0, double x1, double y1, double r);
/// A straight stroke of thickness t between two points (round ends).
Inside Segment(double aspect, double x0, double y0, double x1, double y1, double t);
/// Inside a but not inside b.
Inside Minus(Inside a, Inside b);

}  // namespace shapes
}  // namespace uigen
