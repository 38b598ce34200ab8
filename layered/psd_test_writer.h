#pragma once

// Writes small layered paintings for the reader's tests and the fuzzer's seeds: every field the
// reader reads, in the order the format stores it, with the compression each channel asks for.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "layered/channel_decode.h"
#include "layered/layered_file.h"

struct TestChannel {
  int16_t id = 0;                // 0.. colours, -1 transparency, -2 mask
  std::vector<uint8_t> samples;  // big-endian samples of the channel's rectangle
  ChannelCompression compression = ChannelCompression::kRaw;
};

struct TestLayer {
  std::string name = "Layer";
  std::u16string unicode_name;  // written as a "luni" block when not empty
  LayerRect bounds;
  std::string blend_key = "norm";
  uint8_t opacity = 255;
  bool clipping = false;
  bool hidden = false;
  std::vector<TestChannel> channels;
  bool has_mask = false;
  LayerRect mask_bounds;
  uint8_t mask_default = 0;
  uint8_t mask_flags = 0;
  // A second mask record: the user mask's when a vector mask also exists (channel -3).
  bool has_real_mask = false;
  LayerRect real_mask_bounds;
  uint8_t real_mask_default = 0;
  uint8_t real_mask_flags = 0;
  int section = 0;  // 0 a layer, 1 an open group, 3 the divider that ends a group's layers
  std::string section_blend_key;  // written into the divider block when not empty
  std::string extra_blocks;       // additional layer info written as it is
};

struct TestPainting {
  int32_t width = 2;
  int32_t height = 2;
  int depth = 8;
  uint16_t mode = 3;  // RGB
  bool large = false;
  uint16_t channels = 3;
  std::vector<TestLayer> layers;  // bottom to top, dividers included
  bool negative_layer_count = false;
  // Planar samples, raw. Empty: zeros, and the version info says they are a placeholder, as a
  // painting saved without its composite says, since zeros are not the painting's picture.
  std::vector<uint8_t> composite;
  bool real_composite = true;  // false: the version info says the composite is a placeholder
  bool composite_packed = false;  // RLE-packed rows, every plane's lengths first; raw when false
};

class PsdBytes {
 public:
  void U8(unsigned v) { out_ += static_cast<char>(v & 0xFF); }
  void U16(unsigned v) {
    U8(v >> 8);
    U8(v);
  }
  void U32(uint64_t v) {
    U16(static_cast<unsigned>(v >> 16));
    U16(static_cast<unsigned>(v & 0xFFFF));
  }
  void U64(uint64_t v) {
    U32(v >> 32);
    U32(v & 0xFFFFFFFFu);
  }
  void Length(bool large, uint64_t v) { large ? U64(v) : U32(v); }
  void Text(const std::string& s) { out_ += s; }
  void Rect(const LayerRect& r) {
    U32(static_cast<uint32_t>(r.top));
    U32(static_cast<uint32_t>(r.left));
    U32(static_cast<uint32_t>(r.bottom));
    U32(static_cast<uint32_t>(r.right));
  }
  std::string& str() { return out_; }

 private:
  std::string out_;
};

inline std::string PackBits(const uint8_t* row, size_t n) {
  std::string out;
  for (size_t i = 0; i < n;) {
    size_t run = 1;
    while (i + run < n && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      out += static_cast<char>(1 - static_cast<int>(run));
      out += static_cast<char>(row[i]);
      i += run;
      continue;
    }
    size_t literal = 1;
    while (i + literal < n && literal < 128 &&
           !(i + literal + 1 < n && row[i + literal] == row[i + literal + 1])) {
      ++literal;
    }
    out += static_cast<char>(literal - 1);
    out.append(reinterpret_cast<const char*>(row + i), literal);
    i += literal;
  }
  return out;
}

