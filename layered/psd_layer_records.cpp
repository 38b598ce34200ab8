/*
 * Reads a document's layer info block in two passes, because every layer record comes before any
 * channel data. The first pass reads each record in turn: bounds, channel list, blend mode, mask
 * record, blending ranges, name, and tagged blocks. Tagged blocks are looked up in a table that
 * sets feature bits and may run a reader. The second pass walks the channel data in record order.
 * It either decodes the data into RGBA and an 8-bit mask, or checks and keeps the packed bytes as
 * stored channels. A DecodeBudget shared across the whole file is charged for every buffer the
 * layers keep.
 */
#include "layered/psd_layer_records.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/shown_text.h"
#include "base/utf8.h"
#include "layered/blend_modes.h"
#include "layered/channel_decode.h"
#include "layered/placed_layer.h"

namespace {

// One entry of a record's channel list. Id -1 goes to the alpha slot, 0 to 2 are colour channels,
// -2 is the user mask and -3 is the real mask. The length covers the channel's 2-byte compression
// word as well as its data, so a length below 2 holds nothing.
struct ChannelEntry {
  int16_t id = 0;
  uint64_t length = 0;
};

// When has_real is set, the first rect, colour and flags describe one mask and the real_* fields
// describe the other. ReadChannelData then decodes only the channel with id -3.
struct MaskRecord {
  LayerRect rect;
  uint8_t default_color = 0;
  uint8_t flags = 0;
  bool has_real = false;  // a second mask record: the user mask when a vector mask also exists
  LayerRect real_rect;
  uint8_t real_default_color = 0;
  uint8_t real_flags = 0;
  // 255 means full density, and ReadChannelData softens the mask only below it. A feather of 0
  // likewise leaves the mask unmarked.
  uint8_t density = 255;
  double feather = 0;
};

// A record together with what its channel data need later, since that data is read only after all
// records.
struct PendingRecord {
  LayerRecord record;
  std::vector<ChannelEntry> channels;
  std::optional<MaskRecord> mask;
  // Set by an enabled vmsk or vsms block. ReadAdditionalInfo turns it into either the shape
  // feature or the vector-mask feature.
  bool vector_mask = false;
};

// Bit masks tested on a mask record's flags byte.
constexpr uint8_t kMaskDisabled = 1u << 1;
constexpr uint8_t kMaskFromRendering = 1u << 3;
constexpr uint8_t kMaskHasParameters = 1u << 4;

// The stored order is top, left, bottom, right.
LayerRect ReadRect(ByteReader& r, const char* field) {
  LayerRect rect;
  rect.top = r.I32(field);
  rect.left = r.I32(field);
  rect.bottom = r.I32(field);
  rect.right = r.I32(field);
  return rect;
}

// The mask parameters: densities and feathers of the user and the vector mask.
void ReadMaskParameters(ByteReader& r, MaskRecord& mask) {
  // Each bit says whether its field follows; an absent field keeps its default. The vector mask's
  // values are read only to move past them.
  const uint8_t present = r.U8("mask parameter flags");
  if (present & 1) mask.density = r.U8("user mask density");
  if (present & 2) {
    // The 64 bits are copied unchanged into the double, which memcpy does without breaking
    // aliasing rules.
    const uint64_t bits = r.U64("user mask feather");
    std::memcpy(&mask.feather, &bits, sizeof bits);
  }
  if (present & 4) r.U8("vector mask density");
  if (present & 8) r.U64("vector mask feather");
}

std::optional<MaskRecord> ReadMaskRecord(ByteReader r) {
  // A mask data length of zero means the layer has no mask.
  if (r.Remaining() == 0) return std::nullopt;
  MaskRecord mask;
  mask.rect = ReadRect(r, "layer mask bounds");
  mask.default_color = r.U8("layer mask default colour");
  mask.flags = r.U8("layer mask flags");
  // A longer record carries the real mask's flags, colour and bounds and then the parameters.
  if (r.Remaining() >= 18) {
    mask.has_real = true;
    mask.real_flags = r.U8("real layer mask flags");
    mask.real_default_color = r.U8("real layer mask default colour");
    mask.real_rect = ReadRect(r, "real layer mask bounds");
  }
  // Parameters are read only when the flag is set and bytes remain, so a record that sets the flag
  // but ends early is taken without them.
  if ((mask.flags & kMaskHasParameters) && r.Remaining() > 0) ReadMaskParameters(r, mask);
  return mask;
}

// Latin-1 as the fall-back for the short name: the Unicode name replaces it in any file
// written in this century.
std::string NameOfPascal(std::string_view bytes) {
  std::string name;
  // Each byte is taken as the code point of the same value, so 0xE9 becomes U+00E9.
  for (const char c : bytes) AppendUtf8(name, static_cast<unsigned char>(c));
  return name;
}

std::string NameOfUtf16(ByteReader r) {
  const uint32_t count = r.U32("Unicode layer name length");
  // All count*2 bytes are required before the loop starts. Widening to 64 bits keeps a count near
  // 2^32 from wrapping.
  r.Require(uint64_t{count} * 2, "Unicode layer name");
  std::string name;
  for (uint32_t i = 0; i < count; ++i) {
    char32_t unit = r.U16("Unicode layer name");
    // A high surrogate followed by another unit consumes both. D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = 0x1F600. A non-low second unit turns the pair into one U+FFFD, and a lone
    // surrogate, including a high one in the last position, also becomes U+FFFD.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
      const char32_t low = r.U16("Unicode layer name");
      ++i;
      unit = (low >= 0xDC00 && low < 0xE000) ? 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)
                                             : 0xFFFD;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      unit = 0xFFFD;
    }
    // Only a NUL in the last position is dropped; earlier NULs are kept in the name.
    if (unit == 0 && i + 1 == count) break;  // the trailing NUL some writers add
    AppendUtf8(name, unit);
  }
  return name;
}

