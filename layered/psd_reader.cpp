#include "layered/psd_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "base/file_error.h"
#include "base/platform_file.h"
#include "layered/byte_reader.h"
#include "layered/channel_decode.h"
#include "layered/layer_tree.h"
#include "layered/psd_layer_records.h"

namespace {

// Colour modes by their number in the header, as words of the catalogue; only grayscale and RGB
// are read.
constexpr const char* kModeNames[] = {CatalogueId("bitmap"),
                                      CatalogueId("grayscale"),
                                      CatalogueId("indexed"),
                                      CatalogueId("RGB"),
                                      CatalogueId("CMYK"),
                                      "5",
                                      "6",
                                      CatalogueId("multichannel"),
                                      CatalogueId("duotone"),
                                      CatalogueId("Lab")};
constexpr uint16_t kModeGrayscale = 1;
constexpr uint16_t kModeRgb = 3;
constexpr uint16_t kVersionInfoResource = 1057;

struct Header {
  DocumentShape shape;
  uint16_t channels = 0;
  int32_t width = 0;
  int32_t height = 0;
};

Header ReadHeader(ByteReader& r, const LayeredLimits& limits) {
  if (r.Remaining() < 4 || !r.Tag("8BPS")) {
    r.Fail(MadeText("not a PSD or PSB painting"));
  }
  r.Skip(4, "signature");
  const uint16_t version = r.U16("version");
  if (version != 1 && version != 2) {
    r.Fail(MadeText("unknown version {version}", {MadeValue("version", std::to_string(version))}));
  }
  Header header;
  header.shape.large = version == 2;
  r.Skip(6, "reserved bytes");
  header.channels = r.U16("channel count");
  const uint32_t height = r.U32("height");
  const uint32_t width = r.U32("width");
  const uint16_t depth = r.U16("depth");
  const uint16_t mode = r.U16("colour mode");
  const MadeText mode_name =
      mode < std::size(kModeNames)
          ? MadeText(kModeNames[mode])
          : MadeText("number {number}", {MadeValue("number", std::to_string(mode))});
  if (mode != kModeRgb && mode != kModeGrayscale) {
    r.Fail(MadeText("colour mode {mode} is not supported (only RGB and grayscale are)",
                    {MadeValue("mode", mode_name)}));
  }
  if (depth != 8 && depth != 16) {
    r.Fail(MadeText("{depth}-bit {mode} is not supported (only 8 and 16 bits a channel are)",
                    {MadeValue("depth", std::to_string(depth)), MadeValue("mode", mode_name)}));
  }
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const uint32_t max_side = header.shape.large ? kMaxSideLarge : kMaxSide;
  if (width == 0 || height == 0 || width > max_side || height > max_side) {
    r.Fail(MadeText("canvas size {size} is out of range (1 to {max})",
                    {MadeValue("size", size), MadeValue("max", std::to_string(max_side))}));
  }
  if (int64_t{width} * height > limits.max_canvas_pixels) {
    r.Fail(MadeText(
        "canvas size {size} is above the limit of {limit} pixels",
        {MadeValue("size", size), MadeValue("limit", std::to_string(limits.max_canvas_pixels))}));
  }
  const uint16_t needed = mode == kModeRgb ? 3 : 1;
  if (header.channels < needed || header.channels > 56) {
    r.Fail(MadeText("channel count {count} is out of range for {mode} ({needed} to 56)",
                    {MadeValue("count", std::to_string(header.channels)),
                     MadeValue("mode", mode_name), MadeValue("needed", std::to_string(needed))}));
  }
  header.shape.depth = depth;
  header.shape.grayscale = mode == kModeGrayscale;
  header.width = static_cast<int32_t>(width);
  header.height = static_cast<int32_t>(height);
  return header;
}

// The image resources say, among much else, whether the stored composite is the real picture:
// a file saved without it keeps a placeholder there.
bool ReadHasRealComposite(ByteReader resources) {
  bool real = true;
  while (resources.Remaining() >= 12) {
    if (!resources.Tag("8BIM")) break;  // other signatures end what this reader needs
    resources.Skip(4, "image resource signature");
    const uint16_t id = resources.U16("image resource id");
    const uint8_t name_length = resources.U8("image resource name length");
    resources.Skip(name_length + ((name_length + 1) % 2), "image resource name");
    const uint32_t size = resources.U32("image resource size");
    ByteReader data = resources.Sub(size, "image resource data");
    if (size % 2 != 0 && resources.Remaining() > 0) resources.Skip(1, "image resource padding");
    if (id == kVersionInfoResource && size >= 5) {
      data.U32("version info version");
      real = data.U8("version info merged flag") != 0;
    }
  }
  return real;
}

// The stored composite as straight RGBA; the format mattes its colours with white where the
// picture is transparent.
void ReadComposite(ByteReader& r, const Header& header, bool has_alpha, DecodeBudget& budget,
                   LayeredFile& file) {
  if (r.Remaining() < 2) return;  // some writers leave it out altogether
  const auto compression = static_cast<ChannelCompression>(r.U16("composite compression"));
  if (static_cast<uint16_t>(compression) > 3) {
    r.Fail(
        MadeText("composite has unknown compression {compression}",
                 {MadeValue("compression", std::to_string(static_cast<uint16_t>(compression)))}));
  }
  const PlaneShape shape{header.width, header.height, header.shape.depth, header.shape.large};
  budget.Take(shape.Bytes() * header.channels + int64_t{header.width} * header.height * 4, r,
              MadeText("the composite"));
  std::vector<uint8_t> planes(static_cast<size_t>(shape.Bytes()) * header.channels);
  DecodePlanes(r.Sub(r.Remaining(), "composite"), compression, shape, header.channels,
               planes.data(), MadeText("composite"));
  const int colours = header.shape.grayscale ? 1 : 3;
  const bool alpha = has_alpha && header.channels > colours;
  const int64_t pixels = int64_t{header.width} * header.height;
  const int step = header.shape.depth / 8;
  auto sample = [&](int plane, int64_t i) -> unsigned {
    const uint8_t* p = planes.data() + plane * shape.Bytes() + i * step;
    return step == 1 ? p[0] : ((unsigned{p[0]} << 8 | p[1]) * 255 + 32767) / 65535;
  };
  file.composite.resize(static_cast<size_t>(pixels) * 4);
  for (int64_t i = 0; i < pixels; ++i) {
    const unsigned a = alpha ? sample(colours, i) : 255;
    for (int c = 0; c < 3; ++c) {
      unsigned v = sample(colours == 1 ? 0 : c, i);
      if (a == 0) {
        v = 0;
      } else if (a < 255) {
        const int unmatted = (static_cast<int>(v) - (255 - static_cast<int>(a))) * 255;
        v = static_cast<unsigned>(
            std::clamp((unmatted + static_cast<int>(a) / 2) / static_cast<int>(a), 0, 255));
      }
      file.composite[i * 4 + c] = static_cast<uint8_t>(v);
    }
    file.composite[i * 4 + 3] = static_cast<uint8_t>(a);
  }
}

// An 8-bit RGB composite stored raw or RLE-packed, left in the file's bytes: its colour planes,
// which hold the picture over white. False, with nothing kept, for any other composite, which
// is then decoded.
bool LeaveCompositeStored(ByteReader r, const Header& header, DecodeBudget& budget,
                          LayeredFile& file) {
  if (header.shape.depth != 8 || header.shape.grayscale || r.Remaining() < 2) return false;
  const auto compression = static_cast<ChannelCompression>(r.U16("composite compression"));
  if (compression != ChannelCompression::kRaw && compression != ChannelCompression::kRle) {
    return false;
  }
  const PlaneShape plane{header.width, header.height, 8, header.shape.large};
  std::vector<StoredChannel> planes(3);
  if (compression == ChannelCompression::kRaw) {
    for (int slot = 0; slot < 3; ++slot) {
      planes[slot].slot = slot;
      planes[slot].data = r.Bytes(static_cast<uint64_t>(plane.Bytes()), "composite");
    }
  } else {
    // Every plane's row lengths come first, then the packed rows of one plane after another.
    // The rows' starts are all the stored composite keeps beside the file's bytes.
    budget.Take((plane.height + 1) * 8 * 3, r, MadeText("the composite"));
    const auto height = static_cast<size_t>(plane.height);
    ByteReader counts = r.Sub(static_cast<uint64_t>(plane.height) * header.channels *
                                  (header.shape.large ? 4u : 2u),
                              "RLE row lengths");
    for (int slot = 0; slot < 3; ++slot) {
      StoredChannel& channel = planes[slot];
      channel.slot = slot;
      channel.packed = true;
      channel.row_starts.reserve(height + 1);
      channel.row_starts.push_back(0);
      for (size_t y = 0; y < height; ++y) {
        const uint32_t length =
            header.shape.large ? counts.U32("RLE row length") : counts.U16("RLE row length");
        channel.row_starts.push_back(channel.row_starts.back() + length);
      }
      channel.data = r.Bytes(channel.row_starts.back(), "composite");
      for (size_t y = 0; y < height; ++y) {
        const uint64_t start = channel.row_starts[y];
        if (!UnpackBitsRow(channel.data.substr(start, channel.row_starts[y + 1] - start), nullptr,
                           static_cast<size_t>(plane.width))) {
          r.Fail(MadeText("{what}: RLE row {row} does not unpack to {count} bytes",
                          {MadeValue("what", MadeText("composite")),
                           MadeValue("row", std::to_string(y)),
                           MadeValue("count", std::to_string(plane.width))}));
        }
      }
    }
  }
  file.stored_composite = std::move(planes);
  return true;
}

// The global additional info after the layer info: 16-bit documents keep their layers there.
std::optional<ByteReader> FindLayersBlock(ByteReader r, bool large) {
  while (r.Remaining() >= 12) {
    if (!r.Tag("8BIM") && !r.Tag("8B64")) break;
    r.Skip(4, "additional info signature");
    const std::string_view key = r.Bytes(4, "additional info key");
    const bool layers = key == "Lr16" || key == "Lr32" || key == "Layr";
    const bool long_length =
        large && (layers || key == "LMsk" || key == "Mt16" || key == "Mt32" || key == "Mtrn" ||
                  key == "Alph" || key == "FMsk" || key == "lnk2" || key == "FEid" ||
                  key == "FXid" || key == "PxSD");
    const uint64_t length = r.Length(long_length, "additional info length");
    ByteReader block = r.Sub(length, "additional info");
    if (layers) return block;
    // Blocks here are padded to 4 bytes, though their lengths do not always say so.
    while (r.Remaining() > 0 && r.Remaining() % 4 != 0 && !r.Tag("8BIM") && !r.Tag("8B64")) {
      r.Skip(1, "additional info padding");
    }
  }
  return std::nullopt;
}

struct StoredBytes {
  std::shared_ptr<const char[]> data;
  size_t size = 0;
};

// Memory for a painting's bytes, fresh from the system. On Linux it asks for huge pages: taking
// a few large pages costs far less than faulting in thousands of small ones.
std::shared_ptr<char[]> FreshBytes(size_t size) {
#ifdef __linux__
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory != MAP_FAILED) {
    madvise(memory, size, MADV_HUGEPAGE);
    return {static_cast<char*>(memory), [size](char* bytes) { munmap(bytes, size); }};
  }
#endif
  return std::make_unique_for_overwrite<char[]>(size);
}