// The stored bytes of one channel, compression word included.
inline std::string EncodeChannel(const TestChannel& channel, int64_t width, int64_t height,
                                 int depth, bool large) {
  PsdBytes b;
  b.U16(static_cast<unsigned>(channel.compression));
  const size_t row_bytes = static_cast<size_t>(width) * static_cast<size_t>(depth / 8);
  std::vector<uint8_t> samples = channel.samples;
  switch (channel.compression) {
    case ChannelCompression::kRaw:
      b.str().append(samples.begin(), samples.end());
      break;
    case ChannelCompression::kRle: {
      std::vector<std::string> rows;
      for (int64_t y = 0; y < height; ++y)
        rows.push_back(PackBits(&samples[y * row_bytes], row_bytes));
      for (const auto& row : rows)
        large ? b.U32(row.size()) : b.U16(static_cast<unsigned>(row.size()));
      for (const auto& row : rows) b.Text(row);
      break;
    }
    case ChannelCompression::kZip:
    case ChannelCompression::kZipPredicted: {
      if (channel.compression == ChannelCompression::kZipPredicted) {
        for (int64_t y = 0; y < height; ++y) {
          uint8_t* row = &samples[y * row_bytes];
          if (depth == 8) {
            for (int64_t x = width - 1; x > 0; --x)
              row[x] = static_cast<uint8_t>(row[x] - row[x - 1]);
          } else {
            for (int64_t x = width - 1; x > 0; --x) {
              const unsigned v =
                  (row[2 * x] << 8 | row[2 * x + 1]) - (row[2 * x - 2] << 8 | row[2 * x - 1]);
              row[2 * x] = static_cast<uint8_t>(v >> 8);
              row[2 * x + 1] = static_cast<uint8_t>(v);
            }
          }
        }
      }
      uLongf size = compressBound(static_cast<uLong>(samples.size()));
      std::string packed(size, '\0');
      compress(reinterpret_cast<Bytef*>(packed.data()), &size, samples.data(),
               static_cast<uLong>(samples.size()));
      packed.resize(size);
      b.Text(packed);
      break;
    }
  }
  return b.str();
}

inline std::string UnicodeNameBlock(const std::u16string& name) {
  PsdBytes b;
  b.Text("8BIMluni");
  b.U32(4 + 2 * name.size());
  b.U32(name.size());
  for (const char16_t c : name) b.U16(c);
  return b.str();
}

// How a placed document lies on the canvas, for a placed layer block.
struct TestPlacement {
  std::string key = "SoLd";  // "SoLd" or "SoLE": one descriptor; "PlLd": the older block
  // x, y of the corners top left, top right, bottom right, bottom left.
  std::array<double, 8> corners{0, 0, 4, 0, 4, 4, 0, 4};
  std::array<double, 8> non_affine{};  // all 0: the same as corners
  double width = 4;                    // of the placed document
  double height = 4;
  std::string warp_style = "warpNone";
  // Written first in the descriptor, as it is (its key and type included): items to step over.
  std::string leading_items = "";
  uint32_t leading_count = 0;
};

class DescriptorBytes : public PsdBytes {
 public:
  void Id(const std::string& id) {
    U32(id.size() == 4 ? 0 : id.size());
    Text(id);
  }
  void Head(const std::string& class_id, uint32_t items) {
    U32(1);  // the class's name: one NUL
    U16(0);
    Id(class_id);
    U32(items);
  }
  void Double(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    U64(bits);
  }
  void Corners(const std::string& key, const std::array<double, 8>& corners) {
    Id(key);
    Text("VlLs");
    U32(8);
    for (const double v : corners) {
      Text("doub");
      Double(v);
    }
  }
  void Warp(const std::string& style) {
    Head("warp", 1);
    Id("warpStyle");
    Text("enum");
    Id("warpStyle");
    Id(style);
  }
};

inline std::string PlacedLayerBlock(const TestPlacement& p) {
  DescriptorBytes d;
  if (p.key == "PlLd") {
    d.Text("plcL");
    d.U32(3);
    d.U8(2);
    d.Text("id");
    d.U32(1);  // page
    d.U32(1);  // pages
    d.U32(16);
    d.U32(2);  // raster
    for (const double v : p.corners) d.Double(v);
    d.U32(0);
    d.U32(16);
    d.Warp(p.warp_style);
  } else {
    const bool non_affine = p.non_affine != std::array<double, 8>{};
    d.Text("soLD");
    d.U32(4);
    d.U32(16);
    d.Head("null", p.leading_count + 4 + (non_affine ? 1 : 0));
    d.Text(p.leading_items);
    d.Corners("Trnf", p.corners);
    if (non_affine) d.Corners("nonAffineTransform", p.non_affine);
    d.Id("warp");
    d.Text("Objc");
    d.Warp(p.warp_style);
    d.Id("Idnt");
    d.Text("TEXT");
    d.U32(2);
    d.U16('x');
    d.U16(0);
    d.Id("Sz  ");
    d.Text("Objc");
    d.Head("Pnt ", 2);
    d.Id("Wdth");
    d.Text("doub");
    d.Double(p.width);
    d.Id("Hght");
    d.Text("doub");
    d.Double(p.height);
  }
  PsdBytes b;
  b.Text("8BIM" + p.key);
  b.U32(d.str().size());
  b.Text(d.str());
  return b.str();
}

