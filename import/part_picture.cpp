#include "import/part_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>

#include "import/fast_png.h"
#include "layered/layer_rows.h"

namespace {

// Rows of a band of a part, about: the compositor's floats take 16 bytes a pixel.
constexpr int32_t kBandRows = 64;

// The thumbnail of a picture given row by row: each pixel of it covers a block of the
// picture's pixels, and every pixel of the picture lies in exactly one block.
class ThumbnailSum {
 public:
  ThumbnailSum(int32_t width, int32_t height) : width_(width), height_(height) {
    small_ = std::max(width, height) <= kPreviewLongSide;
    std::tie(out_.width, out_.height) = ThumbnailSizeOf(width, height);
    out_.rgba.assign(static_cast<size_t>(out_.width) * out_.height * 4, 0);
    if (small_) return;
    sums_.assign(out_.rgba.size(), 0);
    column_.resize(static_cast<size_t>(width));
    for (int32_t x = 0; x < out_.width; ++x) {
      for (int64_t sx = Start(x, width, out_.width); sx < Start(x + 1, width, out_.width); ++sx) {
        column_[static_cast<size_t>(sx)] = x;
      }
    }
    row_.resize(static_cast<size_t>(height));
    for (int32_t y = 0; y < out_.height; ++y) {
      for (int64_t sy = Start(y, height, out_.height); sy < Start(y + 1, height, out_.height);
           ++sy) {
        row_[static_cast<size_t>(sy)] = y;
      }
    }
  }

  // Where bands of about `rows` rows of the picture start, and its height last: each band is
  // whole rows of the thumbnail, so that bands added at once never add to the same sums.
  std::vector<int32_t> BandStarts(int32_t rows) const {
    std::vector<int32_t> starts;
    if (small_) {
      for (int32_t y = 0; y < height_; y += rows) starts.push_back(y);
    } else {
      const auto per_band =
          std::max<int64_t>(1, (int64_t{rows} * out_.height + height_ / 2) / height_);
      for (int64_t t = 0; t < out_.height; t += per_band) {
        starts.push_back(static_cast<int32_t>(Start(t, height_, out_.height)));
      }
    }
    starts.push_back(height_);
    return starts;
  }

  // Row y of the picture, transparent outside pixels first..last-1.
  void AddRow(int32_t y, const uint8_t* rgba, int32_t first, int32_t last) {
    if (small_) {
      std::copy(rgba + int64_t{first} * 4, rgba + int64_t{last} * 4,
                out_.rgba.begin() + (int64_t{y} * width_ + first) * 4);
      return;
    }
    uint64_t* sums = sums_.data() + static_cast<size_t>(row_[static_cast<size_t>(y)]) *
                                        static_cast<size_t>(out_.width) * 4;
    // A block's run of pixels at a time, summed in registers: at most 65,536 pixels, so that
    // 32 bits hold their sums. A transparent pixel adds nothing.
    for (int32_t x = first; x < last;) {
      const int32_t block = column_[static_cast<size_t>(x)];
      const auto end = static_cast<int32_t>(
          std::min<int64_t>({last, Start(block + 1, width_, out_.width), int64_t{x} + 65536}));
      uint32_t red = 0;
      uint32_t green = 0;
      uint32_t blue = 0;
      uint32_t alpha = 0;
      for (const uint8_t* p = rgba + int64_t{x} * 4; x < end; ++x, p += 4) {
        red += uint32_t{p[0]} * p[3];
        green += uint32_t{p[1]} * p[3];
        blue += uint32_t{p[2]} * p[3];
        alpha += p[3];
      }
      uint64_t* sum = sums + static_cast<size_t>(block) * 4;
      sum[0] += red;
      sum[1] += green;
      sum[2] += blue;
      sum[3] += alpha;
    }
  }

  RgbaImage Take() {
    if (small_) return std::move(out_);
    for (int32_t y = 0; y < out_.height; ++y) {
      const int64_t rows = Start(y + 1, height_, out_.height) - Start(y, height_, out_.height);
      for (int32_t x = 0; x < out_.width; ++x) {
        const int64_t columns = Start(x + 1, width_, out_.width) - Start(x, width_, out_.width);
        const size_t at = (static_cast<size_t>(y) * out_.width + x) * 4;
        const uint64_t* sum = &sums_[at];
        if (sum[3] == 0) continue;
        const auto count = static_cast<uint64_t>(rows * columns);
        for (int c = 0; c < 3; ++c) {
          out_.rgba[at + c] = static_cast<uint8_t>((sum[c] + sum[3] / 2) / sum[3]);
        }
        out_.rgba[at + 3] = static_cast<uint8_t>((sum[3] + count / 2) / count);
      }
    }
    return std::move(out_);
  }

