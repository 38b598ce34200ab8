#pragma once

#include <string>
#include <string_view>

#include "layered/layered_file.h"
#include "layered/layered_limits.h"

// What a read decodes besides the layer tree. Drawing from the layers alone needs no stored
// composite; a reader that draws a band of rows at a time can leave the pixels of 8-bit RGB
// layers stored (raw or RLE-packed channels), unpacked by DecodeLayerRows when drawn, so that the
// file's bytes are held but no layer is held unpacked.
struct LayeredReadOptions {
  bool composite = true;
  bool leave_pixels_stored = false;
  // A stored composite that cannot be read (cut off, broken, beyond the limits) is left out, as
  // if the file stored none, instead of refusing a painting whose layers are whole.
  bool composite_optional = false;
};

// Reads a layered painting (PSD, or its large variant PSB): 8- or 16-bit RGB or grayscale. Throws
// FileError with the path and one line of reason for a file it cannot read: another colour mode
// or depth ("colour mode CMYK is not supported..."), a broken or truncated field (named), or a
// size beyond limits.
LayeredFile ReadLayeredFile(const std::string& path, const LayeredLimits& limits = {},
                            const LayeredReadOptions& options = {});

// The same over bytes already in memory; path only names the file in errors. Layers that leave
// their pixels stored point into bytes, which must then outlive the file.
LayeredFile ParseLayeredFile(std::string_view bytes, const std::string& path,
                             const LayeredLimits& limits = {},
                             const LayeredReadOptions& options = {});
