/*
 * Checks UnpackBitsRow against rows built here from PackBits runs and literals, each builder
 * appending the packed bytes and, alongside, the bytes they must unpack to. One test sweeps every
 * length from 1 to 128 and checks both the filled output and the check-only call with out null.
 * The other cuts or mis-sizes one valid row and expects both calls to refuse it.
 */
#include "layered/channel_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The packed bytes of a row of runs and literals, and what they unpack to.
struct PackedRow {
  std::string packed;
  std::vector<uint8_t> unpacked;
};

void AddRun(PackedRow& row, int count, uint8_t value) {
  // The header is 1 - count as a signed byte, so 2 gives -1 and 128 gives -127, then one value
  // byte; count 1 gives header 0, a one-byte literal of the same value, which unpacks alike.
  row.packed += static_cast<char>(static_cast<int8_t>(1 - count));
  row.packed += static_cast<char>(value);
  row.unpacked.insert(row.unpacked.end(), static_cast<size_t>(count), value);
}

void AddLiteral(PackedRow& row, int count, uint8_t first) {
  // The header is count - 1, so 0 to 127, then count bytes stepping by 7 from first and wrapping
  // as uint8_t.
  row.packed += static_cast<char>(count - 1);
  for (int k = 0; k < count; ++k) {
    const auto value = static_cast<uint8_t>(first + k * 7);
    row.packed += static_cast<char>(value);
    row.unpacked.push_back(value);
  }
}

// Runs and literals of every length, short ones that end a row, long ones that fill it: each
// byte comes out where it belongs, none past the row.
TEST(UnpackBitsRowTest, RunsAndLiteralsOfEveryLengthUnpackExactly) {
  for (int length = 1; length <= 128; ++length) {
    for (const bool run_last : {false, true}) {
      PackedRow row;
      AddLiteral(row, length, 3);
      AddRun(row, length, 200);
      AddRun(row, 2, 9);
      if (run_last) {
        AddLiteral(row, 1, 50);
        AddRun(row, length, 77);
      } else {
        // Runs of 1 to 3 bytes, so the row ends on a literal right after a short run.
        AddRun(row, 1 + length % 3, 77);
        AddLiteral(row, length, 90);
      }
      // A header of -128 is skipped.
      row.packed.insert(row.packed.begin(), static_cast<char>(-128));
      const size_t size = row.unpacked.size();
      // The 32 bytes past size start as 0xEE, so any byte written beyond out_size shows in the
      // check below.
      std::vector<uint8_t> out(size + 32, 0xEE);
      ASSERT_TRUE(UnpackBitsRow(row.packed, out.data(), size)) << length;
      EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<ptrdiff_t>(size)),
                row.unpacked)
          << length << " " << run_last;
      for (size_t k = size; k < out.size(); ++k) ASSERT_EQ(out[k], 0xEE) << length;
      EXPECT_TRUE(UnpackBitsRow(row.packed, nullptr, size));
    }
  }
}

TEST(UnpackBitsRowTest, RowsOfTheWrongLengthAreRefused) {
  PackedRow row;
  AddLiteral(row, 20, 1);
  AddRun(row, 30, 5);
  const size_t size = row.unpacked.size();
  // row packs to 23 bytes (a header, 20 literal bytes, a run header and its value) and unpacks to
  // 50; the cases ask for 51, 49 or 10 bytes, or cut it at 15 bytes inside the literal or at 22,
  // right after the run header.
  const struct {
    const char* what;
    std::string packed;
    size_t out_size;
  } cases[] = {
      {"short of the width", row.packed, size + 1},
      {"a run past the width", row.packed, size - 1},
      {"a literal past the width", row.packed, 10},
      {"a literal cut off", row.packed.substr(0, 15), 20},
      {"a run without its value", row.packed.substr(0, 22), size},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out(size + 32);
    EXPECT_FALSE(UnpackBitsRow(c.packed, out.data(), c.out_size)) << c.what;
    EXPECT_FALSE(UnpackBitsRow(c.packed, nullptr, c.out_size)) << c.what;
  }
}

}  // namespace
