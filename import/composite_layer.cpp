#include "import/composite_layer.h"

#include <algorithm>

#include "layered/psd_reader.h"

bool AnyLayerHasPixels(const std::vector<Layer>& layers) {
  return std::any_of(layers.begin(), layers.end(), [](const Layer& layer) {
    return layer.HasPixels() || AnyLayerHasPixels(layer.children);
  });
}

void AddCompositeWhenNoLayerHasPixels(LayeredFile& file, const std::string& path) {
  if (AnyLayerHasPixels(file.layers)) return;
  if (!file.has_composite || file.composite.empty()) {
    // Decoded whole: it becomes the base part's pixels, and no layer has pixels to decode.
    LayeredFile again = ReadLayeredFile(path, {}, {.composite = true});
    if (!again.has_composite) return;
    file.composite = std::move(again.composite);
  }
  Layer layer;
  layer.name = layer.path = "base";
  layer.bounds = {0, 0, file.height, file.width};
  layer.rgba = std::move(file.composite);  // moved, not copied: it may be large
  layer.from_composite = true;
  file.composite.clear();
  file.stored_composite.clear();
  file.has_composite = false;
  file.layers.push_back(std::move(layer));
}