// How much of the file holds the header and the layers: the painting's own composite image
// follows them and is often a third of the file. The whole size when the lengths cannot be read
// or point past the end; reading the rest then reports what is wrong.
uintmax_t LayersEnd(const std::filesystem::path& where, uintmax_t size) {
  std::ifstream in(where, std::ios::binary);
  uint8_t header[26];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) ||
      std::string_view(reinterpret_cast<const char*>(header), 4) != "8BPS") {
    return size;
  }
  const bool large = header[4] == 0 && header[5] == 2;
  const auto number = [&in](int bytes) -> std::optional<uint64_t> {
    uint8_t raw[8];
    if (!in.read(reinterpret_cast<char*>(raw), bytes)) return std::nullopt;
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | raw[i];
    return value;
  };
  uint64_t at = sizeof header;
  for (int skipped = 0; skipped < 2; ++skipped) {  // colour mode data, image resources
    const std::optional<uint64_t> length = number(4);
    if (!length || *length > size) return size;
    at += 4 + *length;
    if (at > size || !in.seekg(static_cast<std::streamoff>(at))) return size;
  }
  const std::optional<uint64_t> layers = number(large ? 8 : 4);
  if (!layers || *layers > size) return size;
  return std::min<uintmax_t>(size, at + (large ? 8 : 4) + *layers);
}

