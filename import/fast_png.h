#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGBA PNG written for speed rather than size, row by row from the top: each drawn row
// with the Up filter and zlib at level 1, each run of transparent rows as ready-made compressed
// zeros, so that the many empty rows of a part picture cost almost nothing.
class FastPngWriter {
 public:
  FastPngWriter(int32_t width, int32_t height);
  ~FastPngWriter();
  FastPngWriter(const FastPngWriter&) = delete;
  FastPngWriter& operator=(const FastPngWriter&) = delete;

  // The next row, width x 4 bytes; only bytes first..last-1 of it may be other than zero.
  void AddRow(const uint8_t* rgba, size_t first, size_t last);
  // The next count rows, every byte zero.
  void AddEmptyRows(int32_t count);
  // The whole file; every row must have been added.
  std::string Finish();

 private:
  void Deflate(const uint8_t* bytes, size_t size, int flush);

  int32_t width_;
  int32_t height_;
  int32_t rows_ = 0;
  size_t row_bytes_;
  z_stream z_{};
  std::string idat_;  // the zlib stream
  uLong adler_ = 1;
  bool pending_ = false;  // rows were given to zlib since its last full flush
  std::vector<uint8_t> filtered_;
  std::vector<uint8_t> previous_;
  bool previous_empty_ = true;
  size_t filtered_first_ = 0;  // bytes of filtered_ after its filter byte that may be non-zero
  size_t filtered_last_ = 0;
};

// The same for a whole picture at once.
std::string EncodeFastPng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
