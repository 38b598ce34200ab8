#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "import/import_plan.h"
#include "layered/layer_compositor.h"
#include "layered/layered_file.h"

// The groups that hold each layer of a painting, outermost first.
using LayerAncestors = std::map<const Layer*, std::vector<const Layer*>>;
LayerAncestors CollectAncestors(const LayeredFile& file);

// Long side of a drawn preview picture.
inline constexpr int kPreviewLongSide = 128;

// The size of a picture's thumbnail: the picture's own when its long side is no longer than
// kPreviewLongSide, else scaled down to that long side, each side at least one pixel.
inline std::pair<int32_t, int32_t> ThumbnailSizeOf(int32_t width, int32_t height) {
  const int32_t long_side = std::max(width, height);
  if (long_side <= kPreviewLongSide) return {width, height};
  return {std::max<int32_t>(1, static_cast<int32_t>(int64_t{width} * kPreviewLongSide / long_side)),
          std::max<int32_t>(1, static_cast<int32_t>(int64_t{height} * kPreviewLongSide / long_side))};
}

// One part (not a drawn preview) at the canvas size as a PNG file, drawn in bands of rows that
// threads may draw at once, so that the cores share even one large part and no whole canvas is
// ever held. Its thumbnail is the picture scaled down so that its long side is kPreviewLongSide,
// each pixel the alpha-weighted mean of those it covers.
class PartPicture {
 public:
  PartPicture(const LayeredFile& file, const PlannedPart& part, const LayerAncestors& ancestors);
  ~PartPicture();
  PartPicture(const PartPicture&) = delete;
  PartPicture& operator=(const PartPicture&) = delete;

  size_t BandCount() const;
  // Draws one band; different bands may be drawn at once, each once.
  void DrawBand(size_t band);
  // Once every band is drawn: the file's bytes, then the thumbnail.
  std::string TakePng();
  RgbaImage TakeThumbnail();

 private:
  struct Drawing;
  std::unique_ptr<Drawing> drawing_;
};

// The bands of every part of a painting: they depend on its canvas alone.
size_t PartBandCount(const LayeredFile& file);

// A part drawn band after band on this thread.
std::string DrawPartPng(const LayeredFile& file, const PlannedPart& part,
                        const LayerAncestors& ancestors, RgbaImage& thumbnail);
