/*
 * Draws the sample character's part images by running lists of layer functions on a new 256-by-256
 * canvas for each part. A part's layers paint in list order, so later fills cover earlier ones.
 * Base and Fore frame the face, while each eye, mouth, brow and cheek variation draws alone on its
 * own canvas. Preview lists place one variation between Base and Fore, so that the whole face
 * shows. Parameterised variations are lambdas that capture their settings.
 */
#include "examples/sample_face.h"

#include <functional>

#include "examples/face_colours.h"

namespace {

using namespace face_colours;  // the colours the icon shares; the sample's own ones follow
// clang-format off
constexpr Rgba kSky       {222, 236, 250, 255};
constexpr Rgba kSkinShade {236, 196, 172, 255};
// The shirt reuses the shared teal, so the sample and the icon keep the same colour.
constexpr Rgba kShirt     = kTeal;
constexpr Rgba kIrisDark  { 52,  40,  70, 255};
constexpr Rgba kLash      { 40,  28,  28, 255};
constexpr Rgba kLip       {170,  80,  80, 255};
// clang-format on

constexpr double kEyeY = 140;
// The two eyes sit 30 on either side of the centre line x = 128.
constexpr double kEyeXs[] = {98, 158};
constexpr Point kMouthAt{128, 184};

using Layer = std::function<void(Canvas&)>;

// The sky fill comes first and covers the whole canvas. After it the order matters: hair behind,
// shoulders, neck and ears, then the face over their inner edges.
void Base(Canvas& c) {
  c.FillAll(kSky);
  c.Fill(Ellipse({128, 128}, 100, 104), kHair);  // hair behind the head
  c.Fill(Ellipse({128, 196}, 96, 56), kHair);    // hair down to the shoulders
  c.Fill(Ellipse({128, 300}, 112, 76), kShirt);  // shoulders
  c.Fill(Ellipse({128, 214}, 20, 40), kSkin);    // neck
  c.Fill(Ellipse({56, 144}, 10, 16), kSkin);     // ears
  c.Fill(Ellipse({200, 144}, 10, 16), kSkin);
  c.Fill(Ellipse({128, 138}, 72, 82), kSkin);     // face
  c.Fill(Ellipse({128, 164}, 3, 2), kSkinShade);  // nose
}

// Painted last in a preview, so the hair top and fringe lie over everything drawn before them.
void Fore(Canvas& c) {
  c.Fill(Ellipse({128, 62}, 82, 40), kHair);
  for (const double x : {76.0, 104.0, 132.0, 160.0, 184.0}) {
    c.Fill(Ellipse({x, 84}, 16, 20), kHair);  // fringe
  }
  c.Fill(Stroke(Curve({70, 60}, {110, 40}, {150, 48}), 4), kHairLight);  // shine
}

void OpenEyes(Canvas& c, bool highlight) {
  for (const double x : kEyeXs) {
    const Shape white = Ellipse({x, kEyeY}, 15, 12);
    c.Fill(white, kWhite);
    // Iris and pupil are clipped to the white, so neither shows outside the eye's outline.
    // highlight picks the brighter iris and adds a catchlight up and to the right.
    c.Fill(Intersect(Ellipse({x, kEyeY + 1}, 9, 11), white), highlight ? kIris : kIrisDark);
    c.Fill(Intersect(Ellipse({x, kEyeY + 2}, 4, 5), white), kPupil);
    if (highlight) c.Fill(Ellipse({x + 4, kEyeY - 4}, 3, 3), kWhite);
    c.Fill(Stroke(Curve({x - 17, kEyeY - 2}, {x, kEyeY - 18}, {x + 17, kEyeY - 2}), 3), kLash);
  }
}

void ThinEyes(Canvas& c, bool highlight) {
  for (const double x : kEyeXs) {
    // Keeps only the part of the white below y = 139, down to the ellipse's bottom at 152.
    // Clipping to this shape cuts the iris and pupil the same way.
    const Shape white = Below(Ellipse({x, kEyeY}, 15, 12), kEyeY - 1);
    c.Fill(white, kWhite);
    c.Fill(Intersect(Ellipse({x, kEyeY + 1}, 9, 11), white), highlight ? kIris : kIrisDark);
    c.Fill(Intersect(Ellipse({x, kEyeY + 2}, 4, 5), white), kPupil);
    // The catchlight sits lower than in OpenEyes, at kEyeY + 2, so that it stays on the cut white.
    if (highlight) c.Fill(Ellipse({x + 4, kEyeY + 2}, 2, 2), kWhite);
    c.Fill(Stroke(Curve({x - 17, kEyeY}, {x, kEyeY - 4}, {x + 17, kEyeY}), 3), kLash);
  }
}

void ClosedEyes(Canvas& c) {
  for (const double x : kEyeXs) {
    c.Fill(Stroke(Curve({x - 15, kEyeY}, {x, kEyeY + 10}, {x + 15, kEyeY}), 3), kLash);
  }
}

// Returns a layer that holds rx, ry and tongue by value, so each call is independent. The tongue
// is centred on the mouth's bottom edge and clipped to the mouth, so only its upper half shows.
// For mouth_a, ry 13 puts its centre at y = 197 with a half-height of 7.8.
Layer Mouth(double rx, double ry, bool tongue) {
  return [=](Canvas& c) {
    const Shape mouth = Ellipse(kMouthAt, rx, ry);
    c.Fill(mouth, kMouth);
    if (tongue)
      c.Fill(Intersect(Ellipse({kMouthAt.x, kMouthAt.y + ry}, rx * 0.7, ry * 0.6), mouth), kTongue);
  };
}

void ClosedMouth(Canvas& c) {
  const double x = kMouthAt.x;
  const double y = kMouthAt.y;
  c.Fill(Stroke(Curve({x - 12, y - 1}, {x, y + 4}, {x + 12, y - 1}), 3), kLip);
}

void NormalBrows(Canvas& c) {
  c.Fill(Stroke(Curve({82, 114}, {98, 104}, {114, 112}), 4), kHair);
  c.Fill(Stroke(Curve({142, 112}, {158, 104}, {174, 114}), 4), kHair);
}

void AngryBrows(Canvas& c) {
  c.Fill(Stroke(Curve({82, 104}, {100, 108}, {116, 118}), 4), kHair);
  c.Fill(Stroke(Curve({140, 118}, {156, 108}, {174, 104}), 4), kHair);
}

void Blush(Canvas& c) {
  c.Fill(Ellipse({86, 168}, 15, 8), kBlush);
  c.Fill(Ellipse({170, 168}, 15, 8), kBlush);
}

// A preview shows the whole face wearing the variation, so that it is recognisable on a button.
std::vector<Layer> Preview(const Layer& eyes, const Layer& brows, const std::vector<Layer>& extra) {
  // Preview order is Base, eyes, closed mouth, brows, any extras such as Blush, then Fore on top.
  std::vector<Layer> layers = {Base, eyes, ClosedMouth, brows};
  layers.insert(layers.end(), extra.begin(), extra.end());
  layers.push_back(Fore);
  return layers;
}

}  // namespace