// True when any channel's blend-if range is narrowed from the full 0..255 for source or backdrop.
bool HasBlendIfRanges(std::string_view ranges) {
  // Each 4-byte range counts as full only when it is exactly 00 00 FF FF. A trailing group shorter
  // than 4 bytes is ignored, and an empty string gives false.
  for (size_t i = 0; i + 4 <= ranges.size(); i += 4) {
    const auto* p = reinterpret_cast<const unsigned char*>(ranges.data() + i);
    if (p[0] != 0 || p[1] != 0 || p[2] != 0xFF || p[3] != 0xFF) return true;
  }
  return false;
}

// The layer effects descriptor keeps one "enab" boolean per effect and a master switch; any
// enabled effect under an enabled master switch changes the picture.
bool HasEnabledEffects(std::string_view descriptor) {
  // The raw bytes are searched for the key, its type and its value rather than parsed. The
  // explicit lengths keep the embedded NUL and the 0x01 byte inside each pattern. A master switch
  // that is off wins over any enabled effect.
  static constexpr std::string_view kMasterOff("masterFXSwitchbool\0", 19);
  static constexpr std::string_view kEnabled("enabbool\1", 9);
  if (descriptor.find(kMasterOff) != std::string_view::npos) return false;
  return descriptor.find(kEnabled) != std::string_view::npos;
}

void ReadUnicodeName(ByteReader& block, PendingRecord& pending) {
  std::string name = NameOfUtf16(block);
  // An empty Unicode name leaves the Pascal name from the record in place.
  if (!name.empty()) pending.record.layer.name = std::move(name);
}

void ReadSectionDivider(ByteReader& block, PendingRecord& pending) {
  const uint32_t type = block.U32("section divider type");
  // Types 1 and 2 mark a group record and 3 a divider; any other type leaves the record a plain
  // layer.
  if (type == 1 || type == 2) pending.record.section = SectionKind::kGroup;
  if (type == 3) pending.record.section = SectionKind::kDivider;
  // Tag only checks the signature, so Skip then passes it. A known blend key found here overrides
  // the record's own blend mode.
  if (block.Remaining() >= 8 && block.Tag("8BIM")) {
    block.Skip(4, "section divider signature");
    const std::string_view blend = block.Bytes(4, "section divider blend mode");
    if (const BlendModeRow* row = BlendModeOfKey(blend)) pending.record.layer.blend_mode = row->mode;
  }
}

void ReadFillOpacity(ByteReader& block, PendingRecord& pending) {
  pending.record.layer.fill_opacity = block.U8("fill opacity");
}

void ReadKnockout(ByteReader& block, PendingRecord& pending) {
  if (block.U8("knockout") != 0) pending.record.layer.features |= kFeatureKnockout;
}

