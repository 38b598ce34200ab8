/*
 * Reads how long a WAV file lasts from its chunk headers alone. After checking the 12-byte
 * RIFF/WAVE header, it walks the chunks in file order. The fmt chunk gives the sample rate and
 * block alignment, and the whole frames of the data chunk are divided by that rate. Chunk sizes
 * are little-endian, and a chunk of odd size is followed by one pad byte. An unreadable header, an
 * unlisted format tag, a zero rate or alignment, or data before fmt gives nullopt.
 */
#include "clip/wave_duration.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/platform_file.h"

namespace {

// The format tags whose data is the same number of bytes for every frame.
constexpr std::array<uint16_t, 5> kConstantRateFormats{
    0x0001,  // PCM
    0x0003,  // IEEE floating point
    0x0006,  // A-law
    0x0007,  // mu-law
    0xFFFE,  // extensible: the sub-format names one of the above or another constant-rate code
};

// The bytes are assembled least significant first, whatever the host's byte order; the top byte is
// widened to uint32_t before the shift by 24, so a value of 0x80 or more does not reach an int's
// sign bit.
uint32_t Little32(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint16_t Little16(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

}  // namespace

std::optional<double> WaveDuration(const std::string& path) {
  const std::filesystem::path file_path = FileSystemPath(path);
  std::error_code error;
  const uintmax_t file_size = std::filesystem::file_size(file_path, error);
  if (error) return std::nullopt;
  std::ifstream in(file_path, std::ios::binary);
  std::array<char, 12> riff{};
  if (!in.read(riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  uint32_t sample_rate = 0;
  uint16_t block_align = 0;
  // The number of bytes walked from the start of the file, so that each chunk's end is found as
  // its header's end plus its size plus the pad byte.
  uintmax_t position = riff.size();
  for (;;) {
    std::array<char, 8> header{};
    if (!in.read(header.data(), header.size())) return std::nullopt;
    position += header.size();
    const uint32_t size = Little32(header.data() + 4);
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      std::array<char, 16> format{};
      if (size < format.size() || !in.read(format.data(), format.size())) return std::nullopt;
      const uint16_t tag = Little16(format.data());
      if (std::find(kConstantRateFormats.begin(), kConstantRateFormats.end(), tag) ==
          kConstantRateFormats.end()) {
        return std::nullopt;
      }
      sample_rate = Little32(format.data() + 4);
      block_align = Little16(format.data() + 12);
      if (sample_rate == 0 || block_align == 0) return std::nullopt;
      // This skips any fmt bytes past the first 16, and the pad byte too.
      in.seekg(static_cast<std::streamoff>(position + size + (size & 1)));
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      if (sample_rate == 0) return std::nullopt;  // the format must come first
      // A data chunk that claims more than follows it is cut to what the file holds. Take a
      // 1044-byte file whose data starts at 44 and whose declared size is 0xFFFFFFFF: 1000 bytes
      // count, which at a block_align of 4 and 8000 Hz is 250 frames, or 0.03125 s.
      const uintmax_t held = file_size > position ? file_size - position : 0;
      const uintmax_t bytes = size < held ? size : held;
      const uintmax_t frames = bytes / block_align;  // a part frame at the end is no sound
      return static_cast<double>(frames) / sample_rate;
    } else {
      in.seekg(static_cast<std::streamoff>(position + size + (size & 1)));
    }
    position += size + (size & 1);
    // A failed seek ends the walk with nullopt; a chunk that runs past the end fails at the next
    // header read instead.
    if (!in) return std::nullopt;
  }
}
