#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Point {
  double x = 0, y = 0;
};

// A region of the picture: a bounding box and a test whether a point lies inside.
struct Shape {
  double left = 0, top = 0, right = 0, bottom = 0;
  std::function<bool(double, double)> contains;
};

Shape Ellipse(Point center, double rx, double ry);
// A pen stroke of the given width along a polyline, with round ends and joints.
Shape Stroke(std::vector<Point> points, double width);
// The points of a quadratic curve from a to c, pulled towards b.
std::vector<Point> Curve(Point a, Point b, Point c, int steps = 16);
// The part of a that also lies in b (clipping).
Shape Intersect(const Shape& a, const Shape& b);
// The part of a below the line y = y0.
Shape Below(const Shape& a, double y0);

// A straight-alpha RGBA picture that shapes are painted on, edges smoothed by 4x4 subsamples.
// Everything is computed in integers once the subsample count is known, so that the same
// program draws the same pixels everywhere.
class Canvas {
 public:
  Canvas(int width, int height);

  void Fill(const Shape& shape, Rgba color);
  void FillAll(Rgba color);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // RGBA rows, top first

 private:
  void Blend(int x, int y, Rgba color, int coverage);

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};
