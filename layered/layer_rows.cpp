#include "layered/layer_rows.h"

#include <algorithm>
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
  std::vector<uint8_t> samples(static_cast<size_t>(width));
  unsigned slots = 0;
  for (const StoredChannel& channel : layer.stored) slots |= 1u << channel.slot;
  // A row whose every slot a channel gives keeps none of the defaults.
  const bool all_slots = slots == 15;
  for (int32_t y = top; y < bottom; ++y) {
    uint8_t* row = out + static_cast<size_t>(y - top) * row_bytes;
    for (size_t i = 0; i < row_bytes && !all_slots; i += 4) {
      row[i] = row[i + 1] = row[i + 2] = 0;
      row[i + 3] = 255;
    }
    const auto r = static_cast<size_t>(int64_t{y} - layer.bounds.top);
    for (const StoredChannel& channel : layer.stored) {
      const uint8_t* from = samples.data();
      if (channel.packed) {
        // The read checked that every row unpacks to the width.
        const uint64_t start = channel.row_starts[r];
        UnpackBitsRow(channel.data.substr(start, channel.row_starts[r + 1] - start), samples.data(),
                      samples.size());
      } else {
        from = reinterpret_cast<const uint8_t*>(channel.data.data()) + r * samples.size();
      }
      uint8_t* to = row + channel.slot;
      for (size_t x = 0; x < samples.size(); ++x) to[x * 4] = from[x];
    }
  }
}