void ReadEffects(ByteReader& block, PendingRecord& pending) {
  // The whole rest of the block is passed to HasEnabledEffects.
  if (HasEnabledEffects(block.Bytes(block.Remaining(), "layer effects"))) {
    pending.record.layer.features |= kFeatureEffects;
  }
}

void ReadOldEffects(ByteReader& block, PendingRecord& pending) {
  block.U16("layer effects version");
  // The common state record is always counted; any further one is an effect.
  if (block.U16("layer effects count") > 1) pending.record.layer.features |= kFeatureEffects;
}

void ReadVectorMask(ByteReader& block, PendingRecord& pending) {
  block.U32("vector mask version");
  const uint32_t flags = block.U32("vector mask flags");
  // Flags bit value 4 set means the vector mask is disabled, so only an enabled one counts.
  if ((flags & 4u) == 0) pending.vector_mask = true;  // bit 2: disabled
}

void ReadSmartObjectPlacement(ByteReader& block, PendingRecord& pending) {
  pending.record.layer.features |= SmartObjectPlacementFeatures(block);
}

void ReadPlacedLayerPlacement(ByteReader& block, PendingRecord& pending) {
  pending.record.layer.features |= PlacedLayerPlacementFeatures(block);
}

// Every tagged block of a layer record the reader knows: whether its length takes 8 bytes in the
// large document variant, the feature it marks (a layer the compositor cannot draw by itself),
// and what reads it. Any other block is skipped.
struct TaggedBlock {
  std::string_view key;
  bool long_in_large;
  uint32_t feature;
  void (*read)(ByteReader& block, PendingRecord& pending);
};
// Lookup is a linear search by key, so row order does not matter. A row with a null reader only
// adds its feature bit.
constexpr TaggedBlock kTaggedBlocks[] = {
    {"luni", false, 0, ReadUnicodeName},
    {"lsct", false, 0, ReadSectionDivider},
    {"lsdk", false, 0, ReadSectionDivider},
    {"iOpa", false, 0, ReadFillOpacity},
    {"knko", false, 0, ReadKnockout},
    {"lfx2", false, 0, ReadEffects},
    {"lmfx", false, 0, ReadEffects},
    {"lrFX", false, 0, ReadOldEffects},
    {"vmsk", false, 0, ReadVectorMask},
    {"vsms", false, 0, ReadVectorMask},
    // Adjustment layers.
    {"levl", false, kFeatureAdjustment, nullptr},
    {"curv", false, kFeatureAdjustment, nullptr},
    {"brit", false, kFeatureAdjustment, nullptr},
    {"blnc", false, kFeatureAdjustment, nullptr},
    {"blwh", false, kFeatureAdjustment, nullptr},
    {"hue2", false, kFeatureAdjustment, nullptr},
    {"hue ", false, kFeatureAdjustment, nullptr},
    {"selc", false, kFeatureAdjustment, nullptr},
    {"thrs", false, kFeatureAdjustment, nullptr},
    {"nvrt", false, kFeatureAdjustment, nullptr},
    {"post", false, kFeatureAdjustment, nullptr},
    {"mixr", false, kFeatureAdjustment, nullptr},
    {"grdm", false, kFeatureAdjustment, nullptr},
    {"phfl", false, kFeatureAdjustment, nullptr},
    {"expA", false, kFeatureAdjustment, nullptr},
    {"vibA", false, kFeatureAdjustment, nullptr},
    {"clrL", false, kFeatureAdjustment, nullptr},
    {"CgEd", false, kFeatureAdjustment, nullptr},
    // Fills, text, shapes, placed documents and artboards.
    {"SoCo", false, kFeatureFill, nullptr},
    {"GdFl", false, kFeatureFill, nullptr},
    {"PtFl", false, kFeatureFill, nullptr},
    {"TySh", false, kFeatureText, nullptr},
    {"tySh", false, kFeatureText, nullptr},
    {"vstk", false, kFeatureShape, nullptr},
    {"vogk", false, kFeatureShape, nullptr},
    {"SoLd", false, kFeatureSmartObject, ReadSmartObjectPlacement},
    {"PlLd", false, kFeatureSmartObject, ReadPlacedLayerPlacement},
    {"SoLE", false, kFeatureSmartObject, ReadSmartObjectPlacement},
    {"artb", false, kFeatureArtboard, nullptr},
    {"artd", false, kFeatureArtboard, nullptr},
    {"abdd", false, kFeatureArtboard, nullptr},
    // Blocks read by nothing here whose length is long in the large variant.
    {"LMsk", true, 0, nullptr},
    {"Lr16", true, 0, nullptr},
    {"Lr32", true, 0, nullptr},
    {"Layr", true, 0, nullptr},
    {"Mt16", true, 0, nullptr},
    {"Mt32", true, 0, nullptr},
    {"Mtrn", true, 0, nullptr},
    {"Alph", true, 0, nullptr},
    {"FMsk", true, 0, nullptr},
    {"lnk2", true, 0, nullptr},
    {"FEid", true, 0, nullptr},
    {"FXid", true, 0, nullptr},
    {"PxSD", true, 0, nullptr},
};

