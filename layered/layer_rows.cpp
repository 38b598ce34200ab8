#include "layered/layer_rows.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "layered/channel_decode.h"

void DecodeLayerRows(const Layer& layer, int32_t top, int32_t bottom, uint8_t* out) {
  const int64_t width = layer.bounds.Width();
  const auto row_bytes = static_cast<size_t>(width) * 4;
  if (layer.stored.empty()) {
    const uint8_t* from = layer.rgba.data() + (int64_t{top} - layer.bounds.top) * width * 4;
    std::copy(from, from + static_cast<size_t>(bottom - top) * row_bytes, out);
    return;
  }
  // Each row: every slot's samples side by side (unpacked, or straight from the file), then
  // laid together into pixels in one pass. A slot no channel gives keeps its default: no colour,
  // opaque.
  const auto count = static_cast<size_t>(width);
  std::vector<uint8_t> unpacked(count * 4);
  // The defaults, a row of zeros then one of 255, only where a slot lacks its channel.
  unsigned slots = 0;
  for (const StoredChannel& channel : layer.stored) slots |= 1U << channel.slot;
  std::vector<uint8_t> defaults;
  if (slots != 15) {
    defaults.assign(count * 2, 0);
    std::fill(defaults.begin() + static_cast<std::ptrdiff_t>(count), defaults.end(), 255);
  }
  const uint8_t* zeros = defaults.data();
  const uint8_t* opaque = defaults.data() + (defaults.empty() ? 0 : count);
  for (int32_t y = top; y < bottom; ++y) {
    const uint8_t* planes[4] = {zeros, zeros, zeros, opaque};
    const auto r = static_cast<size_t>(int64_t{y} - layer.bounds.top);
    for (const StoredChannel& channel : layer.stored) {
      const auto slot = static_cast<size_t>(channel.slot);
      if (channel.packed) {
        // The read checked that every row unpacks to the width.
        const uint64_t start = channel.row_starts[r];
        UnpackBitsRow(channel.data.substr(start, channel.row_starts[r + 1] - start),
                      unpacked.data() + slot * count, count);
        planes[slot] = unpacked.data() + slot * count;
      } else {
        planes[slot] = reinterpret_cast<const uint8_t*>(channel.data.data()) + r * count;
      }
    }
    uint8_t* row = out + static_cast<size_t>(y - top) * row_bytes;
    const uint8_t* red = planes[0];
    const uint8_t* green = planes[1];
    const uint8_t* blue = planes[2];
    const uint8_t* alpha = planes[3];
    for (size_t x = 0; x < count; ++x) {
      row[x * 4] = red[x];
      row[x * 4 + 1] = green[x];
      row[x * 4 + 2] = blue[x];
      row[x * 4 + 3] = alpha[x];
    }
  }
}
