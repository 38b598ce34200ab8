/*
 * Turns a lip-sync document into frames. Open checks the scale and frame size, reads the model and
 * applies the chosen triggers. It also decodes each distinct picture once, cut to its visible part
 * inside the stage. KeyAt asks the shared, mutable document state which model entries a moment
 * draws and maps them to picture indices. Frame composes those pictures on the background into
 * composed_; after the first call it redraws only where pictures differ from the last key, then
 * scales into scaled_ when the frame size differs from the document's. KeyAt and Frame both write
 * the renderer's members, so one renderer serves one thread at a time.
 */
#include "render/character_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "base/file_error.h"
#include "base/made_text.h"
#include "base/platform_file.h"
#include "catalog/png_pixels.h"
#include "document/picture_outside.h"
#include "picture/lay_over.h"
#include "render/picture_scaling.h"

namespace {

// The stage's size when the document gives none, as the page sizes it.
constexpr double kStageWithoutSize = 256;

// Formats a value with no decimals for error text; for example, 9000.0 gives "9000".
std::string WholeNumber(double value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.0f", value);
  return text.data();
}

// The part of a picture inside width x height that is not fully transparent, and where it lies.
struct VisiblePart {
  int32_t left = 0, top = 0;
  RgbaImage pixels;
};

// Scans only the top-left min(picture, stage) area, so anything beyond the stage is cut, and a
// pixel counts when its alpha is nonzero. Example: shadow.png is 6 x 5 with one pixel of alpha 51
// at (1, 2). On a 4 x 3 stage the box is left 1, right 2, top 2, bottom 3, which is a 1 x 1 part
// at (1, 2).
VisiblePart FindVisiblePart(const RgbaImage& picture, int32_t width, int32_t height) {
  const int32_t w = std::min(picture.width, width);
  const int32_t h = std::min(picture.height, height);
  int32_t left = w, right = 0, top = h, bottom = 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = &picture.rgba[static_cast<size_t>(y) * picture.width * 4];
    for (int32_t x = 0; x < w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      // Rows are scanned downward, so the last row holding a visible pixel sets the bottom.
      bottom = y + 1;
    }
  }
  RgbaImage part;
  // With no visible pixel, left stays at w and right at 0. The result is an empty part at (0, 0)
  // whose bounds are empty and never draw.
  if (left >= right) return {};
  part.width = right - left;
  part.height = bottom - top;
  part.rgba.resize(static_cast<size_t>(part.width) * part.height * 4);
  for (int32_t y = 0; y < part.height; ++y) {
    // Source rows step by the picture's own width, not by the cut width.
    const auto from =
        picture.rgba.begin() + ((static_cast<ptrdiff_t>(top) + y) * picture.width + left) * 4;
    std::copy(from, from + static_cast<ptrdiff_t>(part.width) * 4,
              part.rgba.begin() + static_cast<ptrdiff_t>(y) * part.width * 4);
  }
  return {left, top, std::move(part)};
}

}  // namespace

