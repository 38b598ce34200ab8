#pragma once

// Test-only: layered paintings built from canvas-sized RGBA pictures, and PNG pictures read back
// as RGBA, for the import's tests and its benchmark.

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/platform_path.h"
#include "import/import_warning_texts.h"
#include "import/painting_import.h"
#include "layered/psd_test_writer.h"
#include "test_support/test_folder.h"

struct TestPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
};

// A transparent side x side picture.
inline TestPicture BlankTestPicture(int32_t side) {
  return {side, side, std::vector<uint8_t>(static_cast<size_t>(side) * side * 4, 0)};
}

// Paints the rectangle of the picture in one opaque colour.
inline void FillTestPicture(TestPicture& picture, const LayerRect& rect, uint8_t red, uint8_t green,
                            uint8_t blue) {
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    for (int32_t x = rect.left; x < rect.right; ++x) {
      uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
      p[0] = red;
      p[1] = green;
      p[2] = blue;
      p[3] = 255;
    }
  }
}

// An 8-bit RGBA (or RGB) non-interlaced PNG as straight RGBA; empty on anything else.
inline TestPicture DecodeTestPng(const std::string& png) {
  const auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(png[at + i]);
    return v;
  };
  TestPicture picture;
  std::string packed;
  int colour_type = 6;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = u32(at);
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR") {
      picture.width = static_cast<int32_t>(u32(at + 8));
      picture.height = static_cast<int32_t>(u32(at + 12));
      colour_type = static_cast<uint8_t>(png[at + 17]);
    }
    if (type == "IDAT") packed += png.substr(at + 8, length);
    at += 12 + length;
  }
  const size_t channels = colour_type == 6 ? 4 : 3;
  const size_t row = static_cast<size_t>(picture.width) * channels;
  std::vector<uint8_t> raw((row + 1) * static_cast<size_t>(picture.height));
  uLongf raw_size = raw.size();
  if (uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK) {
    return {};
  }
  std::vector<uint8_t> pixels(row * static_cast<size_t>(picture.height));
  for (int32_t y = 0; y < picture.height; ++y) {
    const uint8_t filter = raw[y * (row + 1)];
    const uint8_t* in = &raw[y * (row + 1) + 1];
    uint8_t* out = &pixels[y * row];
    const uint8_t* up = y > 0 ? out - row : nullptr;
    for (size_t i = 0; i < row; ++i) {
      const int a = i >= channels ? out[i - channels] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= channels ? up[i - channels] : 0;
      int value = in[i];
      if (filter == 1) value += a;
      if (filter == 2) value += b;
      if (filter == 3) value += (a + b) / 2;
      if (filter == 4) {
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = static_cast<uint8_t>(value);
    }
  }
  picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
  for (size_t p = 0; p < picture.rgba.size() / 4; ++p) {
    for (size_t c = 0; c < 4; ++c) {
      picture.rgba[p * 4 + c] = c < channels ? pixels[p * channels + c] : 255;
    }
  }
  return picture;
}

// A normal layer covering the whole canvas, with its four channels stored raw.
inline TestLayer TestPictureLayer(const std::string& name, const TestPicture& picture,
                                  bool hidden = false) {
  TestLayer layer;
  layer.name = name;
  std::u16string wide;  // the Unicode name the painting program stores beside the legacy one
  for (size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      c = (c << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3F);
    i += 1 + extra;
    wide += static_cast<char16_t>(c);
  }
  layer.unicode_name = wide;
  layer.hidden = hidden;
  // Stored cut to the pixels it draws, as painting programs store a layer.
  int32_t top = picture.height, left = picture.width, bottom = 0, right = 0;
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      if (picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] == 0) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
  }
  if (bottom == 0) top = left = 0;
  layer.bounds = {top, left, bottom, right};
  for (const int16_t id : {-1, 0, 1, 2}) {
    TestChannel channel;
    channel.id = id;
    channel.compression = ChannelCompression::kRle;
    const size_t c = id < 0 ? 3 : static_cast<size_t>(id);
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) {
        channel.samples.push_back(
            picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + c]);
      }
    }
    layer.channels.push_back(std::move(channel));
  }
  return layer;
}

// The composite a painting stores of an opaque picture: its red, green and blue planes.
inline std::vector<uint8_t> TestComposite(const TestPicture& picture) {
  const size_t pixels = picture.rgba.size() / 4;
  std::vector<uint8_t> planes(pixels * 3);
  for (size_t p = 0; p < pixels; ++p) {
    for (size_t c = 0; c < 3; ++c) planes[c * pixels + p] = picture.rgba[p * 4 + c];
  }
  return planes;
}

// The layer with an enabled layer effect (a stroke, a shadow...), which the import does not draw:
// the effects descriptor as far as the reader looks into it.
inline TestLayer WithLayerEffect(TestLayer layer) {
  PsdBytes block;
  block.Text("8BIMlfx2");
  block.U32(12);
  block.Text(std::string("enabbool\1\0\0\0", 12));
  layer.extra_blocks += block.str();
  return layer;
}