 private:
  // The first pixel of the picture that block i of count covers, of size pixels.
  static int64_t Start(int64_t i, int64_t size, int64_t count) { return i * size / count; }

  int32_t width_;
  int32_t height_;
  bool small_ = false;  // small enough to be its own thumbnail
  RgbaImage out_;
  std::vector<uint64_t> sums_;
  std::vector<int32_t> column_;
  std::vector<int32_t> row_;
};

// A layer that draws its own pixels unchanged: nothing of it or of its groups blends, fades,
// masks or clips it.
bool DrawsItsPixels(const Layer& layer, bool own) {
  const bool blends_plainly =
      own ? layer.blend_mode == BlendMode::kNormal
          : layer.blend_mode == BlendMode::kNormal || layer.blend_mode == BlendMode::kPassThrough;
  return blends_plainly && layer.opacity == 255 && layer.fill_opacity == 255 && !layer.mask &&
         !layer.clipping && layer.features == 0 && (own ? !layer.is_group : layer.visible);
}

// A part of one plain layer is that layer's pixels on the canvas, which is what the compositor
// draws, copied straight from the layer.
bool IsOnePlainLayer(const PlannedPart& part, const LayerAncestors& ancestors) {
  if (part.layers.size() != 1 || !DrawsItsPixels(*part.layers[0], true)) return false;
  const auto found = ancestors.find(part.layers[0]);
  return found != ancestors.end() &&
         std::all_of(found->second.begin(), found->second.end(),
                     [](const Layer* group) { return DrawsItsPixels(*group, false); });
}

// The area outside which none of the layers (and what they hold) draws a pixel.
void AddDrawnArea(const Layer& layer, LayerRect& area) {
  if (layer.is_group) {
    for (const Layer& child : layer.children) AddDrawnArea(child, area);
    return;
  }
  if (layer.bounds.Empty() || !layer.HasPixels()) return;
  area = area.Empty() ? layer.bounds
                      : LayerRect{std::min(area.top, layer.bounds.top),
                                  std::min(area.left, layer.bounds.left),
                                  std::max(area.bottom, layer.bounds.bottom),
                                  std::max(area.right, layer.bounds.right)};
}

void Collect(const std::vector<Layer>& layers, std::vector<const Layer*>& above,
             LayerAncestors& out) {
  for (const Layer& layer : layers) {
    out[&layer] = above;
    above.push_back(&layer);
    Collect(layer.children, above, out);
    above.pop_back();
  }
}

}  // namespace

LayerAncestors CollectAncestors(const LayeredFile& file) {
  LayerAncestors ancestors;
  std::vector<const Layer*> above;
  Collect(file.layers, above, ancestors);
  return ancestors;
}

struct PartPicture::Drawing {
  const LayeredFile& file;
  const PlannedPart& part;
  const Layer* plain = nullptr;  // the one plain layer the part is, if it is one
  LayerRect area;                // where the part may draw, on the canvas
  ThumbnailSum thumbnail;
  std::vector<int32_t> band_starts;
  std::vector<PngRun> runs;
  std::optional<ChosenLayerRows> composed;  // made once, drawn by every band

  Drawing(const LayeredFile& painting, const PlannedPart& drawn, const LayerAncestors& ancestors)
      : file(painting), part(drawn), thumbnail(painting.width, painting.height) {
    const LayerRect canvas{0, 0, file.height, file.width};
    if (IsOnePlainLayer(part, ancestors)) {
      plain = part.layers[0];
      if (plain->HasPixels()) area = Intersect(plain->bounds, canvas);
    } else {
      for (const Layer* layer : part.layers) AddDrawnArea(*layer, area);
      area = Intersect(area, canvas);
      composed.emplace(file, part.layers);
    }
    band_starts = thumbnail.BandStarts(kBandRows);
    runs.resize(band_starts.size() - 1);
  }

