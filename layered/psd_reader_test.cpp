#include "layered/psd_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/file_error.h"
#include "layered/layer_compositor.h"
#include "layered/layer_rows.h"
#include "layered/psd_test_writer.h"

namespace {

// A 3x2 layer at (1,1) with distinct samples in every channel, as 8- or 16-bit planes.
TestLayer PixelLayer(int depth, ChannelCompression compression) {
  TestLayer layer;
  layer.bounds = {1, 1, 3, 4};
  for (int16_t id : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{2}}) {
    TestChannel channel{id, {}, compression};
    for (int i = 0; i < 6; ++i) {
      // Repeats and jumps, so that runs and literals, and negative differences, all occur.
      const unsigned value = id == -1 ? 255u - i * 40 : (i < 3 ? 10u * (id + 1) : 200u - i);
      channel.samples.push_back(static_cast<uint8_t>(value));
      if (depth == 16) channel.samples.push_back(static_cast<uint8_t>(value ^ 0x5A));
    }
    layer.channels.push_back(channel);
  }
  return layer;
}

// Calls check with a 5x4 painting of one PixelLayer, in both variants of the format, at both
// depths and in every compression, under a trace that names the case.
void ForEveryStoredVariant(
    const std::function<void(TestPainting&, int depth, ChannelCompression)>& check) {
  for (const bool large : {false, true}) {
    for (const int depth : {8, 16}) {
      for (const auto compression : {ChannelCompression::kRaw, ChannelCompression::kRle,
                                     ChannelCompression::kZip, ChannelCompression::kZipPredicted}) {
        SCOPED_TRACE("large " + std::to_string(large) + ", depth " + std::to_string(depth) +
                     ", compression " + std::to_string(static_cast<int>(compression)));
        TestPainting painting;
        painting.width = 5;
        painting.height = 4;
        painting.depth = depth;
        painting.large = large;
        painting.layers.push_back(PixelLayer(depth, compression));
        check(painting, depth, compression);
      }
    }
  }
}

TEST(PsdReader, DecodesEveryCompressionAtBothDepthsInBothVariants) {
  ForEveryStoredVariant([](TestPainting& painting, int depth, ChannelCompression) {
    const bool large = painting.large;
    const LayeredFile file = ParseLayeredFile(WritePainting(painting), "p.psd");
    ASSERT_EQ(file.layers.size(), 1u);
    const Layer& layer = file.layers[0];
    EXPECT_EQ(file.large_document, large);
    ASSERT_EQ(layer.rgba.size(), 6u * 4);
    const TestLayer expected = PixelLayer(depth, ChannelCompression::kRaw);
    for (int i = 0; i < 6; ++i) {
      for (int slot = 0; slot < 4; ++slot) {
        const auto& samples = expected.channels[slot == 3 ? 0 : slot + 1].samples;
        if (depth == 8) {
          EXPECT_EQ(layer.rgba[i * 4 + slot], samples[i]) << "pixel " << i << " slot " << slot;
        } else {
          const size_t at = static_cast<size_t>(i) * 2;
          const unsigned value = samples[at] << 8 | samples[at + 1];
          EXPECT_EQ(layer.rgba[i * 4 + slot], (value * 255 + 32767) / 65535)
              << "pixel " << i << " slot " << slot;
        }
      }
    }
  });
}

// A read that leaves pixels stored keeps the packed channels of 8-bit RGB layers as they are and
// unpacks them to what a full read gives; it decodes every other layer as a full read does.
TEST(PsdReader, LeavesPackedPixelsStoredAndUnpacksThemAsAFullReadDoes) {
  const LayeredReadOptions stored{.composite = false, .leave_pixels_stored = true};
  ForEveryStoredVariant([&](TestPainting& painting, int depth, ChannelCompression compression) {
    // No transparency channel: opaque wherever it lies.
    TestLayer opaque = PixelLayer(depth, compression);
    opaque.channels.erase(opaque.channels.begin());
    opaque.bounds = {2, 2, 4, 5};
    painting.layers.push_back(opaque);
    const std::string bytes = WritePainting(painting);
    const LayeredFile full = ParseLayeredFile(bytes, "p.psd");
    const LayeredFile left = ParseLayeredFile(bytes, "p.psd", {}, stored);
    const bool packed = depth == 8 && (compression == ChannelCompression::kRaw ||
                                       compression == ChannelCompression::kRle);
    for (size_t i = 0; i < 2; ++i) {
      const Layer& layer = left.layers[i];
      EXPECT_EQ(layer.rgba.empty(), packed);
      std::vector<uint8_t> rows(full.layers[i].rgba.size());
      DecodeLayerRows(layer, layer.bounds.top, layer.bounds.bottom, rows.data());
      EXPECT_EQ(rows, full.layers[i].rgba) << "layer " << i;
    }
    EXPECT_EQ(ComposeVisibleLayers(left).rgba, ComposeVisibleLayers(full).rgba);
  });
}

