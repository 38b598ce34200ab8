/*
 * Draws anti-aliased shapes onto an RGBA pixel buffer. A Shape is a bounding box plus a contains
 * test. Ellipse, Stroke, Intersect and Below build shapes, and Curve gives the points a Stroke
 * follows. Fill tests a 4 by 4 grid of points in each pixel inside the box, and Blend mixes the
 * color in, weighted by how many points the shape covered.
 */
#include "examples/canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// This gives 16 samples per pixel, so coverage runs from 0 to 16.
constexpr int kSubsamples = 4;  // per axis

// Projects the point onto the segment. Clamping t to [0, 1] measures to the nearer end past either
// end. For a=(0,0), b=(10,0) and point (15,3), t is 1.5, clamped to 1, giving a distance of about
// 5.83. When a equals b, t is 0, which gives the distance to that point.
double DistanceToSegment(double x, double y, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double px = a.x + t * dx - x;
  const double py = a.y + t * dy - y;
  return std::sqrt(px * px + py * py);
}

}  // namespace

Shape Ellipse(Point center, double rx, double ry) {
  // The box is the center plus or minus each radius. A point is inside when its scaled offsets
  // satisfy nx² + ny² ≤ 1.
  return {center.x - rx, center.y - ry, center.x + rx, center.y + ry, [=](double x, double y) {
            const double nx = (x - center.x) / rx;
            const double ny = (y - center.y) / ry;
            return nx * nx + ny * ny <= 1.0;
          }};
}

Shape Stroke(std::vector<Point> points, double width) {
  // The box starts inverted so that the first point sets it. With no points it stays inverted, and
  // Fill's loops do not run.
  Shape shape{1e9, 1e9, -1e9, -1e9, nullptr};
  const double half = width / 2;
  for (const Point& p : points) {
    shape.left = std::min(shape.left, p.x - half);
    shape.top = std::min(shape.top, p.y - half);
    shape.right = std::max(shape.right, p.x + half);
    shape.bottom = std::max(shape.bottom, p.y + half);
  }
  // A point is inside when it lies within half the width of any segment. A single point draws a
  // round dot.
  shape.contains = [points = std::move(points), half](double x, double y) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      if (DistanceToSegment(x, y, points[i], points[i + 1]) <= half) return true;
    }
    return points.size() == 1 && DistanceToSegment(x, y, points[0], points[0]) <= half;
  };
  return shape;
}

// Samples a quadratic Bézier curve at steps + 1 evenly spaced values of t. With steps = 2, the
// middle point is 0.25a + 0.5b + 0.25c.
std::vector<Point> Curve(Point a, Point b, Point c, int steps) {
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double u = 1 - t;
    points.push_back(
        {u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y});
  }
  return points;
}

// The box is the overlap of both boxes, and a point must lie in both shapes. The shapes are
// captured by copy.
Shape Intersect(const Shape& a, const Shape& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom),
          [a, b](double x, double y) { return a.contains(x, y) && b.contains(x, y); }};
}

Shape Below(const Shape& a, double y0) {
  return {a.left, std::max(a.top, y0), a.right, a.bottom,
          [a, y0](double x, double y) { return y >= y0 && a.contains(x, y); }};
}

// Four bytes per pixel, all zero, so the canvas starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

void Canvas::FillAll(Rgba color) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) Blend(x, y, color, kSubsamples * kSubsamples);
  }
}

void Canvas::Fill(const Shape& shape, Rgba color) {
  // Floor and ceil widen the box to whole pixels that it partly touches, then the range is clamped
  // to the canvas. x1 and y1 are inclusive.
  const int x0 = std::max(0, static_cast<int>(std::floor(shape.left)));
  const int y0 = std::max(0, static_cast<int>(std::floor(shape.top)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(shape.right)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(shape.bottom)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int coverage = 0;
      for (int sy = 0; sy < kSubsamples; ++sy) {
        for (int sx = 0; sx < kSubsamples; ++sx) {
          // Sample points sit at 0.125, 0.375, 0.625 and 0.875 across each pixel.
          const double px = x + (sx + 0.5) / kSubsamples;
          const double py = y + (sy + 0.5) / kSubsamples;
          if (shape.contains(px, py)) ++coverage;
        }
      }
      if (coverage > 0) Blend(x, y, color, coverage);
    }
  }
}

// Source-over in straight alpha, all in integers scaled by 255 * 16.
void Canvas::Blend(int x, int y, Rgba color, int coverage) {
  constexpr int kFull = kSubsamples * kSubsamples;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  // With alpha 255 and full coverage 16, src_a is 4080, dst_a is 0, and out_a is 4080, so the
  // color replaces the pixel and its alpha becomes (4080 + 8) / 16 = 255. With half coverage over
  // a transparent pixel, the stored alpha is (2040 + 8) / 16 = 128.
  const int src_a = color.a * coverage;                  // 0 .. 255 * 16
  const int dst_a = p[3] * (255 * kFull - src_a) / 255;  // 0 .. 255 * 16
  const int out_a = src_a + dst_a;
  // If both the source and the pixel are transparent, the pixel is left unchanged, which also
  // avoids dividing by zero.
  if (out_a == 0) return;
  const uint8_t src[3] = {color.r, color.g, color.b};
  for (int i = 0; i < 3; ++i) {
    // Adding out_a / 2 rounds to nearest instead of down.
    p[i] = static_cast<uint8_t>((src[i] * src_a + p[i] * dst_a + out_a / 2) / out_a);
  }
  p[3] = static_cast<uint8_t>((out_a + kFull / 2) / kFull);
}