// Reads a large painting in two halves at once, each by a thread of its own into memory fresh
// from the system: taking its pages costs more than filling them, and two threads take theirs
// side by side. Anything unusual (a small or special file, one that changes meanwhile) is read
// the ordinary way, which also gives the reason when it cannot be read. Without the composite
// only the bytes before it are read.
StoredBytes ReadPaintingBytes(const std::string& path, bool with_composite) {
  constexpr uintmax_t kHalvedFrom = uintmax_t{8} << 20;
  std::error_code error;
  const std::filesystem::path where = FileSystemPath(path);
  const uintmax_t file_size = std::filesystem::is_regular_file(where, error) && !error
                                  ? std::filesystem::file_size(where, error)
                                  : 0;
  const uintmax_t size =
      error || file_size < kHalvedFrom || with_composite ? file_size : LayersEnd(where, file_size);
  if (error || size < kHalvedFrom || size > std::numeric_limits<size_t>::max() / 2) {
    auto content = std::make_shared<const std::string>(ReadFileContent(path));
    const std::shared_ptr<const char[]> data(content, content->data());
    return {data, content->size()};
  }
  std::shared_ptr<char[]> data = FreshBytes(static_cast<size_t>(size));
  const auto read = [&](uintmax_t from, uintmax_t count) {
    std::ifstream in(where, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    in.read(data.get() + from, static_cast<std::streamsize>(count));
    return in.good() && static_cast<uintmax_t>(in.gcount()) == count;
  };
  bool second_read = false;
  std::thread second;
  try {
    second = std::thread([&] { second_read = read(size / 2, size - size / 2); });
  } catch (const std::system_error&) {
    second_read = read(size / 2, size - size / 2);
  }
  const bool first_read = read(0, size / 2);
  if (second.joinable()) second.join();
  if (!first_read || !second_read) {
    auto content = std::make_shared<const std::string>(ReadFileContent(path));
    const std::shared_ptr<const char[]> kept(content, content->data());
    return {kept, content->size()};
  }
  return {std::move(data), static_cast<size_t>(size)};
}

}  // namespace

