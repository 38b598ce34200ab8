// ParseLayeredFile on arbitrary bytes: no crash, no read past the input, no allocation beyond the
// limits, one line of reason for every refusal, and a file it accepts is self-consistent and
// composes to a canvas-sized picture.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_painting.h"
#include "layered/layer_compositor.h"

namespace {

void CheckLayers(const std::vector<Layer>& layers) {
  for (const Layer& layer : layers) {
    const auto pixels = static_cast<size_t>(std::max<int64_t>(0, layer.bounds.Width()) *
                                            std::max<int64_t>(0, layer.bounds.Height()));
    FUZZ_CHECK(layer.rgba.empty() || layer.rgba.size() == pixels * 4, layer.path);
    if (layer.mask) {
      FUZZ_CHECK(layer.mask->pixels.size() ==
                     static_cast<size_t>(layer.mask->bounds.Width() * layer.mask->bounds.Height()),
                 layer.path);
    }
    FUZZ_CHECK(!layer.is_group || layer.rgba.empty(), layer.path);
    CheckLayers(layer.children);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const LayeredLimits limits = FuzzLimits(int64_t{1} << 16);
  const std::optional<LayeredFile> read =
      ReadFuzzedPainting(std::string_view(reinterpret_cast<const char*>(data), size), limits);
  if (!read) return 0;
  const LayeredFile& file = *read;
  FUZZ_CHECK(int64_t{file.width} * file.height <= limits.max_canvas_pixels, "canvas");
  FUZZ_CHECK(file.composite.empty() ||
                 file.composite.size() == static_cast<size_t>(file.width) * file.height * 4,
             "composite");
  CheckLayers(file.layers);
  const RgbaImage picture = ComposeVisibleLayers(file);
  FUZZ_CHECK(picture.rgba.size() == static_cast<size_t>(file.width) * file.height * 4, "picture");
  return 0;
}