std::vector<SamplePart> DrawSampleParts() {
  const Layer open = [](Canvas& c) { OpenEyes(c, true); };
  const Layer open_dark = [](Canvas& c) { OpenEyes(c, false); };
  const Layer thin = [](Canvas& c) { ThinEyes(c, true); };
  const Layer thin_dark = [](Canvas& c) { ThinEyes(c, false); };

  // Each entry pairs a file name with its layers; the test compares these names with the committed
  // sample folder.
  const std::vector<std::pair<std::string, std::vector<Layer>>> parts = {
      {"base.png", {Base}},
      {"fore.png", {Fore}},
      {"eye_open.png", {open}},
      {"eye_thin.png", {thin}},
      {"eye_close.png", {ClosedEyes}},
      {"eye_opendark.png", {open_dark}},
      {"eye_thindark.png", {thin_dark}},
      {"eye_open_p.png", Preview(open, NormalBrows, {})},
      {"eye_opendark_p.png", Preview(open_dark, NormalBrows, {})},
      {"mouth_a.png", {Mouth(15, 13, true)}},
      {"mouth_i.png", {Mouth(17, 5, false)}},
      {"mouth_u.png", {Mouth(6, 6, false)}},
      {"mouth_e.png", {Mouth(15, 8, true)}},
      {"mouth_o.png", {Mouth(10, 13, true)}},
      {"mouth_n.png", {ClosedMouth}},
      {"brow_normal.png", {NormalBrows}},
      {"brow_normal_p.png", Preview(open, NormalBrows, {})},
      {"brow_angry.png", {AngryBrows}},
      {"brow_angry_p.png", Preview(open, AngryBrows, {})},
      {"cheek_blush.png", {Blush}},
      {"cheek_blush_p.png", Preview(open, NormalBrows, {Blush})},
  };
  std::vector<SamplePart> drawn;
  for (const auto& [name, layers] : parts) {
    // Each part gets its own canvas, so no part sees another's pixels; it is then moved into the
    // result.
    Canvas picture(kSampleSize, kSampleSize);
    for (const Layer& layer : layers) layer(picture);
    drawn.push_back({name, std::move(picture)});
  }
  return drawn;
}
