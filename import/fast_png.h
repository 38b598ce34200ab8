#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

// 8-bit RGBA PNG pictures written for speed rather than size: each drawn row with the Up filter
// and zlib at level 1, each run of transparent rows as ready-made compressed zeros, so that the
// many empty rows of a part picture cost almost nothing. A picture may be written in runs of rows
// on several threads at once and joined.

// A run of a picture's rows compressed on its own: raw deflate blocks that end on a byte boundary
// and refer to nothing before them, with the Adler-32 checksum and the count of the bytes they
// hold, so that runs compressed apart join into one zlib stream.
struct PngRun {
  std::string deflated;
  uLong adler = 1;
  uint64_t length = 0;
};

// The rows of one run, from its top down.
class PngRowEncoder {
 public:
  // at_top: the run starts at the top of the picture. A run below it cannot see the row above
  // its first, so a first drawn row there is stored unfiltered.
  PngRowEncoder(int32_t width, bool at_top);
  ~PngRowEncoder();
  PngRowEncoder(const PngRowEncoder&) = delete;
  PngRowEncoder& operator=(const PngRowEncoder&) = delete;

  // The next row, width x 4 bytes; only bytes first..last-1 of it may be other than zero.
  void AddRow(const uint8_t* rgba, size_t first, size_t last);
  // The next count rows, every byte zero.
  void AddEmptyRows(int32_t count);
  PngRun Finish();

 private:
  void Deflate(const uint8_t* bytes, size_t size, int flush);

  size_t row_bytes_;
  z_stream z_{};
  bool started_ = false;  // z_ and the row buffers are set up
  PngRun run_;
  bool pending_ = false;  // rows were given to zlib since its last full flush
  std::vector<uint8_t> filtered_;
  std::vector<uint8_t> previous_;
  bool previous_empty_ = true;  // the row above is transparent (or there is none)
  bool above_unseen_;           // the row above belongs to another run
  size_t filtered_first_ = 0;   // bytes of filtered_ after its filter byte that may be non-zero
  size_t filtered_last_ = 0;
};

// The PNG file of a picture from its runs, top first, which together hold its height in rows.
std::string AssemblePng(int32_t width, int32_t height, const std::vector<PngRun>& runs);

// A whole picture written as one run.
class FastPngWriter {
 public:
  FastPngWriter(int32_t width, int32_t height);

  // As PngRowEncoder's; rows past the height are ignored.
  void AddRow(const uint8_t* rgba, size_t first, size_t last);
  void AddEmptyRows(int32_t count);
  // The whole file; rows not added are transparent.
  std::string Finish();

 private:
  int32_t width_;
  int32_t height_;
  int32_t rows_ = 0;
  PngRowEncoder rows_encoder_;
};

// The same for a whole picture at once.
std::string EncodeFastPng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