// A painting large enough to be read in two halves at once reads as its bytes parse. A read
// without the composite takes only the bytes before it, so a file cut short in its composite
// still gives its layers there, and only there; in both variants of the format.
TEST(PsdReader, ReadsALargeFileAsItsBytesParse) {
  for (const bool large : {false, true}) {
    SCOPED_TRACE("large " + std::to_string(large));
    TestPainting painting;
    painting.width = 1600;
    painting.height = 1500;
    painting.large = large;
    TestLayer layer;
    layer.bounds = {0, 0, painting.height, painting.width};
    for (const int16_t id : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{2}}) {
      TestChannel channel{id, {}, ChannelCompression::kRaw};
      for (int i = 0; i < painting.width * painting.height; ++i) {
        channel.samples.push_back(static_cast<uint8_t>(i * (id + 3) >> 4));
      }
      layer.channels.push_back(channel);
    }
    painting.layers.push_back(layer);
    const std::string bytes = WritePainting(painting);
    ASSERT_GT(bytes.size(), size_t{9} << 20);
    const LayeredFile parsed = ParseLayeredFile(bytes, "p.psd");
    const std::string path = testing::TempDir() + "/large-painting.psd";
    const auto write = [&path](const std::string& content) {
      std::ofstream out(path, std::ios::binary);
      out << content;
    };
    write(bytes);
    const LayeredReadOptions layers_only{.composite = false, .leave_pixels_stored = false};
    const LayeredFile read = ReadLayeredFile(path);
    ASSERT_EQ(read.layers.size(), 1u);
    EXPECT_TRUE(read.layers[0].rgba == parsed.layers[0].rgba);
    EXPECT_TRUE(read.composite == parsed.composite);
    EXPECT_TRUE(ReadLayeredFile(path, {}, layers_only).layers[0].rgba == parsed.layers[0].rgba);

    write(bytes.substr(0, bytes.size() - 1000));
    EXPECT_THROW(ReadLayeredFile(path), FileError);
    const LayeredFile cut = ReadLayeredFile(path, {}, layers_only);
    ASSERT_EQ(cut.layers.size(), 1u);
    EXPECT_TRUE(cut.layers[0].rgba == parsed.layers[0].rgba);
    std::remove(path.c_str());
  }
}

TEST(PsdReader, NestsGroupsAndReadsNamesAndSettings) {
  TestPainting painting;
  TestLayer divider;
  divider.name = "</Layer group>";
  divider.section = 3;
  TestLayer inner = PixelLayer(8, ChannelCompression::kRle);
  inner.name = "eye";
  // "目" and U+1F600 as a surrogate pair, with the trailing NUL some writers add.
  inner.unicode_name = u"\u76EE\U0001F600";
  inner.unicode_name.push_back(u'\0');
  inner.hidden = true;
  inner.opacity = 128;
  inner.blend_key = "mul ";
  TestLayer group;
  group.name = "face";
  group.section = 1;
  group.section_blend_key = "pass";
  TestLayer top = PixelLayer(8, ChannelCompression::kRaw);
  top.name = "shade";
  top.clipping = true;
  painting.layers = {divider, inner, group, top};
  const LayeredFile file = ParseLayeredFile(WritePainting(painting), "p.psd");
  ASSERT_EQ(file.layers.size(), 2u);
  const Layer& face = file.layers[0];
  EXPECT_TRUE(face.is_group);
  EXPECT_EQ(face.blend_mode, BlendMode::kPassThrough);
  ASSERT_EQ(face.children.size(), 1u);
  const Layer& eye = face.children[0];
  EXPECT_EQ(eye.name, "\xE7\x9B\xAE\xF0\x9F\x98\x80");
  EXPECT_EQ(eye.path, "face/\xE7\x9B\xAE\xF0\x9F\x98\x80");
  EXPECT_FALSE(eye.visible);
  EXPECT_EQ(eye.opacity, 128);
  EXPECT_EQ(eye.blend_mode, BlendMode::kMultiply);
  EXPECT_EQ(file.layers[1].path, "shade");
  EXPECT_TRUE(file.layers[1].clipping);
}

