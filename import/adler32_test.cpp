#include "import/adler32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace {

// Lengths around the 16-byte steps and the 5552-byte blocks, bytes of every value (all 255 makes
// the largest sums), continued from other checksums: the same as zlib's.
TEST(Adler32Test, GivesZlibsChecksum) {
  std::vector<uint8_t> noise(40000);
  unsigned seed = 1;
  for (uint8_t& byte : noise) {
    seed = seed * 1103515245U + 12345U;
    byte = static_cast<uint8_t>(seed >> 16);
  }
  const std::vector<uint8_t> full(noise.size(), 255);
  const size_t lengths[] = {0, 1, 15, 16, 17, 31, 100, 5551, 5552, 5553, 5552 * 2 + 7, 40000};
  const std::vector<uint8_t>* inputs[] = {&noise, &full};
  for (const auto* bytes : inputs) {
    for (const size_t length : lengths) {
      for (const uint32_t start : {1U, 0xFFF0FFF0U, 0x00050007U}) {
        EXPECT_EQ(Adler32(start, bytes->data(), length),
                  adler32(start, bytes->data(), static_cast<uInt>(length)))
            << length << " from " << start;
      }
    }
  }
}

}  // namespace
