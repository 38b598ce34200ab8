#include "import/stored_composite_check.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

#include "import/picture_difference.h"
#include "import/row_over_white.h"
#include "layered/channel_decode.h"
#include "layered/layer_compositor.h"

namespace {

constexpr int32_t kBandRows = 64;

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

// Whether the layer's mask hides some of what the layer draws within where. The import draws the
// mask, but the painting program may feather or thin its edge otherwise in its own picture.
bool MaskHidesWithin(const Layer& layer, const LayerRect& where) {
  if (!layer.mask) return false;
  const LayerRect reach = Intersect(NodeArea(layer), where);
  if (reach.Empty()) return false;
  const LayerMask& mask = *layer.mask;
  const LayerRect inside = Intersect(mask.bounds, reach);
  // What lies outside the mask's own rectangle takes its default.
  const bool all_inside =
      !inside.Empty() && inside.Width() * inside.Height() == reach.Width() * reach.Height();
  if (!all_inside && mask.default_color != 255) return true;
  if (inside.Empty()) return false;
  const auto width = static_cast<size_t>(mask.bounds.Width());
  for (int32_t y = inside.top; y < inside.bottom; ++y) {
    const uint8_t* row = mask.pixels.data() + static_cast<size_t>(y - mask.bounds.top) * width;
    for (int32_t x = inside.left; x < inside.right; ++x) {
      if (row[x - mask.bounds.left] != 255) return true;
    }
  }
  return false;
}

// The shown layers with features, and those whose mask hides some of where, top of the stack
// first. A mask is named only where it reaches: drawn as stored, it is no feature of its own.
void CollectFeatureLayers(const std::vector<Layer>& layers, const LayerRect& where,
                          std::vector<FeatureLayer>& out) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (!it->visible) continue;
    if (it->features != 0) {
      const bool reaches = !Intersect(NodeArea(*it), where).Empty();
      out.push_back({&*it, reaches});
    } else if (MaskHidesWithin(*it, where)) {
      out.push_back({&*it, true});
    }
    CollectFeatureLayers(it->children, where, out);
  }
}

// Where one band of rows differs.
struct BandDifference {
  int64_t pixels = 0;
  LayerRect where;
};

class Comparison {
 public:
  Comparison(const LayeredFile& file, const LayerRect& area) : file_(file), area_(area) {}

  // The rows top to bottom - 1, the layers drawn where they lie, the rest of the canvas blank.
  BandDifference Band(int32_t top, int32_t bottom) const {
    const LayerRect drawn = Intersect(area_, {top, 0, bottom, file_.width});
    RgbaImage image;
    if (!drawn.Empty()) image = ComposeVisibleArea(file_, drawn);
    const auto width = static_cast<size_t>(file_.width);
    std::vector<uint8_t> planes(width * 3);
    BandDifference difference;
    for (int32_t y = top; y < bottom; ++y) {
      StoredRow(y, planes.data());
      const bool row_drawn = y >= drawn.top && y < drawn.bottom;
      const uint8_t* rgba = row_drawn
                                ? image.rgba.data() + static_cast<size_t>(y - drawn.top) *
                                                          static_cast<size_t>(drawn.Width()) * 4
                                : nullptr;
      const RowDifference row =
          CompareRowOverWhite(planes.data(), planes.data() + width, planes.data() + width * 2,
                              file_.width, rgba, row_drawn ? drawn.left : file_.width,
                              row_drawn ? drawn.right : file_.width, kPictureTolerance);
      if (row.pixels == 0) continue;
      difference.pixels += row.pixels;
      difference.where = Unite(difference.where, {y, row.first, y + 1, row.last + 1});
    }
    return difference;
  }

 private:
  // Row y of the stored composite over white, as planes of red, green and blue.
  void StoredRow(int32_t y, uint8_t* planes) const {
    const auto width = static_cast<size_t>(file_.width);
    if (!file_.composite.empty()) {
      PlanesOverWhite(file_.composite.data() + static_cast<size_t>(y) * width * 4, file_.width,
                      planes, planes + width, planes + width * 2);
      return;
    }
    // Left stored, its colours are already over white; a colour it lacks is none.
    std::fill(planes, planes + width * 3, uint8_t{0});
    for (const StoredChannel& channel : file_.stored_composite) {
      if (channel.slot < 0 || channel.slot > 2) continue;
      uint8_t* plane = planes + static_cast<size_t>(channel.slot) * width;
      const auto r = static_cast<size_t>(y);
      if (channel.packed) {
        // The read checked that every row unpacks to the width.
        const uint64_t start = channel.row_starts[r];
        UnpackBitsRow(channel.data.substr(start, channel.row_starts[r + 1] - start), plane, width);
      } else {
        std::memcpy(plane, channel.data.data() + r * width, width);
      }
    }
  }

  const LayeredFile& file_;
  LayerRect area_;
};

// Every band of the canvas compared, the bands shared by the cores.
BandDifference CompareBands(const Comparison& comparison, int32_t height) {
  const auto bands = static_cast<size_t>((int64_t{height} + kBandRows - 1) / kBandRows);
  std::vector<BandDifference> out(bands);
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t band = next++; band < bands; band = next++) {
      const auto top = static_cast<int32_t>(static_cast<int64_t>(band) * kBandRows);
      out[band] = comparison.Band(top, std::min(height, top + kBandRows));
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
  BandDifference total;
  for (const BandDifference& band : out) {
    total.pixels += band.pixels;
    total.where = Unite(total.where, band.where);
  }
  return total;
}

}  // namespace

std::optional<CompositeDifference> CompareWithStoredComposite(const LayeredFile& file) {
  const auto canvas_pixels = static_cast<size_t>(file.width) * static_cast<size_t>(file.height);
  const bool decoded = file.composite.size() == canvas_pixels * 4;
  if (!file.has_composite || (!decoded && file.stored_composite.size() != 3)) return std::nullopt;
  const LayerRect canvas{0, 0, file.height, file.width};
  const LayerRect area = Intersect(ShownArea(file.layers), canvas);
  const BandDifference found = CompareBands(Comparison(file, area), file.height);
  const LayerRect compared = Unite(area, found.where);
  if (!Noticeable(found.pixels, compared)) return std::nullopt;
  CompositeDifference difference;
  difference.pixels = found.pixels;
  difference.where = found.where;
  std::vector<FeatureLayer> featured;
  CollectFeatureLayers(file.layers, found.where, featured);
  const bool any_reaches = std::any_of(featured.begin(), featured.end(),
                                       [](const FeatureLayer& f) { return f.reaches; });
  for (const FeatureLayer& f : featured) {
    if (f.reaches || !any_reaches) difference.layers.push_back(f.layer->path);
  }
  return difference;
}