CharacterRenderer CharacterRenderer::Open(const std::string& document_path,
                                          const RenderSettings& settings) {
  // The range test is negated so that NaN fails as well.
  if (!(settings.scale >= 0.25 && settings.scale <= 8)) {
    throw std::invalid_argument("the scale lies outside 0.25 .. 8");
  }
  CharacterRenderer renderer;
  renderer.still_ = settings.still;
  renderer.background_ = settings.background;
  // The model sits behind a pointer so that the ModelEntry addresses used as keys in
  // picture_of_entry_ stay valid when the renderer is moved out of Open.
  renderer.model_ = std::make_unique<DocumentModel>();
  DocumentModel& model = *renderer.model_;
  const XmlFault fault = ReadDocumentModel(ReadFileContent(document_path), model);
  if (!fault.empty()) {
    throw FileError(document_path, MadeText("the document is not well-formed XML: {error}",
                                            {MadeValue("error", fault.Text())}));
  }

  const auto [width, height] = model.size.value_or(std::pair(kStageWithoutSize, kStageWithoutSize));
  const double scaled_width = std::max(1.0, std::round(width * settings.scale));
  const double scaled_height = std::max(1.0, std::round(height * settings.scale));
  // Both sizes are checked, because composed_ has the one and scaled_ the other. Example: Size
  // 9000,9000 gives 81,000,000 pixels, over the 67,108,864 allowed.
  for (const auto& [w, h] : {std::pair(width, height), std::pair(scaled_width, scaled_height)}) {
    if (w * h > static_cast<double>(kMaxFramePixels)) {
      throw FileError(
          document_path,
          MadeText("a frame of {width} × {height} pixels is too large to draw",
                   {MadeValue("width", WholeNumber(w)), MadeValue("height", WholeNumber(h))}));
    }
  }
  renderer.canvas_width_ = static_cast<int32_t>(width);
  renderer.canvas_height_ = static_cast<int32_t>(height);
  renderer.width_ = static_cast<int32_t>(scaled_width);
  renderer.height_ = static_cast<int32_t>(scaled_height);

  // Triggers are applied in the given order on top of the initial state, and the first name Choose
  // refuses stops Open.
  renderer.state_ = InitialState(model);
  for (const std::string& name : settings.choose) {
    if (!Choose(model, renderer.state_, name)) {
      throw FileError(document_path, MadeText("nothing in the document offers the choice {name}",
                                              {MadeValue("name", name)}));
    }
  }

  // Each picture decoded once, however many entries name it.
  const std::filesystem::path folder = FileSystemPath(document_path).parent_path();
  std::unordered_map<std::string, uint32_t> picture_of_path;
  for (const ModelEntry* entry : DrawableImages(model)) {
    // The path is checked before anything is read, so a refused path is never opened.
    if (const std::optional<std::string> outside = WhyPictureIsOutside(entry->path)) {
      throw FileError(document_path, MadeText(*outside, {MadeValue("path", entry->path)}));
    }
    // A path seen for the first time takes the next index. Entries naming the same file, such as
    // "back" and "again" in the tests, share one picture.
    auto [at, added] =
        picture_of_path.try_emplace(entry->path, static_cast<uint32_t>(renderer.pictures_.size()));
    if (added) {
      const RgbaImage decoded = ReadPngPixels(Utf8OfPath(folder / FileSystemPath(entry->path)));
      VisiblePart part = FindVisiblePart(decoded, renderer.canvas_width_, renderer.canvas_height_);
      renderer.pictures_.push_back({part.left, part.top, std::move(part.pixels)});
    }
    renderer.picture_of_entry_.emplace(entry, at->second);
  }
  return renderer;
}

StateKey CharacterRenderer::KeyAt(double t, const std::optional<std::string>& symbol) const {
  // KeyAt is const but writes the time and phoneme it asks about into the mutable state_, so calls
  // must not overlap. A still renderer always asks at time 0.
  state_.time = still_ ? 0 : t;
  state_.phoneme = symbol;
  StateKey key;
  for (const ModelEntry* entry : ComposeLayers(*model_, state_)) {
    // at throws std::out_of_range for an entry that Open did not map.
    key.pictures.push_back(picture_of_entry_.at(entry));
  }
  return key;
}

// Bounds are in canvas coordinates, with right and bottom exclusive.
PixelRegion CharacterRenderer::Bounds(uint32_t picture) const {
  const Picture& part = pictures_[picture];
  return {part.left, part.top, part.left + part.pixels.width, part.top + part.pixels.height};
}

void CharacterRenderer::LayPicture(uint32_t picture, const PixelRegion& region,
                                   RgbaImage& onto) const {
  const Picture& part = pictures_[picture];
  // Only the overlap with region is blended, so pixels outside it keep what the target already
  // holds.
  const PixelRegion inside = Bounds(picture).Overlap(region);
  for (int32_t y = inside.top; y < inside.bottom; ++y) {
    // Canvas pixel (x, y) is part pixel (x - left, y - top), hence the subtracted corner.
    const uint8_t* from = &part.pixels.rgba[(static_cast<size_t>(y - part.top) * part.pixels.width +
                                             (inside.left - part.left)) *
                                            4];
    uint8_t* to = &onto.rgba[(static_cast<size_t>(y) * onto.width + inside.left) * 4];
    for (int32_t x = inside.left; x < inside.right; ++x, from += 4, to += 4) LayPixelOver(from, to);
  }
}

