#include "catalog/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

// Every length around the folding's steps (16-byte blocks, 64-byte rounds, the table's threshold),
// at aligned and unaligned starts and from a running value, must give zlib's result.
TEST(Crc32Test, EqualsZlibForEveryLengthAndStart) {
  std::mt19937 random(7);
  std::vector<unsigned char> bytes(4096 + 64);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
  for (const size_t start : {0, 1, 15}) {
    for (size_t length = 0; length <= 4096; ++length) {
      const unsigned char* at = bytes.data() + start;
      const uint32_t zlib =
          static_cast<uint32_t>(crc32(0xDEADBEEFu, at, static_cast<uInt>(length)));
      ASSERT_EQ(Crc32(0xDEADBEEFu, {at, length}), zlib)
          << "length " << length << " start " << start;
    }
  }
}

TEST(Crc32Test, ContinuesAcrossPieces) {
  std::vector<unsigned char> bytes(100000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 31 + 7);
  const std::span<const unsigned char> all(bytes);
  EXPECT_EQ(Crc32(Crc32(0, all.first(33333)), all.subspan(33333)), Crc32(0, all));
  EXPECT_EQ(Crc32(0, all),
            static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size()))));
  // The check value of the polynomial.
  const std::string digits = "123456789";
  EXPECT_EQ(Crc32(0, {reinterpret_cast<const unsigned char*>(digits.data()), digits.size()}),
            0xCBF43926u);
}

}  // namespace