  void Row(int32_t y, const uint8_t* rgba, PngRowEncoder& png) {
    png.AddRow(rgba, static_cast<size_t>(area.left) * 4, static_cast<size_t>(area.right) * 4);
    thumbnail.AddRow(y, rgba, area.left, area.right);
  }

  // A plain layer's rows top..bottom-1 are its pixels copied onto transparent canvas rows.
  void PlainRows(int32_t top, int32_t bottom, PngRowEncoder& png) {
    std::vector<uint8_t> row(static_cast<size_t>(file.width) * 4, 0);
    const int64_t stride = plain->bounds.Width() * 4;
    std::vector<uint8_t> rows(static_cast<size_t>(stride * (bottom - top)));
    DecodeLayerRows(*plain, top, bottom, rows.data());
    for (int32_t y = top; y < bottom; ++y) {
      const uint8_t* from =
          rows.data() + (y - top) * stride + (int64_t{area.left} - plain->bounds.left) * 4;
      uint8_t* to = row.data() + int64_t{area.left} * 4;
      // A transparent pixel keeps no colour, as on a canvas the layer is drawn onto.
      const int32_t count = area.right - area.left;
      for (int32_t x = 0; x < count; ++x) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, from + int64_t{x} * 4, 4);
        if (from[int64_t{x} * 4 + 3] == 0) pixel = 0;
        std::memcpy(to + int64_t{x} * 4, &pixel, 4);
      }
      Row(y, row.data(), png);
    }
  }

  // The part's layers are drawn over the columns they can reach only, onto transparent canvas
  // rows: nothing of theirs lies outside, and a narrow part of a wide canvas costs its width.
  void ComposedRows(int32_t top, int32_t bottom, PngRowEncoder& png) {
    std::vector<uint8_t> row(static_cast<size_t>(file.width) * 4, 0);
    const RgbaImage drawn = composed->Area({top, area.left, bottom, area.right});
    const auto drawn_bytes = static_cast<size_t>(drawn.width) * 4;
    for (int32_t y = top; y < bottom; ++y) {
      std::memcpy(row.data() + int64_t{area.left} * 4,
                  drawn.rgba.data() + static_cast<size_t>(y - top) * drawn_bytes, drawn_bytes);
      Row(y, row.data(), png);
    }
  }

  void DrawBand(size_t band) {
    const int32_t top = band_starts[band];
    const int32_t bottom = band_starts[band + 1];
    PngRowEncoder png(file.width, top == 0);
    const int32_t drawn_top = std::clamp(area.top, top, bottom);
    const int32_t drawn_bottom =
        area.Empty() ? drawn_top : std::clamp(area.bottom, drawn_top, bottom);
    png.AddEmptyRows(drawn_top - top);
    if (drawn_top < drawn_bottom) {
      if (plain) {
        PlainRows(drawn_top, drawn_bottom, png);
      } else {
        ComposedRows(drawn_top, drawn_bottom, png);
      }
    }
    png.AddEmptyRows(bottom - drawn_bottom);
    runs[band] = png.Finish();
  }
};

PartPicture::PartPicture(const LayeredFile& file, const PlannedPart& part,
                         const LayerAncestors& ancestors)
    : drawing_(std::make_unique<Drawing>(file, part, ancestors)) {}

PartPicture::~PartPicture() = default;

size_t PartPicture::BandCount() const { return drawing_->runs.size(); }

void PartPicture::DrawBand(size_t band) { drawing_->DrawBand(band); }

std::string PartPicture::TakePng() {
  std::string png = AssemblePng(drawing_->file.width, drawing_->file.height, drawing_->runs);
  drawing_->runs.clear();
  return png;
}

RgbaImage PartPicture::TakeThumbnail() { return drawing_->thumbnail.Take(); }

size_t PartBandCount(const LayeredFile& file) {
  return ThumbnailSum(file.width, file.height).BandStarts(kBandRows).size() - 1;
}

std::string DrawPartPng(const LayeredFile& file, const PlannedPart& part,
                        const LayerAncestors& ancestors, RgbaImage& thumbnail) {
  PartPicture picture(file, part, ancestors);
  for (size_t band = 0; band < picture.BandCount(); ++band) picture.DrawBand(band);
  std::string png = picture.TakePng();
  thumbnail = picture.TakeThumbnail();
  return png;
}
