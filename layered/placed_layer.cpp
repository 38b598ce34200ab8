#include "layered/placed_layer.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "layered/layered_file.h"

namespace {

// Every read of a descriptor names this one field: an error in it never reaches the user.
constexpr const char* kField = "placed layer descriptor";
// The only layout of a descriptor there is.
constexpr uint32_t kDescriptorVersion = 16;
// Descriptors and lists inside each other deeper than a placement's ever are.
constexpr int kMaxDepth = 16;
// A corner this close to a whole pixel is on it (the doubles of a plain move are exact).
constexpr double kPixelSlack = 1e-4;

// The walk ends at a value it cannot step over: a type without a known size, or too deep.
struct WalkEnds {};

// The values whose size is fixed, by their type.
struct FixedSize {
  std::string_view type;
  uint64_t bytes;
};
constexpr FixedSize kFixedSizes[] = {
    {"doub", 8}, {"UntF", 12}, {"long", 4}, {"comp", 8}, {"bool", 1},
};

// A class or key ID: its length, or four characters when the length is 0.
std::string_view Id(ByteReader& r) {
  const uint32_t length = r.U32(kField);
  return r.Bytes(length == 0 ? 4 : length, kField);
}

void SkipUnicode(ByteReader& r) { r.Skip(uint64_t{r.U32(kField)} * 2, kField); }

double Double(ByteReader& r) {
  const uint64_t bits = r.U64(kField);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void SkipValue(ByteReader& r, std::string_view type, int depth);

// Reads a descriptor's items, offering each to read_item (key, type, reader), which reads it and
// returns true, or leaves it to be stepped over.
template <typename ReadItem>
void ReadDescriptor(ByteReader& r, int depth, const ReadItem& read_item) {
  if (depth > kMaxDepth) throw WalkEnds{};
  SkipUnicode(r);  // the class's name
  Id(r);           // the class
  const uint32_t count = r.U32(kField);
  for (uint32_t i = 0; i < count; ++i) {
    const std::string_view key = Id(r);
    const std::string_view type = r.Bytes(4, kField);
    if (!read_item(key, type, r)) SkipValue(r, type, depth + 1);
  }
}

void SkipReference(ByteReader& r) {
  const uint32_t count = r.U32(kField);
  for (uint32_t i = 0; i < count; ++i) {
    const std::string_view form = r.Bytes(4, kField);
    if (form == "Idnt" || form == "indx") {
      r.Skip(4, kField);
      continue;
    }
    SkipUnicode(r);
    Id(r);
    if (form == "prop") {
      Id(r);
    } else if (form == "Enmr") {
      Id(r);
      Id(r);
    } else if (form == "rele") {
      r.Skip(4, kField);
    } else if (form == "name") {
      SkipUnicode(r);
    } else if (form != "Clss") {
      throw WalkEnds{};
    }
  }
}

void SkipValue(ByteReader& r, std::string_view type, int depth) {
  if (depth > kMaxDepth) throw WalkEnds{};
  for (const FixedSize& fixed : kFixedSizes) {
    if (fixed.type == type) return r.Skip(fixed.bytes, kField);
  }
  if (type == "Objc" || type == "GlbO") {
    ReadDescriptor(r, depth, [](std::string_view, std::string_view, ByteReader&) { return false; });
  } else if (type == "VlLs") {
    const uint32_t count = r.U32(kField);
    for (uint32_t i = 0; i < count; ++i) SkipValue(r, r.Bytes(4, kField), depth + 1);
  } else if (type == "TEXT") {
    SkipUnicode(r);
  } else if (type == "enum") {
    Id(r);
    Id(r);
  } else if (type == "type" || type == "GlbC") {
    SkipUnicode(r);
    Id(r);
  } else if (type == "alis" || type == "tdta") {
    r.Skip(r.U32(kField), kField);
  } else if (type == "obj ") {
    SkipReference(r);
  } else {
    throw WalkEnds{};
  }
}

// What the placement is made of, as far as the walk read it.
struct Placement {
  std::vector<std::vector<double>> corners;  // each quadrangle: x, y of four corners
  double width = 0;                          // of the placed document; 0 when not told
  double height = 0;
  bool warped = false;
};

// A list of eight numbers: the corners top left, top right, bottom right, bottom left.
void ReadCorners(ByteReader& r, Placement& placement) {
  std::vector<double> corners;
  const uint32_t count = r.U32(kField);
  for (uint32_t i = 0; i < count; ++i) {
    const std::string_view type = r.Bytes(4, kField);
    if (type != "doub") {
      SkipValue(r, type, 1);
      continue;
    }
    corners.push_back(Double(r));
  }
  if (corners.size() == 8) placement.corners.push_back(std::move(corners));
}

// A warp object: any style but none bends the document ('warpCustom' is a mesh).
bool ReadWarpStyle(std::string_view key, std::string_view type, ByteReader& r,
                   Placement& placement) {
  if (key != "warpStyle" || type != "enum") return false;
  Id(r);
  if (Id(r) != "warpNone") placement.warped = true;
  return true;
}

bool ReadSizeItem(std::string_view key, std::string_view type, ByteReader& r,
                  Placement& placement) {
  if ((key != "Wdth" && key != "Hght") || (type != "doub" && type != "UntF")) return false;
  if (type == "UntF") r.Skip(4, kField);  // the unit
  (key == "Wdth" ? placement.width : placement.height) = Double(r);
  return true;
}

bool ReadPlacementItem(std::string_view key, std::string_view type, ByteReader& r,
                       Placement& placement) {
  if ((key == "Trnf" || key == "nonAffineTransform") && type == "VlLs") {
    ReadCorners(r, placement);
    return true;
  }
  if ((key == "warp" || key == "quiltWarp") && type == "Objc") {
    ReadDescriptor(r, 1, [&](std::string_view k, std::string_view t, ByteReader& in) {
      return ReadWarpStyle(k, t, in, placement);
    });
    return true;
  }
  if (key == "Sz  " && type == "Objc") {
    ReadDescriptor(r, 1, [&](std::string_view k, std::string_view t, ByteReader& in) {
      return ReadSizeItem(k, t, in, placement);
    });
    return true;
  }
  return false;
}

bool Whole(double v) { return std::abs(v - std::round(v)) < kPixelSlack; }
bool Same(double a, double b) { return std::abs(a - b) < kPixelSlack; }

// Upright, unmirrored, on whole pixels and, when the document's size is told, of that size.
bool IsPlainMove(const std::vector<double>& c, double width, double height) {
  for (const double v : c) {
    if (!std::isfinite(v)) return true;  // no placement to judge
  }
  for (const double v : c) {
    if (!Whole(v)) return false;
  }
  const bool upright = Same(c[1], c[3]) && Same(c[0], c[6]) && Same(c[2], c[4]) &&
                       Same(c[5], c[7]) && c[2] > c[0] && c[5] > c[1];
  if (!upright) return false;
  if (width > 0 && !Same(c[2] - c[0], width)) return false;
  if (height > 0 && !Same(c[5] - c[1], height)) return false;
  return true;
}

uint32_t FeaturesOf(const Placement& placement) {
  uint32_t features = placement.warped ? uint32_t{kFeatureWarped} : 0;
  for (const std::vector<double>& corners : placement.corners) {
    if (!IsPlainMove(corners, placement.width, placement.height)) features |= kFeatureTransformed;
  }
  return features;
}

// Runs read over the block; what it read before the block ended or turned unreadable stands.
template <typename Read>
uint32_t Walk(ByteReader block, const Read& read) {
  Placement placement;
  try {
    read(block, placement);
  } catch (const WalkEnds&) {
  } catch (const FileError&) {
  }
  return FeaturesOf(placement);
}

}  // namespace

uint32_t SmartObjectPlacementFeatures(ByteReader block) {
  return Walk(block, [](ByteReader& r, Placement& placement) {
    r.Skip(8, kField);  // the block's own key and version
    if (r.U32(kField) != kDescriptorVersion) return;
    ReadDescriptor(r, 0, [&](std::string_view key, std::string_view type, ByteReader& in) {
      return ReadPlacementItem(key, type, in, placement);
    });
  });
}

uint32_t PlacedLayerPlacementFeatures(ByteReader block) {
  return Walk(block, [](ByteReader& r, Placement& placement) {
    r.Skip(8, kField);             // the block's type and version
    r.Skip(r.U8(kField), kField);  // the placed document's ID
    r.Skip(16, kField);            // page, pages, anti-aliasing, kind of layer
    std::vector<double> corners(8);
    for (double& corner : corners) corner = Double(r);
    placement.corners.push_back(std::move(corners));
    r.Skip(4, kField);  // the warp's version
    if (r.U32(kField) != kDescriptorVersion) return;
    ReadDescriptor(r, 0, [&](std::string_view key, std::string_view type, ByteReader& in) {
      return ReadWarpStyle(key, type, in, placement);
    });
  });
}