// Every key has four characters and one row.
constexpr bool TaggedBlocksAreWellKeyed() {
  for (size_t i = 0; i < std::size(kTaggedBlocks); ++i) {
    if (kTaggedBlocks[i].key.size() != 4) return false;
    for (size_t j = i + 1; j < std::size(kTaggedBlocks); ++j) {
      if (kTaggedBlocks[i].key == kTaggedBlocks[j].key) return false;
    }
  }
  return true;
}
// A key that is not four characters long, or one that appears twice, stops the build.
static_assert(TaggedBlocksAreWellKeyed());

const TaggedBlock* TaggedBlockOf(std::string_view key) {
  for (const TaggedBlock& block : kTaggedBlocks) {
    if (block.key == key) return &block;
  }
  return nullptr;
}

// The walk stops once fewer than 12 bytes remain, which is too few for a signature, a key and a
// length. Table features are gathered apart from the layer's own features so the vector-mask rule
// below can rewrite them.
void ReadAdditionalInfo(ByteReader r, const DocumentShape& shape, PendingRecord& pending) {
  Layer& layer = pending.record.layer;
  uint32_t fill_or_mask_features = 0;
  while (r.Remaining() >= 12) {
    if (!r.Tag("8BIM") && !r.Tag("8B64")) {
      r.Fail(MadeText("additional layer info of layer \"{name}\" has no 8BIM signature",
                      {MadeValue("name", ShownName(layer.name))}));
    }
    r.Skip(4, "additional layer info signature");
    const TaggedBlock* known = TaggedBlockOf(r.Bytes(4, "additional layer info key"));
    // The length takes 8 bytes only in a large document and only for a row marked long. An unknown
    // key is always read with a 4-byte length.
    const bool long_length = shape.large && known != nullptr && known->long_in_large;
    const uint64_t length =
        long_length ? r.U64("additional layer info length") : r.U32("additional layer info length");
    // Sub moves r past the whole block, so the loop continues correctly even when a reader reads
    // less than the block holds.
    ByteReader block = r.Sub(length, "additional layer info");
    if (known == nullptr) continue;
    fill_or_mask_features |= known->feature;
    if (known->read != nullptr) known->read(block, pending);
  }
  // A fill or a stroke with a vector mask is a shape layer; its stored pixels show the shape.
  if (pending.vector_mask) {
    // For example, SoCo with an enabled vmsk loses kFeatureFill and gains kFeatureShape, while a
    // vmsk alone gives kFeatureVectorMask.
    if (fill_or_mask_features & (kFeatureFill | kFeatureShape)) {
      fill_or_mask_features = (fill_or_mask_features & ~kFeatureFill) | kFeatureShape;
    } else {
      fill_or_mask_features |= kFeatureVectorMask;
    }
  }
  // Combined with OR so that bits set by the block readers, such as effects or knockout, are kept.
  layer.features |= fill_or_mask_features;
}

