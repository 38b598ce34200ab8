// ParseLayeredFile on arbitrary bytes: no crash, no read past the input, no allocation beyond the
// limits, one line of reason for every refusal, and a file it accepts is self-consistent and
// composes to a canvas-sized picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_error.h"
#include "fuzz/fuzz_check.h"
#include "layered/layer_compositor.h"
#include "layered/psd_reader.h"

namespace {

void CheckLayers(const std::vector<Layer>& layers) {
  for (const Layer& layer : layers) {
    const auto pixels = static_cast<size_t>(std::max<int64_t>(0, layer.bounds.Width()) *
                                            std::max<int64_t>(0, layer.bounds.Height()));
    FUZZ_CHECK(layer.rgba.empty() || layer.rgba.size() == pixels * 4, layer.path);
    FUZZ_CHECK(layer.rgba16.empty() || layer.rgba16.size() == layer.rgba.size(), layer.path);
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
  // Small limits keep every input fast; the checks are the same at any size.
  LayeredLimits limits;
  limits.max_canvas_pixels = 1 << 16;
  limits.max_layer_pixels = 1 << 18;
  limits.max_decoded_bytes = 16 << 20;
  limits.max_layers = 200;
  limits.max_group_depth = 20;
  LayeredFile file;
  try {
    file = ParseLayeredFile(std::string_view(reinterpret_cast<const char*>(data), size), "x.psd",
                            limits);
  } catch (const FileError& error) {
    FUZZ_CHECK(!error.reason().empty() && error.reason().find('\n') == std::string::npos,
               error.reason());
    return 0;
  }
  FUZZ_CHECK(int64_t{file.width} * file.height <= limits.max_canvas_pixels, "canvas");
  FUZZ_CHECK(file.composite.empty() ||
                 file.composite.size() == static_cast<size_t>(file.width) * file.height * 4,
             "composite");
  CheckLayers(file.layers);
  const RgbaImage picture = ComposeVisibleLayers(file);
  FUZZ_CHECK(picture.rgba.size() == static_cast<size_t>(file.width) * file.height * 4, "picture");
  return 0;
}
