#include "packaging/icon/ico_writer.h"

#include <cstdint>
#include <stdexcept>

namespace {

void AppendLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string EncodeIco(const std::vector<IcoImage>& images) {
  constexpr uint32_t kDirectorySize = 6;
  constexpr uint32_t kEntrySize = 16;
  std::string ico;
  AppendLittleEndian(ico, 0, 2);  // reserved
  AppendLittleEndian(ico, 1, 2);  // type: icon (2 would be a cursor)
  AppendLittleEndian(ico, static_cast<uint32_t>(images.size()), 2);

  auto offset = static_cast<uint32_t>(kDirectorySize + kEntrySize * images.size());
  for (const IcoImage& image : images) {
    if (image.size < 1 || image.size > 256) {
      throw std::invalid_argument("an icon picture must be 1 to 256 pixels wide, not " +
                                  std::to_string(image.size));
    }
    // A side of 256 does not fit the byte and is written as 0.
    const auto side = static_cast<uint32_t>(image.size % 256);
    AppendLittleEndian(ico, side, 1);  // width
    AppendLittleEndian(ico, side, 1);  // height
    AppendLittleEndian(ico, 0, 1);     // palette colours: none
    AppendLittleEndian(ico, 0, 1);     // reserved
    AppendLittleEndian(ico, 1, 2);     // colour planes
    AppendLittleEndian(ico, 32, 2);    // bits per pixel
    AppendLittleEndian(ico, static_cast<uint32_t>(image.png.size()), 4);
    AppendLittleEndian(ico, offset, 4);
    offset += static_cast<uint32_t>(image.png.size());
  }
  for (const IcoImage& image : images) ico += image.png;
  return ico;
}
