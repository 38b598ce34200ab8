#include "layered/layer_compositor.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "layered/blend_row.h"
#include "layered/layer_rows.h"
#include "layered/normal_bytes_row.h"

namespace {

// A float RGBA area of the canvas: the canvas itself, or the isolated inside of a group.
struct Surface {
  LayerRect rect;
  std::vector<float> px;

  explicit Surface(const LayerRect& r)
      : rect(r), px(static_cast<size_t>(std::max<int64_t>(0, r.Width() * r.Height())) * 4, 0.0f) {}
  float* Row(int32_t y) { return px.data() + ((int64_t{y} - rect.top) * rect.Width()) * 4; }
};

float Unit(int value) { return static_cast<float>(value) / 255.0f; }

// Fills a row of mask values (0..1) for canvas pixels x0..x0+n-1 on row y.
void MaskRow(const LayerMask& mask, int32_t x0, int32_t y, int n, float* out) {
  const float outside = Unit(mask.default_color);
  std::fill(out, out + n, outside);
  if (y < mask.bounds.top || y >= mask.bounds.bottom) return;
  const int32_t from = std::max(x0, mask.bounds.left);
  const auto to = static_cast<int32_t>(std::min<int64_t>(int64_t{x0} + n, mask.bounds.right));
  const uint8_t* row = mask.pixels.data() + (int64_t{y} - mask.bounds.top) * mask.bounds.Width();
  for (int32_t x = from; x < to; ++x) out[x - x0] = Unit(row[x - mask.bounds.left]);
}

// Multiplies the alpha of a row of n source pixels starting at canvas (x0, y) by the shape's
// alpha, which is 0 outside the shape's area.
void CutToShape(const Surface& shape, int32_t x0, int32_t y, int n, float* source) {
  const LayerRect& r = shape.rect;
  const bool row_inside = y >= r.top && y < r.bottom;
  const float* row = row_inside ? shape.px.data() + (int64_t{y} - r.top) * r.Width() * 4 : nullptr;
  for (int i = 0; i < n; ++i) {
    const int32_t x = x0 + i;
    const bool inside = row_inside && x >= r.left && x < r.right;
    source[i * 4 + 3] *= inside ? row[(int64_t{x} - r.left) * 4 + 3] : 0.0f;
  }
}

}  // namespace

// Which layers a drawing of chosen layers shows: made once for a picture, read by every band.
struct ChosenMarks {
  // chosen empty: the visible tree.
  explicit ChosenMarks(const LayeredFile& file, const std::vector<const Layer*>& chosen)
      : chosen(chosen.begin(), chosen.end()), whole_tree(chosen.empty()) {
    MarkAncestors(file.layers);
  }

  void MarkAncestors(const std::vector<Layer>& layers) {
    for (const Layer& layer : layers) {
      MarkAncestors(layer.children);
      if (chosen.count(&layer) || HoldsChosen(layer.children)) holds_chosen.insert(&layer);
    }
  }

  bool HoldsChosen(const std::vector<Layer>& layers) const {
    for (const Layer& layer : layers) {
      if (holds_chosen.count(&layer)) return true;
    }
    return false;
  }

  std::unordered_set<const Layer*> chosen;
  std::unordered_set<const Layer*> holds_chosen;
  bool whole_tree;
};

namespace {

class Compositor {
 public:
  Compositor(const ChosenMarks& marks, const LayerRect& dst_rect)
      : marks_(marks), dst_rect_(dst_rect) {}

  void ComposeList(const std::vector<Layer>& layers, Surface& dst, bool forced) {
    for (size_t i = 0; i < layers.size();) {
      size_t end = i + 1;
      while (end < layers.size() && layers[end].clipping) ++end;
      ComposeClipGroup(layers, i, end, dst, forced);
      i = end;
    }
  }