TEST(PsdReader, KeepsAnEnabledMaskAndIgnoresADisabledOne) {
  for (const bool disabled : {false, true}) {
    TestPainting painting;
    TestLayer layer = PixelLayer(8, ChannelCompression::kRaw);
    layer.has_mask = true;
    layer.mask_bounds = {0, 0, 1, 2};
    layer.mask_default = 255;
    layer.mask_flags = disabled ? 2 : 0;
    layer.channels.push_back({-2, {7, 9}, ChannelCompression::kZip});
    painting.layers = {layer};
    const LayeredFile file = ParseLayeredFile(WritePainting(painting), "p.psd");
    ASSERT_EQ(file.layers.size(), 1u);
    EXPECT_EQ(file.layers[0].mask.has_value(), !disabled);
    if (!disabled) {
      EXPECT_EQ(file.layers[0].mask->pixels, (std::vector<uint8_t>{7, 9}));
      EXPECT_EQ(file.layers[0].mask->default_color, 255);
    }
  }
}

// Painting programs write a mask without pixels (bottom above top) for a layer whose vector
// mask was emptied: it hides nothing.
TEST(PsdReader, AMaskWithoutPixelsIsNoMask) {
  for (const bool leave_stored : {false, true}) {
    TestPainting painting;
    painting.width = 5;
    painting.height = 4;
    TestLayer layer = PixelLayer(8, ChannelCompression::kRaw);
    layer.has_mask = true;
    layer.mask_bounds = {0, 0, -1, 0};
    layer.channels.push_back({-2, {}, ChannelCompression::kRaw});
    painting.layers = {layer};
    const std::string bytes = WritePainting(painting);
    const LayeredFile file =
        ParseLayeredFile(bytes, "p.psd", {}, {.leave_pixels_stored = leave_stored});
    ASSERT_EQ(file.layers.size(), 1u);
    EXPECT_FALSE(file.layers[0].mask.has_value());
    EXPECT_TRUE(file.layers[0].HasPixels());
  }
}

// A layer with a vector mask keeps mask records whose bounds are empty (0,0 to 0,-1) when the
// mask draws nothing of its own: the painting is read, and only a mask with pixels is a mask.
TEST(PsdReader, ReadsAVectorMaskWhoseMaskRecordsHaveEmptyBounds) {
  PsdBytes vector_mask;
  vector_mask.Text("8BIMvmsk");
  vector_mask.U32(8);
  vector_mask.U32(3);  // version
  vector_mask.U32(0);  // flags: enabled
  const LayerRect empty{0, 0, -1, 0};
  struct Case {
    const char* what;
    bool real_record;
    LayerRect real_bounds;
    std::vector<uint8_t> real_pixels;
    bool keeps_mask;
  };
  const Case cases[] = {
      {"the vector mask's record alone", false, {}, {}, false},
      {"an empty user mask beside it", true, empty, {}, false},
      {"a user mask with pixels beside it", true, {1, 1, 2, 3}, {7, 9}, true},
  };
  for (const Case& c : cases) {
    for (const bool leave_stored : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (leave_stored ? ", pixels left stored" : ""));
      TestPainting painting;
      painting.width = 5;
      painting.height = 4;
      TestLayer layer = PixelLayer(8, ChannelCompression::kRle);
      layer.has_mask = true;
      layer.mask_bounds = empty;
      layer.mask_flags = 1u << 3;  // made from the vector mask
      layer.channels.push_back({-2, {}, ChannelCompression::kRaw});
      layer.has_real_mask = c.real_record;
      layer.real_mask_bounds = c.real_bounds;
      if (c.real_record) layer.channels.push_back({-3, c.real_pixels, ChannelCompression::kRle});
      layer.extra_blocks = vector_mask.str();
      painting.layers = {layer};
      const std::string bytes = WritePainting(painting);
      const LayeredFile file =
          ParseLayeredFile(bytes, "p.psd", {}, {.leave_pixels_stored = leave_stored});
      ASSERT_EQ(file.layers.size(), 1u);
      EXPECT_TRUE(file.layers[0].HasPixels());
      EXPECT_TRUE(file.layers[0].features & kFeatureVectorMask);
      ASSERT_EQ(file.layers[0].mask.has_value(), c.keeps_mask);
      if (c.keeps_mask) {
        EXPECT_EQ(file.layers[0].mask->pixels, c.real_pixels);
      }
    }
  }
}

