#include "packaging/icon/app_icon.h"

#include <algorithm>

#include "examples/face_colours.h"

namespace {

using namespace face_colours;  // the sample character's colours; the icon's own ones follow
constexpr Rgba kBackdrop = kTeal;
constexpr Rgba kRim{52, 118, 128, 255};

// A square with rounded corners from (left, top) to (right, bottom).
Shape RoundedSquare(double left, double top, double right, double bottom, double radius) {
  return {left, top, right, bottom, [=](double x, double y) {
            if (x < left || x > right || y < top || y > bottom) return false;
            // The distance to the nearest point of the square shrunk by the radius.
            const double dx = std::max({left + radius - x, 0.0, x - (right - radius)});
            const double dy = std::max({top + radius - y, 0.0, y - (bottom - radius)});
            return dx * dx + dy * dy <= radius * radius;
          }};
}

// Draws in the 256-unit design space onto a canvas of any size.
class ScaledPainter {
 public:
  explicit ScaledPainter(Canvas& canvas) : canvas_(canvas), scale_(canvas.width() / 256.0) {}

  Point At(double x, double y) const { return {x * scale_, y * scale_}; }
  double Length(double units) const { return units * scale_; }
  void Fill(const Shape& shape, Rgba color) { canvas_.Fill(shape, color); }
  void FillEllipse(double x, double y, double rx, double ry, Rgba color) {
    canvas_.Fill(Ellipse(At(x, y), Length(rx), Length(ry)), color);
  }

 private:
  Canvas& canvas_;
  double scale_;
};

}  // namespace

Canvas DrawAppIcon(int size) {
  Canvas canvas(size, size);
  ScaledPainter p(canvas);
  p.Fill(RoundedSquare(0, p.Length(8), p.Length(256), p.Length(248), p.Length(48)), kRim);
  p.Fill(RoundedSquare(p.Length(8), p.Length(8), p.Length(248), p.Length(240), p.Length(44)),
         kBackdrop);

  p.FillEllipse(128, 120, 100, 100, kHair);  // hair behind the head
  p.FillEllipse(128, 196, 100, 44, kHair);   // down to the shoulders
  p.FillEllipse(128, 140, 76, 80, kSkin);    // face
  p.FillEllipse(128, 74, 86, 40, kHair);     // fringe
  for (const double x : {70.0, 106.0, 150.0, 186.0}) p.FillEllipse(x, 92, 20, 22, kHair);
  p.Fill(Stroke({p.At(78, 62), p.At(110, 50), p.At(146, 52)}, p.Length(6)), kHairLight);

  for (const double x : {98.0, 158.0}) {
    const Shape white = Ellipse(p.At(x, 146), p.Length(17), p.Length(15));
    p.Fill(white, kWhite);
    p.Fill(Intersect(Ellipse(p.At(x, 148), p.Length(11), p.Length(14)), white), kIris);
    p.Fill(Intersect(Ellipse(p.At(x, 150), p.Length(5), p.Length(6)), white), kPupil);
    p.FillEllipse(x + 5, 141, 4, 4, kWhite);
    p.FillEllipse(x + (x < 128 ? -14 : 14), 174, 14, 7, kBlush);
  }

  // The mouth sings "a": wide open, the tongue showing.
  const Shape mouth = Ellipse(p.At(128, 192), p.Length(20), p.Length(17));
  p.Fill(mouth, kMouth);
  p.Fill(Intersect(Ellipse(p.At(128, 209), p.Length(14), p.Length(10)), mouth), kTongue);
  return canvas;
}

std::string IconThemePath(int size, const std::string& name) {
  const std::string side = std::to_string(size);
  return "hicolor/" + side + "x" + side + "/apps/" + name + ".png";
}
