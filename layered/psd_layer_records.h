#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layered/byte_reader.h"
#include "layered/layered_file.h"
#include "layered/layered_limits.h"

// What the whole document says about how its layers are stored.
struct DocumentShape {
  int depth = 8;
  bool large = false;
  bool grayscale = false;
};

// Counts the decoded bytes of one file against its limit.
class DecodeBudget {
 public:
  explicit DecodeBudget(int64_t max_bytes) : left_(max_bytes) {}
  void Take(int64_t bytes, const ByteReader& where, const MadeText& what) {
    if (bytes < 0 || bytes > left_) {
      where.Fail(MadeText("{what} would exceed the limit of decoded data for one file",
                          {MadeValue("what", what)}));
    }
    left_ -= bytes;
  }

 private:
  int64_t left_;
};

// How a record takes part in the group structure: the stack is stored bottom up, and a divider
// record opens (from below) the group whose own record closes it.
enum class SectionKind : uint8_t { kLayer, kGroup, kDivider };

struct LayerRecord {
  Layer layer;  // everything but path and children
  SectionKind section = SectionKind::kLayer;
};

struct LayerInfo {
  std::vector<LayerRecord> records;  // bottom to top, as stored
  bool merged_has_alpha = false;     // the composite's first extra channel is its transparency
};

// Reads the layer info block (records and their channel data). leave_stored: 8-bit RGB layers
// whose channels are raw or RLE-packed keep them stored (checked, not kept unpacked).
LayerInfo ReadLayerInfo(ByteReader info, const DocumentShape& shape, const LayeredLimits& limits,
                        DecodeBudget& budget, bool leave_stored = false);