void CharacterRenderer::FillBackground(const PixelRegion& region, RgbaImage& image) const {
  // Without a background colour the fill is fully transparent; with one it is opaque, alpha 255.
  std::array<uint8_t, 4> pixel = {0, 0, 0, 0};
  if (background_.has_value())
    pixel = {(*background_)[0], (*background_)[1], (*background_)[2], 255};
  for (int32_t y = region.top; y < region.bottom; ++y) {
    uint8_t* to = &image.rgba[(static_cast<size_t>(y) * image.width + region.left) * 4];
    for (int32_t x = region.left; x < region.right; ++x, to += 4) {
      std::copy(pixel.begin(), pixel.end(), to);
    }
  }
}

const RgbaImage& CharacterRenderer::Frame(const StateKey& key) {
  const bool scaled = width_ != canvas_width_ || height_ != canvas_height_;
  // Equal keys draw equal frames, so the kept frame is returned as it is.
  if (last_key_ == key) return scaled ? scaled_ : composed_;
  // Only where the pictures that differ lie, the one frame and the other: the layers the two
  // share below and above the change draw the same everywhere else. The first frame is drawn
  // whole.
  PixelRegion changed = {0, 0, canvas_width_, canvas_height_};
  if (last_key_.has_value()) {
    const std::vector<uint32_t>& before = last_key_->pictures;
    const std::vector<uint32_t>& now = key.pictures;
    // below counts the layers shared at the bottom and above those shared at the top, never
    // overlapping below. Example: before {0, 1, 2, 3} and now {0, 1, 4, 3} give below 2 and above
    // 1, so changed is Bounds(2) joined with Bounds(4).
    size_t below = 0;
    while (below < before.size() && below < now.size() && before[below] == now[below]) ++below;
    size_t above = 0;
    while (above < before.size() - below && above < now.size() - below &&
           before[before.size() - 1 - above] == now[now.size() - 1 - above]) {
      ++above;
    }
    changed = {};
    for (size_t i = below; i + above < before.size(); ++i)
      changed = changed.Union(Bounds(before[i]));
    for (size_t i = below; i + above < now.size(); ++i) changed = changed.Union(Bounds(now[i]));
  } else {
    // The first frame allocates the canvas, and the whole-canvas background fill then sets every
    // pixel.
    composed_ = {canvas_width_, canvas_height_,
                 std::vector<uint8_t>(static_cast<size_t>(canvas_width_) * canvas_height_ * 4)};
  }
  last_key_ = key;
  if (!changed.Empty()) {
    // The changed region is reset to background and every picture of the key is relaid inside it,
    // shared ones included, because blending needs the layers under and over the change.
    FillBackground(changed, composed_);
    for (const uint32_t picture : key.pictures) LayPicture(picture, changed, composed_);
  }
  if (!scaled) return composed_;
  // Example: Size 0,5 gives a 0 x 5 canvas but a 1 x 5 frame.
  if (canvas_width_ == 0 || canvas_height_ == 0) {
    // Nothing to scale: the frame is the background alone.
    scaled_ = {width_, height_, std::vector<uint8_t>(static_cast<size_t>(width_) * height_ * 4)};
    FillBackground({0, 0, width_, height_}, scaled_);
    return scaled_;
  }
  // The first scaled frame is scaled whole. Later ones rescale only the part that ScaledRegion
  // derives from the changed canvas region and keep the rest of scaled_.
  if (scaled_.rgba.empty()) {
    scaled_ = ScalePicture(composed_, width_, height_);
  } else {
    ScalePictureInto(composed_, scaled_, ScaledRegion(composed_, width_, height_, changed));
  }
  return scaled_;
}