inline std::string WritePainting(const TestPainting& p) {
  PsdBytes b;
  b.Text("8BPS");
  b.U16(p.large ? 2 : 1);
  b.Text(std::string(6, '\0'));
  b.U16(p.channels);
  b.U32(static_cast<uint32_t>(p.height));
  b.U32(static_cast<uint32_t>(p.width));
  b.U16(static_cast<unsigned>(p.depth));
  b.U16(p.mode);
  b.U32(0);  // colour mode data
  if (p.real_composite && !p.composite.empty()) {
    b.U32(0);  // image resources
  } else {
    // The version info resource, its merged flag off: saved without the composite.
    b.U32(18);
    b.Text("8BIM");
    b.U16(1057);
    b.U16(0);  // empty name, padded
    b.U32(5);
    b.U32(1);  // version
    b.U8(0);   // merged flag
    b.U8(0);   // padding
  }

  PsdBytes info;
  if (!p.layers.empty()) {
    const int count = static_cast<int>(p.layers.size());
    info.U16(static_cast<unsigned>(p.negative_layer_count ? -count : count));
    std::string channel_data;
    for (const TestLayer& layer : p.layers) {
      info.Rect(layer.bounds);
      info.U16(static_cast<unsigned>(layer.channels.size()));
      for (const TestChannel& channel : layer.channels) {
        const LayerRect& r = channel.id == -2   ? layer.mask_bounds
                             : channel.id == -3 ? layer.real_mask_bounds
                                                : layer.bounds;
        const std::string data = EncodeChannel(channel, r.Width(), r.Height(), p.depth, p.large);
        info.U16(static_cast<uint16_t>(channel.id));
        info.Length(p.large, data.size());
        channel_data += data;
      }
      info.Text("8BIM" + layer.blend_key);
      info.U8(layer.opacity);
      info.U8(layer.clipping ? 1 : 0);
      info.U8(layer.hidden ? 2 : 0);
      info.U8(0);
      PsdBytes extra;
      if (layer.has_mask && layer.has_real_mask) {
        extra.U32(36);
        extra.Rect(layer.mask_bounds);
        extra.U8(layer.mask_default);
        extra.U8(layer.mask_flags);
        extra.U8(layer.real_mask_flags);
        extra.U8(layer.real_mask_default);
        extra.Rect(layer.real_mask_bounds);
      } else if (layer.has_mask) {
        extra.U32(20);
        extra.Rect(layer.mask_bounds);
        extra.U8(layer.mask_default);
        extra.U8(layer.mask_flags);
        extra.U16(0);
      } else {
        extra.U32(0);
      }
      extra.U32(0);  // blending ranges
      extra.U8(static_cast<unsigned>(layer.name.size()));
      extra.Text(layer.name);
      const size_t name_bytes = 1 + layer.name.size();
      extra.Text(std::string((4 - name_bytes % 4) % 4, '\0'));
      if (!layer.unicode_name.empty()) extra.Text(UnicodeNameBlock(layer.unicode_name));
      if (layer.section != 0) {
        extra.Text("8BIMlsct");
        extra.U32(layer.section_blend_key.empty() ? 4 : 12);
        extra.U32(static_cast<uint32_t>(layer.section));
        if (!layer.section_blend_key.empty()) extra.Text("8BIM" + layer.section_blend_key);
      }
      extra.Text(layer.extra_blocks);
      info.U32(extra.str().size());
      info.Text(extra.str());
    }
    info.Text(channel_data);
  }
  PsdBytes section;
  section.Length(p.large, info.str().size());
  section.Text(info.str());
  section.U32(0);  // global layer mask info
  b.Length(p.large, section.str().size());
  b.Text(section.str());

  const size_t composite_bytes =
      static_cast<size_t>(p.width) * p.height * p.channels * static_cast<size_t>(p.depth / 8);
  std::vector<uint8_t> composite = p.composite;
  composite.resize(composite_bytes, 0);
  b.U16(p.composite_packed ? 1 : 0);
  if (!p.composite_packed) {
    b.str().append(composite.begin(), composite.end());
    return b.str();
  }
  const size_t row_bytes = static_cast<size_t>(p.width) * static_cast<size_t>(p.depth / 8);
  std::vector<std::string> rows;
  for (size_t at = 0; at < composite_bytes; at += row_bytes) {
    rows.push_back(PackBits(&composite[at], row_bytes));
  }
  for (const auto& row : rows)
    p.large ? b.U32(row.size()) : b.U16(static_cast<unsigned>(row.size()));
  for (const auto& row : rows) b.Text(row);
  return b.str();
}
