#include "import/stored_composite_check.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "import/picture_difference.h"
#include "layered/layer_compositor.h"
#include "layered/layer_rows.h"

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

// The shown layers with features, top of the stack first.
void CollectFeatureLayers(const std::vector<Layer>& layers, const LayerRect& where,
                          std::vector<FeatureLayer>& out) {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    if (!it->visible) continue;
    if (it->features != 0) out.push_back({&*it, !Intersect(NodeArea(*it), where).Empty()});
    CollectFeatureLayers(it->children, where, out);
  }
}

// v * a / 255 rounded, for every sample v and alpha a: a pixel over white without a division.
struct Scaled {
  std::array<std::array<uint8_t, 256>, 256> of{};
  Scaled() {
    for (int a = 0; a < 256; ++a) {
      for (int v = 0; v < 256; ++v) of[a][v] = static_cast<uint8_t>((v * a + 127) / 255);
    }
  }
};

const Scaled& ScaledTable() {
  static const Scaled table;
  return table;
}

// Straight RGBA pixels over white, as RGB.
void OverWhite(const uint8_t* rgba, size_t count, uint8_t* rgb) {
  const Scaled& scaled = ScaledTable();
  for (size_t i = 0; i < count; ++i, rgba += 4, rgb += 3) {
    const auto& times_alpha = scaled.of[rgba[3]];
    const auto white = static_cast<uint8_t>(255 - rgba[3]);
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(times_alpha[rgba[c]] + white);
  }
}

// Where one band of rows differs.
struct BandDifference {
  int64_t pixels = 0;
  LayerRect where;
};

class Comparison {
 public:
  Comparison(const LayeredFile& file, const LayerRect& area) : file_(file), area_(area) {
    stored_.bounds = {0, 0, file.height, file.width};
    stored_.stored = file.stored_composite;
  }

  // The rows top to bottom - 1, the layers drawn where they lie, the rest of the canvas blank.
  BandDifference Band(int32_t top, int32_t bottom) const {
    const auto width = static_cast<size_t>(file_.width);
    const auto rows = static_cast<size_t>(bottom - top);
    std::vector<uint8_t> mine(width * rows * 3, 255);
    const LayerRect drawn = Intersect(area_, {top, 0, bottom, file_.width});
    if (!drawn.Empty()) {
      const RgbaImage image = ComposeVisibleArea(file_, drawn);
      const auto drawn_width = static_cast<size_t>(drawn.Width());
      for (int32_t y = drawn.top; y < drawn.bottom; ++y) {
        OverWhite(image.rgba.data() + static_cast<size_t>(y - drawn.top) * drawn_width * 4,
                  drawn_width,
                  mine.data() + (static_cast<size_t>(y - top) * width +
                                 static_cast<size_t>(drawn.left)) * 3);
      }
    }
    std::vector<uint8_t> stored(width * rows * 3);
    StoredRows(top, bottom, stored.data());
    BandDifference difference;
    for (size_t row = 0; row < rows; ++row) {
      const uint8_t* a = mine.data() + row * width * 3;
      const uint8_t* b = stored.data() + row * width * 3;
      for (size_t x = 0; x < width; ++x, a += 3, b += 3) {
        if (std::abs(a[0] - b[0]) <= kPictureTolerance &&
            std::abs(a[1] - b[1]) <= kPictureTolerance &&
            std::abs(a[2] - b[2]) <= kPictureTolerance) {
          continue;
        }
        ++difference.pixels;
        const auto y = static_cast<int32_t>(top + static_cast<int64_t>(row));
        const auto column = static_cast<int32_t>(x);
        difference.where = Unite(difference.where, {y, column, y + 1, column + 1});
      }
    }
    return difference;
  }

 private:
  // The stored composite's rows over white, as RGB.
  void StoredRows(int32_t top, int32_t bottom, uint8_t* rgb) const {
    const auto width = static_cast<size_t>(file_.width);
    const auto count = width * static_cast<size_t>(bottom - top);
    if (!file_.composite.empty()) {
      OverWhite(file_.composite.data() + static_cast<size_t>(top) * width * 4, count, rgb);
      return;
    }
    // Left stored, its colours are already over white.
    std::vector<uint8_t> rgba(count * 4);
    DecodeLayerRows(stored_, top, bottom, rgba.data());
    for (size_t i = 0; i < count; ++i) {
      for (size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
    }
  }

  const LayeredFile& file_;
  LayerRect area_;
  Layer stored_;  // the stored composite as a layer of the canvas, when left stored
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
