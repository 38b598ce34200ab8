// The whole import of arbitrary bytes, in memory: the read (pixels decoded, or left packed as an
// import reads them), the plan, every part drawn in bands as the parts folder gets it, its bands
// in any order, and the warnings' texts. No crash, no read past the input; every part is a PNG
// of the canvas's size whose rows inflate to exactly the canvas's bytes, file names are unique,
// and a drawn preview lays only parts that are not previews.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_painting.h"
#include "import/import_plan.h"
#include "import/import_warning_texts.h"
#include "import/part_picture.h"
#include "import/stored_composite_check.h"

namespace {

uint32_t Get32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

// The PNG's size is the canvas's and its one IDAT chunk inflates, checksum and all, to a filter
// byte and width x 4 bytes for every row.
void CheckPng(const std::string& png, int32_t width, int32_t height, const std::string& name) {
  FUZZ_CHECK(png.size() > 33 && png.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0, name);
  FUZZ_CHECK(png.compare(12, 4, "IHDR") == 0, name);
  FUZZ_CHECK(Get32(png, 16) == static_cast<uint32_t>(width), name);
  FUZZ_CHECK(Get32(png, 20) == static_cast<uint32_t>(height), name);
  const size_t idat = 33;
  FUZZ_CHECK(png.compare(idat + 4, 4, "IDAT") == 0, name);
  const uint32_t length = Get32(png, idat);
  FUZZ_CHECK(idat + 12 + length <= png.size(), name);
  const size_t expected = static_cast<size_t>(height) * (static_cast<size_t>(width) * 4 + 1);
  std::vector<Bytef> rows(expected + 1);
  uLongf produced = rows.size();
  const int status = uncompress(rows.data(), &produced,
                                reinterpret_cast<const Bytef*>(png.data() + idat + 8), length);
  FUZZ_CHECK(status == Z_OK && produced == expected, name + ": the rows do not inflate");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the pixels are read; the rest is the painting.
  const bool left_packed = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::optional<LayeredFile> read =
      ReadFuzzedPainting(bytes, FuzzLimits(int64_t{1} << 14),
                         {.composite = true,
                          .leave_pixels_stored = left_packed,
                          .composite_optional = true});
  if (!read) return 0;
  const LayeredFile& file = *read;
  const ImportPlan plan = PlanImport(file);
  // The stored composite, decoded or left packed, compared with the layers as drawn.
  if (const auto differs = CompareWithStoredComposite(file)) {
    const LayerRect& where = differs->where;
    FUZZ_CHECK(differs->pixels > 0 && differs->pixels <= where.Width() * where.Height() &&
                   where.top >= 0 && where.left >= 0 && where.bottom <= file.height &&
                   where.right <= file.width,
               "the difference from the stored composite");
  }
  const LayerAncestors ancestors = CollectAncestors(file);
  std::set<std::string> names;
  for (const PlannedPart& part : plan.parts) {
    FUZZ_CHECK(!part.file_name.empty() && names.insert(part.file_name).second, part.file_name);
    if (part.kind == PlannedPart::Kind::kDrawnPreview) {
      for (const size_t shown : part.state_parts) {
        FUZZ_CHECK(
            shown < plan.parts.size() && plan.parts[shown].kind != PlannedPart::Kind::kDrawnPreview,
            part.file_name);
      }
      continue;
    }
    PartPicture picture(file, part, ancestors);
    // Bands are drawn by whichever thread is free: here from the bottom up.
    for (size_t band = picture.BandCount(); band-- > 0;) picture.DrawBand(band);
    CheckPng(picture.TakePng(), file.width, file.height, part.file_name);
    const RgbaImage thumbnail = picture.TakeThumbnail();
    FUZZ_CHECK(
        thumbnail.width <= std::max(file.width, int32_t{kPreviewLongSide}) &&
            thumbnail.height <= std::max(file.height, int32_t{kPreviewLongSide}) &&
            thumbnail.rgba.size() == static_cast<size_t>(thumbnail.width) * thumbnail.height * 4,
        part.file_name);
  }
  for (const std::string& warning : ImportWarningTexts(file, plan, Language::kEnglish)) {
    FUZZ_CHECK(!warning.empty(), "an empty warning");
  }
  return 0;
}