// The composite a painting program stores of a painting of normal, unclipped layers at full
// opacity in groups that pass through: the shown layers laid over each other, flattened over
// white as the format keeps a composite without transparency, as planes of red, green and blue.
inline std::vector<uint8_t> TestCompositeOfLayers(const TestPainting& painting) {
  const size_t pixels = static_cast<size_t>(painting.width) * static_cast<size_t>(painting.height);
  std::vector<double> picture(pixels * 4, 0.0);
  // Whether each record is shown: itself and every group around it visible. A group's record
  // comes after its layers, so the list is read top down.
  std::vector<bool> shown(painting.layers.size());
  std::vector<bool> hidden_groups;
  for (size_t i = painting.layers.size(); i-- > 0;) {
    const TestLayer& layer = painting.layers[i];
    const bool inside_hidden =
        std::find(hidden_groups.begin(), hidden_groups.end(), true) != hidden_groups.end();
    if (layer.section == 3) {
      if (!hidden_groups.empty()) hidden_groups.pop_back();
    } else if (layer.section != 0) {
      hidden_groups.push_back(layer.hidden);
    }
    shown[i] = layer.section == 0 && !layer.hidden && !inside_hidden;
  }
  for (size_t i = 0; i < painting.layers.size(); ++i) {
    if (!shown[i]) continue;
    const TestLayer& layer = painting.layers[i];
    const TestChannel* planes[4] = {};
    for (const TestChannel& channel : layer.channels) {
      if (channel.id >= -1 && channel.id <= 2) planes[channel.id < 0 ? 3 : channel.id] = &channel;
    }
    const LayerRect& r = layer.bounds;
    for (int32_t y = std::max(0, r.top); y < std::min(painting.height, r.bottom); ++y) {
      for (int32_t x = std::max(0, r.left); x < std::min(painting.width, r.right); ++x) {
        const auto at = static_cast<size_t>((y - r.top) * r.Width() + (x - r.left));
        const auto sample = [&](int slot) {
          return planes[slot] ? planes[slot]->samples[at] / 255.0 : (slot == 3 ? 1.0 : 0.0);
        };
        double* out = &picture[(static_cast<size_t>(y) * painting.width + x) * 4];
        const double a = sample(3);
        const double under = out[3] * (1 - a);
        const double total = a + under;
        for (int c = 0; c < 3; ++c) {
          out[c] = total > 0 ? (sample(c) * a + out[c] * under) / total : 0.0;
        }
        out[3] = total;
      }
    }
  }
  std::vector<uint8_t> planes(pixels * 3);
  for (size_t p = 0; p < pixels; ++p) {
    for (size_t c = 0; c < 3; ++c) {
      const double over_white = picture[p * 4 + c] * picture[p * 4 + 3] + (1 - picture[p * 4 + 3]);
      planes[c * pixels + p] = static_cast<uint8_t>(std::lround(over_white * 255));
    }
  }
  return planes;
}

// Appends a group, bottom to top: the divider, its layers, then the group's own record.
inline void AppendTestGroup(std::vector<TestLayer>& layers, const std::string& name,
                            const std::vector<TestLayer>& children, bool hidden = false) {
  TestLayer divider;
  divider.name = "</Layer group>";
  divider.section = 3;
  layers.push_back(divider);
  layers.insert(layers.end(), children.begin(), children.end());
  TestLayer group = TestPictureLayer(name, {});
  group.channels.clear();
  group.bounds = {};
  group.section = 1;
  group.hidden = hidden;
  group.section_blend_key = "pass";
  layers.push_back(group);
}

// A parts folder as a painting, one layer per picture named as its file: the base at the bottom,
// the fore layer on top and the others between them in name order. The canvas is the pictures'
// size.
inline TestPainting PaintingOfPartsFolder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  std::stable_partition(names.begin(), names.end(), [](const auto& n) { return n == "base"; });
  std::stable_partition(names.begin(), names.end(), [](const auto& n) { return n != "fore"; });
  TestPainting painting;
  for (const std::string& name : names) {
    const TestPicture picture =
        DecodeTestPng(ReadFileBytes(JoinFolderEntry(folder, name + ".png")));
    painting.width = picture.width;
    painting.height = picture.height;
    painting.layers.push_back(TestPictureLayer(name, picture));
  }
  return painting;
}

// A painting file of a few kilobytes whose parts would take 17.5 GiB: 70 one-pixel choices on an
// 8192x8192 canvas. Its composite image is cut off, as an import never reads it.
inline std::string HugePartsPaintingFile() {
  TestPainting painting;
  painting.width = painting.height = 8192;
  std::vector<TestLayer> choices;
  for (int32_t i = 0; i < 70; ++i) {
    TestLayer choice;
    choice.name = "*c" + std::to_string(i);
    choice.bounds = {i, i, i + 1, i + 1};
    for (const int16_t id : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{2}}) {
      choice.channels.push_back({id, {255}});
    }
    choices.push_back(choice);
  }
  AppendTestGroup(painting.layers, "hat", choices);
  std::string bytes = WritePainting(painting);
  bytes.resize(bytes.size() - size_t{8192} * 8192 * 3);
  return bytes;
}

// How many of a prepared import's warnings, said in language, are exactly text.
inline long TimesWarned(const PreparedImport& prepared, Language language,
                        const std::string& text) {
  const std::vector<std::string> said = ImportWarningTexts(prepared.file, prepared.plan, language);
  return std::count(said.begin(), said.end(), text);
}
