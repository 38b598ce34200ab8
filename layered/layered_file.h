#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/made_text.h"

// A layered painting as the reader gives it: the canvas, the layer tree and the composite the file
// stores. Pixels are straight (not premultiplied) RGBA, 8 bits a channel, row after row; a 16-bit
// document's values are rounded to 8 bits. Grayscale documents are given as RGB.

// A rectangle in canvas pixels; right and bottom are one past the last pixel. It may reach outside
// the canvas.
struct LayerRect {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;

  int64_t Width() const { return int64_t{right} - left; }
  int64_t Height() const { return int64_t{bottom} - top; }
  bool Empty() const { return Width() <= 0 || Height() <= 0; }
};

// The rectangle both a and b cover (empty when they do not meet).
inline LayerRect Intersect(const LayerRect& a, const LayerRect& b) {
  return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
          std::min(a.right, b.right)};
}

// The smallest rectangle that holds a and b; an empty one adds nothing.
inline LayerRect Unite(const LayerRect& a, const LayerRect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
          std::max(a.right, b.right)};
}

// Every blend mode of the format. kPassThrough is for groups only: their layers blend straight
// onto what lies below the group.
enum class BlendMode : uint8_t {
  kPassThrough,
  kNormal,
  kDissolve,
  kDarken,
  kMultiply,
  kColorBurn,
  kLinearBurn,
  kDarkerColor,
  kLighten,
  kScreen,
  kColorDodge,
  kLinearDodge,
  kLighterColor,
  kOverlay,
  kSoftLight,
  kHardLight,
  kVividLight,
  kLinearLight,
  kPinLight,
  kHardMix,
  kDifference,
  kExclusion,
  kSubtract,
  kDivide,
  kHue,
  kSaturation,
  kColor,
  kLuminosity,
};

// Lower-case English name of the mode ("color burn"), for messages.
const char* BlendModeName(BlendMode mode);

// What a layer has that the compositor cannot draw itself. Flags, so that one layer can carry
// several; each one set also gives a warning.
enum LayerFeature : uint32_t {
  kFeatureAdjustment = 1u << 0,    // adjustment layer: left out
  kFeatureFill = 1u << 1,          // solid, gradient or pattern fill: drawn from its stored pixels
  kFeatureEffects = 1u << 2,       // layer effects (shadows, strokes...): left out
  kFeatureText = 1u << 3,          // text: drawn from its stored pixels
  kFeatureShape = 1u << 4,         // vector shape or stroke: drawn from its stored pixels
  kFeatureVectorMask = 1u << 5,    // vector mask: left out
  kFeatureSmartObject = 1u << 6,   // placed document: drawn from its stored pixels
  kFeatureBlendIf = 1u << 7,       // blend-if ranges: left out
  kFeatureKnockout = 1u << 8,      // knockout: left out
  kFeatureMaskFeather = 1u << 9,   // feathered layer mask: drawn unfeathered
  kFeatureDissolve = 1u << 10,     // dissolve: its noise is not the painting program's noise
  kFeatureFillOpacity = 1u << 11,  // fill opacity of a group, or in a mode that treats it apart
  kFeatureArtboard = 1u << 12,     // artboard: its background colour is left out
  kFeatureTransformed = 1u << 13,  // placed scaled, turned, skewed or off whole pixels: as stored
  kFeatureWarped = 1u << 14,       // placed with a warp: drawn from its stored pixels
};

// A human name for one feature flag ("layer effects"), and what the compositor does with it
// ("are left out").
const char* LayerFeatureName(LayerFeature feature);
const char* LayerFeatureConsequence(LayerFeature feature);
// The catalogue's message of both, with "{layer}" for the layer's path.
const char* LayerFeatureMessage(LayerFeature feature);

// A layer mask: one 8-bit value per pixel of bounds (255 shows the layer), default_color outside.
struct LayerMask {
  LayerRect bounds;
  uint8_t default_color = 0;
  std::vector<uint8_t> pixels;
};

// A colour or transparency channel of an 8-bit layer that a read left packed in the file's bytes
// (LayeredFile::stored_bytes), unpacked a band of rows at a time by DecodeLayerRows.
struct StoredChannel {
  int slot = 0;                      // 0..2 colours, 3 transparency
  bool packed = false;               // RLE rows; raw rows when false
  std::string_view data;             // the samples after the compression word
  std::vector<uint64_t> row_starts;  // packed: where each row starts in data, and the end
};

// One layer or group. children run bottom to top, as the painting stacks them.
struct Layer {
  std::string name;  // UTF-8
  std::string path;  // the names of the groups above it and its own, joined by "/"
  bool is_group = false;
  bool visible = true;
  uint8_t opacity = 255;
  uint8_t fill_opacity = 255;  // scales the layer's own pixels, not its effects
  BlendMode blend_mode = BlendMode::kNormal;
  bool clipping = false;  // clipped to the nearest unclipped layer below it in the same group
  LayerRect bounds;
  std::vector<uint8_t> rgba;     // bounds.Width() x bounds.Height() x 4, empty for groups
  // Only from a read that leaves pixels stored: the channels of an 8-bit layer whose rgba is
  // left empty; a channel missing from it is 0, or 255 for transparency.
  std::vector<StoredChannel> stored;
  std::optional<LayerMask> mask;  // only an enabled mask
  uint32_t features = 0;          // LayerFeature flags
  std::vector<Layer> children;
  bool from_composite = false;  // no layer record: the file's composite image, made a layer

  bool HasPixels() const { return !rgba.empty() || !stored.empty(); }
};

// A feature of one layer that the compositor does not draw as the painting program does.
struct LayeredWarning {
  std::string layer_path;
  LayerFeature feature;
  bool in_visible_tree;  // the layer and all its groups are visible: the full composite shows it
  MadeText message;      // "Group/Shadow: layer effects are left out"
};

enum class LayeredColorMode : uint8_t { kGrayscale, kRgb };

struct LayeredFile {
  int32_t width = 0;
  int32_t height = 0;
  int depth = 8;  // 8 or 16 bits a channel
  LayeredColorMode color_mode = LayeredColorMode::kRgb;
  bool large_document = false;  // the PSB variant
  std::vector<Layer> layers;    // the top level, bottom to top
  // The picture the file stores as its own composite, width x height x 4. has_composite is false
  // when the file says the stored picture is not the real one (saved without it).
  std::vector<uint8_t> composite;
  // Only from a read that leaves pixels stored, for an 8-bit RGB file: the stored composite's
  // red, green and blue planes (slots 0..2) left in stored_bytes, composite left empty. They
  // hold the picture over white.
  std::vector<StoredChannel> stored_composite;
  bool has_composite = false;
  std::vector<LayeredWarning> warnings;
  // The file's bytes, kept when some layer left its pixels stored in them.
  std::shared_ptr<const char[]> stored_bytes;
};
