#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_sink.h"
#include "clip/clip_writer.h"
#include "document/atomic_save.h"

// An animated PNG that loops forever: the first picture is the default image, each later one only
// the rectangle that changed since the picture before it, so that a singing character costs
// little more than its mouths. Each picture is filtered and compressed as it comes; the file is
// assembled at Finish, when the frame count is known, and saved whole by SaveFileAtomically.
//
// Frame k of the clip shows the moment k/fps. Each picture is shown for exactly its frames/fps
// seconds (several frames of the file when that does not fit one delay), except the last, which
// lasts until length_seconds, so that the loop is as long as the track it goes with. Pictures
// that would begin less than 11 ms before that end are left out: browsers show such short
// delays for 100 ms, which would make every loop longer than the track.
//
// Memory: the picture before and every picture's compressed rectangle, about the file's size.
class ApngWriter : public ClipWriter {
 public:
  // The most pixels one frame may have (256 MiB as RGBA): a larger shape is refused before
  // anything is allocated.
  static constexpr int64_t kMaxFramePixels = int64_t{1} << 26;
  // The most frames a second: a frame's delay is a fraction of two 16-bit numbers.
  static constexpr int32_t kMaxFps = 65535;

  // Throws FileError (with path) when a frame of shape would have more than kMaxFramePixels
  // pixels, and std::invalid_argument for an empty shape, an fps out of 1..kMaxFps or a length
  // that is not a positive number of seconds.
  ApngWriter(std::string path, const ClipShape& shape, double length_seconds,
             ReplaceCheck may_replace = {});

  // picture has the shape's size; frames is at least 1.
  void AddFrame(const RgbaImage& picture, uint32_t frames) override;
  // Throws FileError with the path and the system's reason when the file cannot be saved, or the
  // catalogue's when a file that appeared at the path was kept. Nothing is written before.
  void Finish() override;

 private:
  // One picture as it will be stored: the rectangle that changed, compressed.
  struct StoredFrame {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    std::string compressed;  // the zlib stream of the filtered rows
    uint64_t first_frame = 0;
    uint32_t frames = 0;
    std::array<uint8_t, 4> corner{};  // its top left pixel, for frames that change nothing
  };

  void WriteFile(const ByteSink& write) const;

  std::string path_;
  ClipShape shape_;
  double length_seconds_;
  ReplaceCheck may_replace_;
  size_t channels_;
  std::vector<uint8_t> shown_;  // the picture before, as given
  std::vector<StoredFrame> stored_;
  uint64_t frames_so_far_ = 0;
  bool finished_ = false;
};