LayeredFile ParseLayeredFile(std::string_view bytes, const std::string& path,
                             const LayeredLimits& limits, const LayeredReadOptions& options) {
  ByteReader r(bytes, path);
  const Header header = ReadHeader(r, limits);
  LayeredFile file;
  file.width = header.width;
  file.height = header.height;
  file.depth = header.shape.depth;
  file.large_document = header.shape.large;
  file.color_mode = header.shape.grayscale ? LayeredColorMode::kGrayscale : LayeredColorMode::kRgb;
  DecodeBudget budget(limits.max_decoded_bytes);

  r.Skip(r.U32("colour mode data length"), "colour mode data");
  const bool real_composite =
      ReadHasRealComposite(r.Sub(r.U32("image resources length"), "image resources"));
  ByteReader section =
      r.Sub(r.Length(header.shape.large, "layer and mask info length"), "layer and mask info");
  LayerInfo info;
  if (section.Remaining() > 0) {
    ByteReader layer_info =
        section.Sub(section.Length(header.shape.large, "layer info length"), "layer info");
    info = ReadLayerInfo(layer_info, header.shape, limits, budget, options.leave_pixels_stored);
    if (section.Remaining() >= 4) {
      section.Skip(section.U32("global layer mask info length"), "global layer mask info");
    }
    if (info.records.empty()) {
      if (auto block = FindLayersBlock(section, header.shape.large)) {
        const bool alpha = info.merged_has_alpha;
        info = ReadLayerInfo(*block, header.shape, limits, budget, options.leave_pixels_stored);
        info.merged_has_alpha |= alpha;
      }
    }
  }
  file.layers = BuildLayerTree(std::move(info.records), limits, r);
  const auto read_composite = [&] {
    if (!options.leave_pixels_stored || !LeaveCompositeStored(r, header, budget, file)) {
      ReadComposite(r, header, info.merged_has_alpha, budget, file);
    }
  };
  if (options.composite && options.composite_optional) {
    try {
      read_composite();
    } catch (const FileError&) {
      file.composite.clear();
      file.stored_composite.clear();
    }
  } else if (options.composite) {
    read_composite();
  }
  file.has_composite =
      real_composite && (!file.composite.empty() || !file.stored_composite.empty());
  file.warnings = CollectWarnings(file.layers);
  return file;
}

LayeredFile ReadLayeredFile(const std::string& path, const LayeredLimits& limits,
                            const LayeredReadOptions& options) {
  const StoredBytes bytes = ReadPaintingBytes(path, options.composite);
  LayeredFile file =
      ParseLayeredFile(std::string_view(bytes.data.get(), bytes.size), path, limits, options);
  if (options.leave_pixels_stored) file.stored_bytes = bytes.data;
  return file;
}
