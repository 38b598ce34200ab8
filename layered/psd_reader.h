#pragma once

#include <string>
#include <string_view>

#include "layered/layered_file.h"
#include "layered/layered_limits.h"

// Whether a read decodes the picture the file stores as its own composite; drawing from the
// layers alone needs no more than them.
enum class StoredComposite { kRead, kLeftOut };

// Reads a layered painting (PSD, or its large variant PSB): 8- or 16-bit RGB or grayscale. Throws
// FileError with the path and one line of reason for a file it cannot read: another colour mode
// or depth ("colour mode CMYK is not supported..."), a broken or truncated field (named), or a
// size beyond limits.
LayeredFile ReadLayeredFile(const std::string& path, const LayeredLimits& limits = {},
                            StoredComposite composite = StoredComposite::kRead);

// The same over bytes already in memory; path only names the file in errors.
LayeredFile ParseLayeredFile(std::string_view bytes, const std::string& path,
                             const LayeredLimits& limits = {},
                             StoredComposite composite = StoredComposite::kRead);