 private:
  // Whether the layer is drawn, and whether its inside is drawn regardless of choice.
  bool Shown(const Layer& layer, bool forced, bool& inside_forced) const {
    inside_forced = forced || marks_.whole_tree || marks_.chosen.count(&layer);
    if (marks_.whole_tree || forced) return layer.visible;
    if (marks_.chosen.count(&layer)) return true;
    return marks_.holds_chosen.count(&layer) > 0;
  }

  // A base layer and the layers clipped to it.
  void ComposeClipGroup(const std::vector<Layer>& layers, size_t base_index, size_t end,
                        Surface& dst, bool forced) {
    const Layer& base = layers[base_index];
    bool base_inside = false;
    const bool base_shown = Shown(base, forced, base_inside);
    std::vector<std::pair<const Layer*, bool>> clipped;
    for (size_t j = base_index + 1; j < end; ++j) {
      bool inside = false;
      if (Shown(layers[j], forced, inside)) clipped.emplace_back(&layers[j], inside);
    }
    // The painting program hides what is clipped to a hidden base.
    if (clipped.empty() || (!base_shown && marks_.whole_tree)) {
      if (base_shown) DrawNode(base, dst, base_inside, nullptr, true);
      return;
    }
    // The clipped layers blend onto everything below them as usual, but only as far as the
    // base's own shape (its pixels' alpha, mask and fill) and opacity reach.
    if (base_shown) DrawNode(base, dst, base_inside, nullptr, true);
    const LayerRect area = Intersect(NodeBounds(base), dst.rect);
    if (area.Empty()) return;
    Surface shape(area);
    DrawNode(base, shape, true, nullptr, false);
    const float base_opacity = Unit(base.opacity);
    for (size_t i = 3; i < shape.px.size(); i += 4) shape.px[i] *= base_opacity;
    for (const auto& [layer, layer_inside] : clipped) {
      DrawNode(*layer, dst, layer_inside, &shape, true);
    }
  }

  LayerRect NodeBounds(const Layer& layer) const {
    if (!layer.is_group) return layer.bounds;
    if (layer.blend_mode == BlendMode::kPassThrough) return dst_rect_;
    LayerRect rect;
    for (const Layer& child : layer.children) rect = Unite(rect, NodeBounds(child));
    return rect;
  }

  // Draws one layer or group onto dst. with_opacity false leaves out the layer's opacity and
  // mode (a clipping base inside its group).
  // shape, when given, cuts the layer to the alpha of its clipping base.
  void DrawNode(const Layer& layer, Surface& dst, bool inside_forced, const Surface* shape,
                bool with_opacity) {
    if (!layer.is_group) {
      if (layer.features & (kFeatureAdjustment)) return;
      DrawPixels(layer, dst, shape, with_opacity);
      return;
    }
    // A group has no pixels of its own: its fill opacity fades it as its opacity does.
    const float opacity = with_opacity ? Unit(layer.opacity) * Unit(layer.fill_opacity) : 1.0f;
    const BlendMode mode = with_opacity ? layer.blend_mode : BlendMode::kNormal;
    const LayerMask* mask = layer.mask ? &*layer.mask : nullptr;
    if (layer.blend_mode == BlendMode::kPassThrough && !shape) {
      if (opacity >= 1.0f && !mask) {
        ComposeList(layer.children, dst, inside_forced);
        return;
      }
      // The group's opacity and mask fade its layers' whole effect on what lies below.
      const std::vector<float> before = dst.px;
      ComposeList(layer.children, dst, inside_forced);
      std::vector<float> amount(static_cast<size_t>(dst.rect.Width()), opacity);
      for (int32_t y = dst.rect.top; y < dst.rect.bottom; ++y) {
        if (mask) {
          MaskRow(*mask, dst.rect.left, y, static_cast<int>(amount.size()), amount.data());
          for (float& a : amount) a *= opacity;
        }
        float* row = dst.Row(y);
        const float* old = before.data() + (row - dst.px.data());
        for (size_t x = 0; x < amount.size(); ++x) {
          for (int c = 0; c < 4; ++c) {
            row[x * 4 + c] = old[x * 4 + c] + amount[x] * (row[x * 4 + c] - old[x * 4 + c]);
          }
        }
      }
      return;
    }
    const LayerRect area = Intersect(NodeBounds(layer), dst.rect);
    if (area.Empty()) return;
    Surface inside(area);
    ComposeList(layer.children, inside, inside_forced);
    MergeSurface(inside, dst, mode == BlendMode::kPassThrough ? BlendMode::kNormal : mode, opacity,
                 mask, shape);
  }

