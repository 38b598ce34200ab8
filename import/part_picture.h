#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "import/import_plan.h"
#include "layered/layer_compositor.h"
#include "layered/layered_file.h"

// The groups that hold each layer of a painting, outermost first.
using LayerAncestors = std::map<const Layer*, std::vector<const Layer*>>;
LayerAncestors CollectAncestors(const LayeredFile& file);

// Long side of a drawn preview picture.
inline constexpr int kPreviewLongSide = 128;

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