// Reads one record and leaves r at the start of the next one. The channel lengths are only noted
// here; the channel data come later.
PendingRecord ReadRecord(ByteReader& r, const DocumentShape& shape, int index) {
  PendingRecord pending;
  Layer& layer = pending.record.layer;
  layer.bounds = ReadRect(r, "layer bounds");
  const uint16_t channels = r.U16("layer channel count");
  if (channels > 56) {
    r.Fail(MadeText(
        "layer {index} has {count} channels (at most 56)",
        {MadeValue("index", std::to_string(index)), MadeValue("count", std::to_string(channels))}));
  }
  for (uint16_t c = 0; c < channels; ++c) {
    ChannelEntry entry;
    entry.id = r.I16("channel id");
    // The length takes 8 bytes in the large variant and 4 otherwise.
    entry.length = r.Length(shape.large, "channel data length");
    pending.channels.push_back(entry);
  }
  if (!r.Tag("8BIM")) {
    r.Fail(MadeText("layer {index} has no 8BIM blend signature",
                    {MadeValue("index", std::to_string(index))}));
  }
  r.Skip(4, "blend mode signature");
  const std::string_view blend = r.Bytes(4, "blend mode key");
  const BlendModeRow* row = BlendModeOfKey(blend);
  // An unknown blend key falls back to normal instead of failing.
  layer.blend_mode = row != nullptr ? row->mode : BlendMode::kNormal;
  layer.opacity = r.U8("layer opacity");
  layer.clipping = r.U8("layer clipping") != 0;
  const uint8_t flags = r.U8("layer flags");
  // Flags bit value 2 set means the layer is hidden.
  layer.visible = (flags & 2u) == 0;
  r.Skip(1, "layer filler");
  // The extra data get their own reader, so the record ends exactly at its stated length whatever
  // is left unread.
  ByteReader extra = r.Sub(r.U32("layer extra data length"), "layer extra data");
  pending.mask = ReadMaskRecord(extra.Sub(extra.U32("layer mask data length"), "layer mask data"));
  const std::string_view ranges =
      extra.Bytes(extra.U32("blending ranges length"), "blending ranges");
  if (HasBlendIfRanges(ranges)) layer.features |= kFeatureBlendIf;
  const uint8_t name_length = extra.U8("layer name length");
  layer.name = NameOfPascal(extra.Bytes(name_length, "layer name"));
  // The name and its length byte together are padded to a multiple of 4. Length 5 gives 6 bytes
  // and 2 bytes of padding; length 3 gives 4 and none. The padding is clamped to what remains.
  extra.Skip(std::min<uint64_t>((4 - (1 + name_length) % 4) % 4, extra.Remaining()),
             "layer name padding");
  ReadAdditionalInfo(extra, shape, pending);
  if (layer.blend_mode == BlendMode::kDissolve) layer.features |= kFeatureDissolve;
  // A fill opacity below 255 is marked only for a group record, or for a blend mode whose row sets
  // fill_inside.
  if (layer.fill_opacity != 255) {
    const bool apart = pending.record.section == SectionKind::kGroup ||
                       BlendModeRowOf(layer.blend_mode).fill_inside;
    if (apart) layer.features |= kFeatureFillOpacity;
  }
  if (pending.mask && pending.mask->feather > 0) layer.features |= kFeatureMaskFeather;
  return pending;
}

// Fails on negative or oversized sides, or when the pixel count exceeds the per-layer limit.
void CheckBounds(const LayerRect& rect, const LayeredLimits& limits, const ByteReader& r,
                 const MadeText& what) {
  if (rect.Width() < 0 || rect.Height() < 0 || rect.Width() > kMaxSideLarge ||
      rect.Height() > kMaxSideLarge) {
    r.Fail(MadeText(
        "{what} bounds {left},{top} to {right},{bottom} are out of range",
        {MadeValue("what", what), MadeValue("left", std::to_string(rect.left)),
         MadeValue("top", std::to_string(rect.top)), MadeValue("right", std::to_string(rect.right)),
         MadeValue("bottom", std::to_string(rect.bottom))}));
  }
  if (rect.Width() * rect.Height() > limits.max_layer_pixels) {
    r.Fail(MadeText(
        "{what} has {count} pixels, more than the limit of {limit}",
        {MadeValue("what", what), MadeValue("count", std::to_string(rect.Width() * rect.Height())),
         MadeValue("limit", std::to_string(limits.max_layer_pixels))}));
  }
}

// A 16-bit big-endian sample is scaled with rounding. 0x8000 gives (32768*255 + 32767) / 65535 =
// 128, and 65535 gives 255.
uint8_t To8(const uint8_t* sample, int depth) {
  if (depth == 8) return sample[0];
  const unsigned value = (unsigned{sample[0]} << 8) | sample[1];
  return static_cast<uint8_t>((value * 255 + 32767) / 65535);
}