  void DrawPixels(const Layer& layer, Surface& dst, const Surface* shape, bool with_opacity) {
    const LayerRect area = Intersect(layer.bounds, dst.rect);
    if (area.Empty() || !layer.HasPixels()) return;
    const int n = static_cast<int>(area.Width());
    const float scale =
        (with_opacity ? Unit(layer.opacity) : 1.0f) * Unit(layer.fill_opacity) / 255.0f;
    const BlendMode mode = with_opacity ? layer.blend_mode : BlendMode::kNormal;
    std::vector<float> source(static_cast<size_t>(n) * 4);
    std::vector<float> mask(static_cast<size_t>(n), 1.0f);
    const int64_t stride = layer.bounds.Width() * 4;
    // A layer that left its pixels stored gives only the rows drawn now.
    std::unique_ptr<uint8_t[]> unpacked;
    const uint8_t* pixels = layer.rgba.data();
    int32_t pixels_top = layer.bounds.top;
    if (layer.rgba.empty()) {
      unpacked =
          std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(area.Height() * stride));
      DecodeLayerRows(layer, area.top, area.bottom, unpacked.get());
      pixels = unpacked.get();
      pixels_top = area.top;
    }
    constexpr float kUnit = 1.0f / 255;
    if (mode == BlendMode::kNormal && !layer.mask && !shape) {
      // The common layer: each pixel made and laid down at once, the transparent ones skipped.
      for (int32_t y = area.top; y < area.bottom; ++y) {
        const uint8_t* in = pixels + (int64_t{y} - pixels_top) * stride +
                            (int64_t{area.left} - layer.bounds.left) * 4;
        BlendNormalBytesRow(in, scale, dst.Row(y) + (int64_t{area.left} - dst.rect.left) * 4, n);
      }
      return;
    }
    for (int32_t y = area.top; y < area.bottom; ++y) {
      const uint8_t* in = pixels + (int64_t{y} - pixels_top) * stride +
                          (int64_t{area.left} - layer.bounds.left) * 4;
      if (layer.mask) MaskRow(*layer.mask, area.left, y, n, mask.data());
      for (int i = 0; i < n; ++i) {
        source[i * 4 + 0] = static_cast<float>(in[i * 4 + 0]) * kUnit;
        source[i * 4 + 1] = static_cast<float>(in[i * 4 + 1]) * kUnit;
        source[i * 4 + 2] = static_cast<float>(in[i * 4 + 2]) * kUnit;
        source[i * 4 + 3] = static_cast<float>(in[i * 4 + 3]) * scale * mask[i];
      }
      if (shape) CutToShape(*shape, area.left, y, n, source.data());
      BlendRow(mode, source.data(), dst.Row(y) + (int64_t{area.left} - dst.rect.left) * 4, n,
               area.left, y);
    }
  }

