#pragma once

#include <cstdint>

#include "picture/rgba_image.h"

// The size and pace of a clip: every picture given has this size, and is shown for a whole
// number of frames of 1/fps seconds each.
struct ClipShape {
  int32_t width = 0;
  int32_t height = 0;
  int32_t fps = 30;
  bool transparent = false;  // the pictures' alpha is kept (else they are opaque)
};

// Where a clip's frames go: an animated PNG written by this program, or a video made by ffmpeg.
// The file appears at its path whole, at Finish, or not at all.
class ClipWriter {
 public:
  virtual ~ClipWriter() = default;
  // The next picture, shown for frames frames (at least 1).
  virtual void AddFrame(const RgbaImage& picture, uint32_t frames) = 0;
  // Ends the clip and puts the file in place; throws FileError with the path and the reason.
  virtual void Finish() = 0;
};