// Whether a layer can leave its pixels stored: 8-bit RGB, every colour and transparency channel
// it has raw or RLE-packed, and at least one of them.
bool CanLeaveStored(ByteReader r, const PendingRecord& pending, const DocumentShape& shape) {
  if (shape.depth != 8 || shape.grayscale) return false;
  int stored = 0;
  for (const ChannelEntry& channel : pending.channels) {
    ByteReader data = r.Sub(channel.length, "channel data");
    if (channel.length < 2 || channel.id < -1 || channel.id > 2) continue;
    if (data.U16("channel compression") > 1) return false;
    ++stored;
  }
  return stored > 0;
}

// Decodes one record's channels into its RGBA (and 16-bit RGBA) and its mask, or with leave_stored
// keeps the channels of a layer that can leave them packed as StoredChannels.
void ReadChannelData(ByteReader& r, PendingRecord& pending, const DocumentShape& shape,
                     const LayeredLimits& limits, DecodeBudget& budget, bool leave_stored) {
  // Decided before any channel is read; r itself moves through every channel below.
  const bool leave = leave_stored && CanLeaveStored(r, pending, shape);
  Layer& layer = pending.record.layer;
  const MadeText what("layer \"{name}\"", {MadeValue("name", ShownName(layer.name))});
  // Some writers give an empty fill layer a bottom above its top: it has no pixels.
  if (layer.bounds.Width() < 0 || layer.bounds.Height() < 0) {
    // For example, top 10 and bottom 5 become a zero-height rect at 10 by left, which has no
    // pixels and passes CheckBounds.
    layer.bounds = {layer.bounds.top, layer.bounds.left, layer.bounds.top, layer.bounds.left};
  }
  CheckBounds(layer.bounds, limits, r, what);
  const int64_t pixels = layer.bounds.Width() * layer.bounds.Height();
  // Group and divider records get no pixels even when they list colour channels.
  const bool has_pixels = pending.record.section == SectionKind::kLayer && pixels > 0;
  if (has_pixels && !leave) {
    // The budget is charged before allocating. Alpha starts at 255, so a layer with no -1 channel
    // is opaque, with colour 0 until its channels fill it.
    budget.Take(pixels * 4, r, what);
    layer.rgba.assign(static_cast<size_t>(pixels) * 4, 0);
    for (int64_t i = 0; i < pixels; ++i) layer.rgba[i * 4 + 3] = 255;
  }
  const MaskRecord* mask = pending.mask ? &*pending.mask : nullptr;
  std::vector<uint8_t> plane;
  for (const ChannelEntry& channel : pending.channels) {
    // Sub is taken before the length check, so skipped channels still move r forward.
    ByteReader data = r.Sub(channel.length, "channel data");
    if (channel.length < 2) continue;
    const auto compression = static_cast<ChannelCompression>(data.U16("channel compression"));
    if (static_cast<uint16_t>(compression) > 3) {
      data.Fail(
          MadeText("{what} channel {channel} has unknown compression {compression}",
                   {MadeValue("what", what), MadeValue("channel", std::to_string(channel.id)),
                    MadeValue("compression", std::to_string(static_cast<uint16_t>(compression)))}));
    }
    // With a real mask record only channel -3 is decoded as the mask; without one, only channel -2
    // is.
    const bool user_mask = channel.id == -2 && mask && !mask->has_real;
    const bool real_mask = channel.id == -3 && mask && mask->has_real;
    const int colour_channels = shape.grayscale ? 1 : 3;
    const bool colour = channel.id >= -1 && channel.id < colour_channels;
    // Channel -1 counts as colour, and grayscale has only channel 0. Any other channel is skipped
    // after r has moved past it.
    if (!(has_pixels && colour) && !user_mask && !real_mask) continue;
    PlaneShape plane_shape{0, 0, shape.depth, shape.large};
    LayerRect rect = layer.bounds;
    if (user_mask || real_mask) {
      rect = real_mask ? mask->real_rect : mask->rect;
      // A mask without pixels (some writers give it a bottom above its top) hides nothing.
      if (rect.Empty()) continue;
      CheckBounds(rect, limits, r, MadeText("{what} mask", {MadeValue("what", what)}));
    }
    plane_shape.width = rect.Width();
    plane_shape.height = rect.Height();
    if (leave && colour) {
      // Checked now, so that a broken file is refused before anything is written from it.
      StoredChannel stored;
      // Channel -1 goes to alpha slot 3; a colour channel keeps its own id as its slot.
      stored.slot = channel.id == -1 ? 3 : channel.id;
      stored.packed = compression == ChannelCompression::kRle;
      ByteReader rest = data;
      if (stored.packed) {
        // The rows' starts are all a stored channel keeps beside the file's bytes.
        budget.Take((plane_shape.height + 1) * 8, r, what);
        stored.row_starts = PackedRowStarts(data, plane_shape, what);
        // rest is copied before PackedRowStarts reads from data, so stored.data begins right after
        // the compression word and spans row_starts.back() bytes.
        stored.data = rest.Bytes(stored.row_starts.back(), what);
      } else {
        stored.data = rest.Bytes(static_cast<uint64_t>(plane_shape.Bytes()), what);
      }
      layer.stored.push_back(std::move(stored));
      continue;
    }
    // The decoded plane lives only until the next channel: CheckBounds caps it, and only what
    // the layer keeps (its pixels, its mask) counts against the file's budget.
    if (user_mask || real_mask) budget.Take(plane_shape.width * plane_shape.height, r, what);
    plane.assign(static_cast<size_t>(plane_shape.Bytes()), 0);
    DecodePlanes(data, compression, plane_shape, 1, plane.data(), what);
    const int64_t count = plane_shape.width * plane_shape.height;
    const int step = shape.depth / 8;
    if (user_mask || real_mask) {
      const uint8_t flags = real_mask ? mask->real_flags : mask->flags;
      // A mask rendered from a vector mask repeats what the layer's stored pixels already show.
      if (flags & (kMaskDisabled | kMaskFromRendering)) continue;
      LayerMask out;
      out.bounds = rect;
      out.default_color = real_mask ? mask->real_default_color : mask->default_color;
      out.pixels.resize(static_cast<size_t>(count));
      // step is 1 or 2 bytes per sample, and each sample is narrowed to 8 bits.
      for (int64_t i = 0; i < count; ++i) out.pixels[i] = To8(&plane[i * step], shape.depth);
      // A density below full lets the hidden part show through in proportion.
      if (mask->density != 255) {
        const int hide = mask->density;
        // m becomes 255 - (255-m)*density/255, rounded. At density 128, m = 0 becomes 127 and m =
        // 255 stays 255. The user mask's density is applied whichever mask is kept.
        auto soften = [hide](uint8_t m) {
          return static_cast<uint8_t>(255 - ((255 - m) * hide + 127) / 255);
        };
        for (auto& m : out.pixels) m = soften(m);
        out.default_color = soften(out.default_color);
      }
      layer.mask = std::move(out);
      continue;
    }
    const int slot = channel.id == -1 ? 3 : channel.id;
    // A grayscale channel 0 fills slots 0 to 2; any other channel writes only its own slot.
    const int first = (slot == 0 && shape.grayscale) ? 0 : slot;
    const int last = (slot == 0 && shape.grayscale) ? 2 : slot;
    for (int s = first; s <= last; ++s) {
      uint8_t* out = layer.rgba.data() + s;
      // RGBA is interleaved, so writes step by 4 from the slot's offset.
      for (int64_t i = 0; i < count; ++i) out[i * 4] = To8(&plane[i * step], shape.depth);
    }
  }
}

}  // namespace

