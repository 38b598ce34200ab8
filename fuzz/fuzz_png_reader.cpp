// The PNG reader and pixel decoder on arbitrary bytes, at both checks: no crash, no read past the
// input and no endless loop; the header decides as ParsePngHeader does, a picture it calls whole
// has its image data inside the file, and a picture whose image data it calls whole has rows to
// give. A picture decodes only when its image data is whole, to pixels of the header's size.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/file_error.h"
#include "catalog/png_pixels.h"
#include "catalog/png_reader.h"
#include "fuzz/fuzz_check.h"

namespace {

std::optional<PngLayout> Check(std::span<const unsigned char> bytes, PictureCheck check,
                               std::string& reason) {
  try {
    return CheckPngBytes(bytes, "x.png", check);
  } catch (const FileError& error) {
    reason = error.reason();
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  std::string header_reason;
  std::optional<PngSize> header;
  try {
    header = ParsePngHeader(data, size, "x.png");
  } catch (const FileError& error) {
    header_reason = error.reason();
  }
  std::string chunks_reason;
  const auto chunks = Check(bytes, PictureCheck::kChunks, chunks_reason);
  FUZZ_CHECK(chunks.has_value() == header.has_value() && chunks_reason == header_reason,
             "size " + std::to_string(size));
  if (!chunks) return 0;
  if (chunks->damage.empty()) {
    FUZZ_CHECK(!chunks->image_data.empty(), "a whole picture without image data");
    for (const auto& [offset, length] : chunks->image_data) {
      FUZZ_CHECK(offset <= size && length <= size - offset, "image data outside the file");
    }
  }
  std::string data_reason;
  const auto image_data = Check(bytes, PictureCheck::kImageData, data_reason);
  FUZZ_CHECK(image_data.has_value(), "the image data check threw: " + data_reason);
  // The image data check only adds to what the chunks say.
  if (!chunks->damage.empty()) {
    FUZZ_CHECK(image_data->damage == chunks->damage, image_data->damage.English());
  } else if (image_data->damage.empty()) {
    FUZZ_CHECK(ImageDataBytes(*image_data) > 0, "whole image data of no rows");
  }
  try {
    const RgbaImage image = DecodePngPixels(bytes, "x.png");
    FUZZ_CHECK(image_data->damage.empty(), "decoded despite " + image_data->damage.English());
    FUZZ_CHECK(image.width == image_data->size.width && image.height == image_data->size.height &&
                   image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4,
               "decoded to another size");
  } catch (const FileError& error) {
    FUZZ_CHECK(error.path() == "x.png" && !error.reason().empty(), error.what());
  }
  return 0;
}
