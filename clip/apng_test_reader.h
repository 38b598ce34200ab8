#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "picture/rgba_image.h"

// Reads an animated PNG back for tests: every frame composed onto the canvas as a viewer shows
// it, with its delay. Throws std::runtime_error saying what is wrong when a chunk's CRC, the
// sequence numbers, the frame count or the pixel data do not add up. Reads 8-bit RGB and RGBA
// without interlace, the only kinds this program writes.

// One frame as stored: its rectangle, delay and operations, and the whole canvas once it is
// drawn (before its dispose operation).
struct ApngTestFrame {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t delay_num = 0;
  uint16_t delay_den = 0;  // as stored: 0 means 100
  uint8_t dispose_op = 0;
  uint8_t blend_op = 0;
  RgbaImage canvas;  // straight RGBA, also for RGB files (alpha 255)

  double DelaySeconds() const;
};

struct ApngTestContent {
  int32_t width = 0;
  int32_t height = 0;
  bool has_alpha = false;  // colour type RGBA (else RGB)
  uint32_t num_frames = 0;
  uint32_t num_plays = 0;
  bool default_image_is_frame = false;  // the IDAT image is the first frame
  std::vector<ApngTestFrame> frames;

  // The delays added up: the length of one loop.
  double TotalSeconds() const;
  // The canvas shown at seconds after the loop's start (0 <= seconds < TotalSeconds()).
  const RgbaImage& CanvasAt(double seconds) const;
};

ApngTestContent ReadApngForTest(std::string_view bytes);
ApngTestContent ReadApngFileForTest(const std::string& path);
