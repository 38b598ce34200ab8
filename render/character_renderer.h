#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "picture/rgba_image.h"
#include "render/document_model.h"
#include "render/document_state.h"
#include "render/pixel_region.h"

struct RenderSettings {
  double scale = 1;  // 0.25 .. 8, the frame's size times the document's
  // The colour under the character; nullopt: transparent.
  std::optional<std::array<uint8_t, 3>> background = std::array<uint8_t, 3>{255, 255, 255};
  std::vector<std::string> choose;  // triggers turned on, as the page's address chooses them
  bool still = false;               // animations hold their first step
};

// Which pictures a moment draws, bottom first, as indices of the renderer's pictures: equal
// keys draw equal frames.
struct StateKey {
  std::vector<uint32_t> pictures;

  friend bool operator==(const StateKey&, const StateKey&) = default;
};

// The most pixels a frame may have, composed or scaled: 8192 x 8192.
inline constexpr int64_t kMaxFramePixels = int64_t{1} << 26;

// A lip-sync document drawn as its preview page draws it, at any moment of a song. One thread
// at a time: it keeps the last frame and the state it asks about.
class CharacterRenderer {
 public:
  // Reads the document and every picture it may draw, each once (paths relative to the
  // document's folder; one outside it is refused as the page refuses it). Throws FileError with
  // the path and the reason: a document that cannot be read or is not well-formed XML, a frame
  // too large to draw, a choice nothing in the document offers, a picture missing, damaged or
  // outside the document's folder.
  static CharacterRenderer Open(const std::string& document_path, const RenderSettings& settings);

  // The frame's size: the document's Size (256 x 256 without one) times the scale, rounded, at
  // least 1.
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // The pictures drawn at song time t (seconds) with the phoneme symbol (nullopt: between
  // phonemes, the default mouth). Animations run from 0 on their intervals unless still.
  StateKey KeyAt(double t, const std::optional<std::string>& symbol) const;

  // The frame of a key: its pictures laid over each other bottom first from the top-left corner,
  // each at its own size, cut to the document's size, on the background, then scaled. The last
  // frame is kept, and only where the pictures that differ from it lie is drawn again. The
  // picture stays valid until the next call.
  const RgbaImage& Frame(const StateKey& key);

 private:
  // A picture as it is laid: the part of it inside the frame that is not transparent, and where
  // that part starts.
  struct Picture {
    int32_t left = 0, top = 0;
    RgbaImage pixels;
  };

  CharacterRenderer() = default;
  PixelRegion Bounds(uint32_t picture) const;
  void LayPicture(uint32_t picture, const PixelRegion& region, RgbaImage& onto) const;
  void FillBackground(const PixelRegion& region, RgbaImage& image) const;

  std::unique_ptr<DocumentModel> model_;
  mutable DocumentState state_;
  bool still_ = false;
  std::optional<std::array<uint8_t, 3>> background_;
  int32_t canvas_width_ = 0, canvas_height_ = 0;  // the document's size
  int32_t width_ = 1, height_ = 1;                // after scaling
  std::vector<Picture> pictures_;
  std::unordered_map<const ModelEntry*, uint32_t> picture_of_entry_;

  // The last frame and its key.
  std::optional<StateKey> last_key_;
  RgbaImage composed_;
  RgbaImage scaled_;
};
