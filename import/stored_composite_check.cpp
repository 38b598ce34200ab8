#include "import/stored_composite_check.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "layered/layer_compositor.h"

namespace {

constexpr int kTolerance = 2;           // in 255ths, per channel
constexpr int64_t kAllowedPerMille = 1;  // of the pixels compared
constexpr int32_t kBandRows = 64;

LayerRect Intersect(const LayerRect& a, const LayerRect& b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
          std::min(a.right, b.right)};
}

LayerRect Unite(const LayerRect& a, const LayerRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
          std::max(a.right, b.right)};
}

// What the shown layers cover: only there can the layers draw anything.
LayerRect ShownArea(const std::vector<Layer>& layers) {
  LayerRect area;
  for (const Layer& layer : layers) {
    if (!layer.visible) continue;
    area = Unite(area, layer.is_group ? ShownArea(layer.children) : layer.bounds);
  }
  return area;
}

LayerRect NodeArea(const Layer& layer) {
  if (!layer.is_group) return layer.bounds;
  LayerRect area;
  for (const Layer& child : layer.children) area = Unite(area, NodeArea(child));
  return area;
}

struct FeatureLayer {
  const Layer* layer;
  bool reaches;  // into the rectangle of the difference
};

// The shown layers with features, top of the stack first.
void CollectFeatureLayers(const std::vector<Layer>& layers, const LayerRect& where,
                          std::vector<FeatureLayer>& out) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (!it->visible) continue;
    if (it->features != 0) out.push_back({&*it, !Intersect(NodeArea(*it), where).Empty()});
    CollectFeatureLayers(it->children, where, out);
  }
}

// One channel of a straight RGBA pixel over white.
int OverWhite(const uint8_t* pixel, int channel) {
  return (pixel[channel] * pixel[3] + 255 * (255 - pixel[3]) + 127) / 255;
}

bool Differ(const uint8_t* mine, const uint8_t* stored) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(OverWhite(mine, c) - OverWhite(stored, c)) > kTolerance) return true;
  }
  return false;
}

// The area drawn in bands of rows, the bands shared by the cores.
std::vector<RgbaImage> ComposeBands(const LayeredFile& file, const LayerRect& area) {
  const auto bands = static_cast<size_t>((area.Height() + kBandRows - 1) / kBandRows);
  std::vector<RgbaImage> out(bands);
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t band = next++; band < bands; band = next++) {
      const auto top = static_cast<int32_t>(area.top + static_cast<int64_t>(band) * kBandRows);
      const LayerRect rows{top, area.left, std::min(area.bottom, top + kBandRows), area.right};
      out[band] = ComposeVisibleArea(file, rows);
    }
  };
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (size_t t = 1; t < std::min(cores, bands); ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the bands left are drawn by the threads there are
    }
  }
  work();
  for (std::thread& thread : threads) thread.join();
  return out;
}

}  // namespace

std::optional<CompositeDifference> CompareWithStoredComposite(const LayeredFile& file) {
  const auto canvas_pixels = static_cast<size_t>(file.width) * static_cast<size_t>(file.height);
  if (!file.has_composite || file.composite.size() != canvas_pixels * 4) return std::nullopt;
  const LayerRect canvas{0, 0, file.height, file.width};
  const LayerRect area = Intersect(ShownArea(file.layers), canvas);
  const std::vector<RgbaImage> bands =
      area.Empty() ? std::vector<RgbaImage>{} : ComposeBands(file, area);
  static constexpr uint8_t kBlank[4] = {0, 0, 0, 0};
  CompositeDifference difference;
  LayerRect& where = difference.where;
  for (int32_t y = 0; y < file.height; ++y) {
    const bool row_inside = !area.Empty() && y >= area.top && y < area.bottom;
    const RgbaImage* band = row_inside ? &bands[static_cast<size_t>((y - area.top) / kBandRows)]
                                       : nullptr;
    const uint8_t* mine_row =
        band ? band->rgba.data() + static_cast<size_t>((y - area.top) % kBandRows) *
                                       static_cast<size_t>(area.Width()) * 4
             : nullptr;
    const uint8_t* stored = file.composite.data() + static_cast<size_t>(y) * file.width * 4;
    for (int32_t x = 0; x < file.width; ++x) {
      const bool inside = band && x >= area.left && x < area.right;
      const uint8_t* mine =
          inside ? mine_row + static_cast<size_t>(x - area.left) * 4 : kBlank;
      if (!Differ(mine, stored + static_cast<size_t>(x) * 4)) continue;
      ++difference.pixels;
      where = Unite(where, {y, x, y + 1, x + 1});
    }
  }
  const LayerRect compared = Unite(area, where);
  if (difference.pixels * 1000 <= compared.Width() * compared.Height() * kAllowedPerMille) {
    return std::nullopt;
  }
  std::vector<FeatureLayer> featured;
  CollectFeatureLayers(file.layers, where, featured);
  const bool any_reaches = std::any_of(featured.begin(), featured.end(),
                                       [](const FeatureLayer& f) { return f.reaches; });
  for (const FeatureLayer& f : featured) {
    if (f.reaches || !any_reaches) difference.layers.push_back(f.layer->path);
  }
  return difference;
}