// An empty block yields no layers rather than an error. A negative count marks alpha in the
// composite: -3 means three layers and merged_has_alpha.
LayerInfo ReadLayerInfo(ByteReader info, const DocumentShape& shape, const LayeredLimits& limits,
                        DecodeBudget& budget, bool leave_stored) {
  LayerInfo result;
  if (info.Remaining() == 0) return result;
  const int16_t stored_count = info.I16("layer count");
  result.merged_has_alpha = stored_count < 0;
  const int count = stored_count < 0 ? -int{stored_count} : stored_count;
  if (count > limits.max_layers) {
    info.Fail(MadeText("layer count {count} is above the limit of {limit}",
                       {MadeValue("count", std::to_string(count)),
                        MadeValue("limit", std::to_string(limits.max_layers))}));
  }
  std::vector<PendingRecord> pending;
  pending.reserve(static_cast<size_t>(count));
  // Every record is read first because all channel data follow the last record. The channel data
  // are then consumed in record order, and only each record's LayerRecord is kept in the result.
  for (int i = 0; i < count; ++i) pending.push_back(ReadRecord(info, shape, i));
  for (PendingRecord& record : pending) {
    ReadChannelData(info, record, shape, limits, budget, leave_stored);
    result.records.push_back(std::move(record.record));
  }
  return result;
}
