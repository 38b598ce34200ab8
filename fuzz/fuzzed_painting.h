#pragma once

// The painting read from a fuzzer's bytes, for the targets that start from one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_error.h"
#include "fuzz/fuzz_check.h"
#include "layered/psd_reader.h"

// Limits small enough to keep every input fast; the checks are the same at any size.
inline LayeredLimits FuzzLimits(int64_t canvas_pixels) {
  LayeredLimits limits;
  limits.max_canvas_pixels = canvas_pixels;
  limits.max_layer_pixels = canvas_pixels * 4;
  limits.max_decoded_bytes = canvas_pixels * 256;
  limits.max_layers = 200;
  limits.max_group_depth = 20;
  return limits;
}

// The painting, or nothing when the reader refuses it: then with one line of reason.
inline std::optional<LayeredFile> ReadFuzzedPainting(std::string_view bytes,
                                                     const LayeredLimits& limits,
                                                     const LayeredReadOptions& options = {}) {
  try {
    return ParseLayeredFile(bytes, "x.psd", limits, options);
  } catch (const FileError& error) {
    FUZZ_CHECK(!error.reason().empty() && error.reason().find('\n') == std::string::npos,
               error.reason());
    return std::nullopt;
  }
}
