#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layered/layered_file.h"
#include "picture/rgba_image.h"

// The whole visible tree as the painting shows it, over a transparent canvas.
RgbaImage ComposeVisibleLayers(const LayeredFile& file);

// The part of ComposeVisibleLayers within area (inside the canvas), area.Width() x
// area.Height(): each pixel comes out as it does in the whole, so bands may be drawn apart, from
// several threads at once.
RgbaImage ComposeVisibleArea(const LayeredFile& file, const LayerRect& area);

// Only the chosen layers and groups (pointers into file.layers), each drawn as it sits in the
// tree: through the blend modes, opacities and masks of the groups above it, clipped to its
// clipping base. A chosen layer or group is drawn even when it is hidden; inside a chosen group
// the hidden layers stay hidden. A clipped layer whose base is not chosen is still cut to the
// base's shape.
RgbaImage ComposeChosenLayers(const LayeredFile& file, const std::vector<const Layer*>& chosen);

struct ChosenMarks;

// What ComposeChosenLayers draws, made ready once for a painting and its chosen layers, then
// drawn a band of rows at a time: Rows(top, bottom) gives the rows top to bottom - 1, each as the
// whole canvas has it, and may be called from several threads at once. file and the layers must
// outlive it.
class ChosenLayerRows {
 public:
  ChosenLayerRows(const LayeredFile& file, const std::vector<const Layer*>& chosen);
  ~ChosenLayerRows();
  ChosenLayerRows(const ChosenLayerRows&) = delete;
  ChosenLayerRows& operator=(const ChosenLayerRows&) = delete;

  RgbaImage Rows(int32_t top, int32_t bottom) const;
  // Only the pixels within area, a rectangle of the canvas, each as the whole canvas has it: a
  // part that covers a small piece of a wide canvas is drawn over that piece alone.
  RgbaImage Area(const LayerRect& area) const;

 private:
  const LayeredFile& file_;
  std::unique_ptr<const ChosenMarks> marks_;  // none: nothing is chosen
};

// The rows top to bottom - 1 of what ComposeChosenLayers draws, each as the whole canvas has it,
// so that a large canvas can be drawn a band at a time.
RgbaImage ComposeChosenLayerRows(const LayeredFile& file, const std::vector<const Layer*>& chosen,
                                 int32_t top, int32_t bottom);