// A read that leaves pixels stored leaves an 8-bit RGB composite stored too, raw or packed: its
// colour planes as the file keeps them, over white, row for row what a whole read decodes where
// the picture is opaque, and the matted colours where it is not.
// A descriptor item written as it is: its key (four characters), its type and its value.
std::string Item(const std::string& key, const std::string& type, const std::string& value) {
  return std::string("\0\0\0\0", 4) + key + type + value;
}

// A placed layer is drawn from its stored pixels; the reader tells apart a plain move at whole
// pixels from a transform or a warp the painting program may draw otherwise, and steps over
// what it does not know without refusing the painting.
TEST(PsdReader, ReadsHowAPlacedDocumentIsTransformedOrWarped) {
  constexpr uint32_t kT = kFeatureTransformed;
  constexpr uint32_t kW = kFeatureWarped;
  const std::string skipped =
      Item("bool", "bool", "\1") + Item("long", "long", std::string(4, '\0')) +
      Item("UntF", "UntF", "#Pxl" + std::string(8, '\0')) +
      Item("enum", "enum", std::string("\0\0\0\0Ornt\0\0\0\0Hrzn", 16)) +
      Item("tdta", "tdta", std::string("\0\0\0\3abc", 7)) +
      Item("VlLs", "VlLs", std::string("\0\0\0\2long\0\0\0\1comp", 16) + std::string(8, '\0')) +
      Item("obj ", "obj ",
           std::string("\0\0\0\2Idnt\0\0\0\7prop\0\0\0\1\0\0\0\0\0\0Lyr \0\0\0\0Nm  ", 38)) +
      Item("Objc", "Objc", std::string("\0\0\0\1\0\0\0\0\0\0Pnt \0\0\0\0", 18));
  const struct {
    const char* what;
    TestPlacement placement;
    uint32_t features;  // beside kFeatureSmartObject
  } kCases[] = {
      {"moved to whole pixels", {.corners = {10, 20, 14, 20, 14, 24, 10, 24}}, 0},
      {"scaled", {.corners = {0, 0, 8, 0, 8, 8, 0, 8}}, kT},
      {"turned a quarter", {.corners = {4, 0, 4, 4, 0, 4, 0, 0}}, kT},
      {"mirrored", {.corners = {4, 0, 0, 0, 0, 4, 4, 4}}, kT},
      {"off whole pixels", {.corners = {0.5, 0, 4.5, 0, 4.5, 4, 0.5, 4}}, kT},
      {"bent in perspective", {.non_affine = {0, 0, 4, 1, 4, 3, 0, 4}}, kT},
      {"a mesh warp", {.warp_style = "warpCustom"}, kW},
      {"a style warp in the newer block", {.key = "SoLE", .warp_style = "warpArc"}, kW},
      {"older block, moved", {.key = "PlLd", .corners = {2, 2, 6, 2, 6, 6, 2, 6}}, 0},
      {"older block, skewed and warped",
       {.key = "PlLd", .corners = {0, 0, 4, 0, 5, 4, 1, 4}, .warp_style = "warpCustom"},
       kT | kW},
      {"items of every documented type stepped over",
       {.corners = {0, 0, 8, 0, 8, 8, 0, 8}, .leading_items = skipped, .leading_count = 8},
       kT},
      {"a type without a known size ends the walk before the corners",
       {.corners = {0, 0, 8, 0, 8, 8, 0, 8},
        .leading_items = Item("what", "ObAr", std::string(4, '\0')),
        .leading_count = 1},
       0},
      {"a key longer than the block",
       {.corners = {0, 0, 8, 0, 8, 8, 0, 8}, .leading_items = "\xff\xff\xff\xff",
        .leading_count = 1},
       0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TestPainting painting;
    painting.width = 5;
    painting.height = 4;
    TestLayer layer = PixelLayer(8, ChannelCompression::kRaw);
    layer.extra_blocks = PlacedLayerBlock(c.placement);
    painting.layers = {layer};
    const LayeredFile file = ParseLayeredFile(WritePainting(painting), "p.psd");
    ASSERT_EQ(file.layers.size(), 1u);
    EXPECT_EQ(file.layers[0].features, kFeatureSmartObject | c.features);
  }
}

TEST(PsdReader, LeavesAnRgbCompositeStoredRawOrPacked) {
  for (const bool large : {false, true}) {
    for (const bool packed : {false, true}) {
      SCOPED_TRACE(std::string(large ? "large, " : "") + (packed ? "packed" : "raw"));
      TestPainting painting;
      painting.width = 3;
      painting.height = 2;
      painting.large = large;
      painting.channels = 4;
      painting.negative_layer_count = true;  // the fourth channel is the composite's alpha
      painting.layers = {PixelLayer(8, ChannelCompression::kRaw)};
      painting.composite_packed = packed;
      painting.composite = {10, 10, 10, 20, 30, 255,   // red
                            40, 40, 40, 50, 60, 255,   // green
                            70, 70, 70, 80, 90, 255,   // blue
                            255, 255, 255, 255, 255, 0};  // alpha: the last pixel transparent
      const std::string bytes = WritePainting(painting);
      const LayeredFile stored =
          ParseLayeredFile(bytes, "p.psd", {}, {.composite = true, .leave_pixels_stored = true});
      const LayeredFile whole = ParseLayeredFile(bytes, "p.psd");
      EXPECT_TRUE(stored.has_composite);
      EXPECT_TRUE(stored.composite.empty());
      ASSERT_EQ(stored.stored_composite.size(), 3u);
      Layer composite;
      composite.bounds = {0, 0, 2, 3};
      composite.stored = stored.stored_composite;
      std::vector<uint8_t> rows(size_t{6} * 4);
      DecodeLayerRows(composite, 0, 2, rows.data());
      for (size_t i = 0; i < 6; ++i) {
        for (size_t c = 0; c < 3; ++c) {
          EXPECT_EQ(rows[i * 4 + c], painting.composite[c * 6 + i]) << i;
          if (i < 5) {
            EXPECT_EQ(rows[i * 4 + c], whole.composite[i * 4 + c]) << i;
          }
        }
      }
    }
  }
}

// A layer's name is the painting's text: in the reader's refusals it is escaped as every name
// in every message is, so that it cannot reorder or recolour the line.
TEST(PsdReader, NamesALayerInARefusalEscaped) {
  TestPainting painting;
  painting.width = painting.height = 4;
  TestLayer layer = PixelLayer(8, ChannelCompression::kRaw);
  layer.name = "hair";
  layer.unicode_name = u"hair\u202e\x1b[2J";
  layer.extra_blocks = std::string("XXXXkeyX\0\0\0\0", 12);  // no 8BIM signature
  painting.layers = {layer};
  try {
    ParseLayeredFile(WritePainting(painting), "p.psd");
    FAIL() << "a block without its signature was read";
  } catch (const FileError& error) {
    EXPECT_NE(error.reason().find("\"hair\\u202e\\x1b[2J\""), std::string::npos)
        << error.reason();
  }
}

TEST(PsdReader, GivesGrayscaleAsRgbAndUnmattesTheStoredComposite) {
  TestPainting painting;
  painting.width = 1;
  painting.height = 1;
  painting.mode = 1;
  painting.channels = 2;
  painting.negative_layer_count = true;
  TestLayer layer;
  layer.bounds = {0, 0, 1, 1};
  layer.channels = {{0, {77}}, {-1, {255}}};
  painting.layers = {layer};
  // Gray 0 at half transparency, matted with white: 255 - 128 = 127.
  painting.composite = {127, 128};
  const LayeredFile file = ParseLayeredFile(WritePainting(painting), "g.psd");
  EXPECT_EQ(file.color_mode, LayeredColorMode::kGrayscale);
  EXPECT_EQ(file.layers[0].rgba, (std::vector<uint8_t>{77, 77, 77, 255}));
  EXPECT_EQ(file.composite, (std::vector<uint8_t>{0, 0, 0, 128}));
}

std::string ReasonOf(const std::string& bytes, const LayeredLimits& limits = {}) {
  try {
    ParseLayeredFile(bytes, "bad.psd", limits);
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), "bad.psd");
    return error.reason();
  }
  return "(read)";
}