  void MergeSurface(const Surface& src, Surface& dst, BlendMode mode, float opacity,
                    const LayerMask* mask, const Surface* shape) {
    const LayerRect area = Intersect(src.rect, dst.rect);
    if (area.Empty()) return;
    const int n = static_cast<int>(area.Width());
    std::vector<float> source(static_cast<size_t>(n) * 4);
    std::vector<float> mask_row(static_cast<size_t>(n), 1.0f);
    for (int32_t y = area.top; y < area.bottom; ++y) {
      const float* in =
          src.px.data() +
          ((int64_t{y} - src.rect.top) * src.rect.Width() + area.left - src.rect.left) * 4;
      if (mask) MaskRow(*mask, area.left, y, n, mask_row.data());
      for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        std::copy(in + i * 4, in + i * 4 + 3, &source[i * 4]);
        source[i * 4 + 3] = in[i * 4 + 3] * opacity * mask_row[i];
      }
      if (shape) CutToShape(*shape, area.left, y, n, source.data());
      BlendRow(mode, source.data(), dst.Row(y) + (int64_t{area.left} - dst.rect.left) * 4, n,
               area.left, y);
    }
  }

  const ChosenMarks& marks_;
  LayerRect dst_rect_;
};

// The picture within area, a part of the canvas: every pixel is drawn from the pixels at its own
// place only, so any part of the canvas comes out as it does in the whole.
RgbaImage Compose(const LayeredFile& file, const ChosenMarks& marks, const LayerRect& area) {
  Surface surface(area);
  Compositor compositor(marks, area);
  compositor.ComposeList(file.layers, surface, false);
  RgbaImage image{static_cast<int32_t>(area.Width()), static_cast<int32_t>(area.Height()),
                  std::vector<uint8_t>(surface.px.size())};
  // Rounds half away from zero as lround does, without its call: the fraction after the whole
  // part is exact in a float. A loop the compiler can do several pixels at once.
  const float* in = surface.px.data();
  uint8_t* out = image.rgba.data();
  const size_t count = surface.px.size();
  for (size_t i = 0; i < count; ++i) {
    const float v = std::min(std::max(0.0f, in[i]), 1.0f) * 255;  // NaN and below 0 give 0
    const auto whole = static_cast<int>(v);
    out[i] = static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
  }
  return image;
}

RgbaImage Compose(const LayeredFile& file, const std::vector<const Layer*>& chosen) {
  return Compose(file, ChosenMarks(file, chosen), {0, 0, file.height, file.width});
}

}  // namespace

RgbaImage ComposeVisibleLayers(const LayeredFile& file) { return Compose(file, {}); }

RgbaImage ComposeVisibleArea(const LayeredFile& file, const LayerRect& area) {
  return Compose(file, ChosenMarks(file, {}), area);
}

RgbaImage ComposeChosenLayers(const LayeredFile& file, const std::vector<const Layer*>& chosen) {
  if (chosen.empty())
    return RgbaImage{file.width, file.height,
                     std::vector<uint8_t>(size_t(file.width) * file.height * 4)};
  return Compose(file, chosen);
}

ChosenLayerRows::ChosenLayerRows(const LayeredFile& file, const std::vector<const Layer*>& chosen)
    : file_(file),
      marks_(chosen.empty() ? nullptr : std::make_unique<const ChosenMarks>(file, chosen)) {}

ChosenLayerRows::~ChosenLayerRows() = default;

RgbaImage ChosenLayerRows::Rows(int32_t top, int32_t bottom) const {
  const LayerRect area{top, 0, bottom, file_.width};
  if (!marks_) {
    return RgbaImage{file_.width, bottom - top,
                     std::vector<uint8_t>(static_cast<size_t>(area.Width() * area.Height()) * 4)};
  }
  return Compose(file_, *marks_, area);
}

RgbaImage ChosenLayerRows::Area(const LayerRect& area) const {
  if (!marks_) {
    return RgbaImage{static_cast<int32_t>(area.Width()), static_cast<int32_t>(area.Height()),
                     std::vector<uint8_t>(static_cast<size_t>(area.Width() * area.Height()) * 4)};
  }
  return Compose(file_, *marks_, area);
}

RgbaImage ComposeChosenLayerRows(const LayeredFile& file, const std::vector<const Layer*>& chosen,
                                 int32_t top, int32_t bottom) {
  return ChosenLayerRows(file, chosen).Rows(top, bottom);
}