TEST(PsdReader, RefusesWithOneLineNamingTheModeOrTheField) {
  TestPainting cmyk;
  cmyk.mode = 4;
  cmyk.channels = 4;
  TestPainting deep;
  deep.depth = 32;
  TestPainting indexed;
  indexed.mode = 2;
  indexed.channels = 1;
  TestPainting many;
  many.layers.assign(3, PixelLayer(8, ChannelCompression::kRaw));
  // Only the header's size grows: the pixels would take gigabytes.
  std::string huge = WritePainting(TestPainting{});
  huge.replace(14, 8, std::string("\0\0\x75\x30\0\0\x75\x30", 8));
  LayeredLimits small;
  small.max_layers = 2;
  small.max_canvas_pixels = 1000;
  std::string broken_rle = WritePainting([] {
    TestPainting p;
    p.layers = {PixelLayer(8, ChannelCompression::kRle)};
    return p;
  }());
  const struct {
    std::string bytes;
    LayeredLimits limits;
    std::string reason;
  } cases[] = {
      {"GIF89a", {}, "not a PSD or PSB painting"},
      {WritePainting(cmyk), {}, "colour mode CMYK is not supported (only RGB and grayscale are)"},
      {WritePainting(indexed),
       {},
       "colour mode indexed is not supported (only RGB and grayscale are)"},
      {WritePainting(deep), {}, "32-bit RGB is not supported (only 8 and 16 bits a channel are)"},
      {WritePainting(many), small, "layer count 3 is above the limit of 2"},
      {huge, small, "canvas size 30000x30000 is above the limit of 1000 pixels"},
      {WritePainting(TestPainting{}).substr(0, 20),
       {},
       "truncated width at offset 18 (needs 4 bytes, 2 left)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReasonOf(c.bytes, c.limits), c.reason);

  // The first RLE row of the first channel claims more bytes than follow.
  const size_t counts = broken_rle.find(std::string("\0\x01", 2), 100);
  ASSERT_NE(counts, std::string::npos);
  broken_rle[counts + 2] = '\x7F';
  EXPECT_NE(ReasonOf(broken_rle).find("RLE row"), std::string::npos) << ReasonOf(broken_rle);
  // A read that leaves the pixels packed still unpacks every row once to check it.
  try {
    ParseLayeredFile(broken_rle, "p.psd", {}, {.composite = false, .leave_pixels_stored = true});
    ADD_FAILURE() << "a broken RLE row was read";
  } catch (const FileError& error) {
    EXPECT_NE(error.reason().find("RLE row"), std::string::npos) << error.reason();
  }
}

TEST(PsdReader, RefusesEveryTruncationOfAGoodFileWithoutCrashing) {
  TestPainting painting;
  TestLayer divider;
  divider.section = 3;
  TestLayer group;
  group.section = 1;
  TestLayer layer = PixelLayer(8, ChannelCompression::kZipPredicted);
  layer.unicode_name = u"name";
  painting.layers = {divider, layer, group};
  const std::string bytes = WritePainting(painting);
  ASSERT_NO_THROW(ParseLayeredFile(bytes, "p.psd"));
  // A file may end before its composite (2 bytes of compression and 2x2x3 samples).
  const size_t composite_bytes = 2 + 12;
  for (size_t size = 0; size < bytes.size() - composite_bytes; ++size) {
    EXPECT_THROW(ParseLayeredFile(bytes.substr(0, size), "p.psd"), FileError) << size;
  }
}

}  // namespace
