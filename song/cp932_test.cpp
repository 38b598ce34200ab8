#include "song/cp932.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#ifdef __linux__
#include <iconv.h>
#endif

namespace {

TEST(Cp932Test, DecodesSingleAndDoubleBytes) {
  const struct {
    std::string bytes;
    std::optional<std::string> utf8;
  } cases[] = {
      {"", ""},
      {"Lyric=a\r\n", "Lyric=a\r\n"},
      {"\x82\xA0\x83\x41", "あア"},          // hiragana and katakana
      {"\xB1\xDF", "ｱﾟ"},                    // half-width katakana, single bytes
      {"\x81\x5B\x81\x60", "ー～"},          // long vowel mark and wave dash
      {"\x87\x40\xED\x40\xFA\x40", "①纊ⅰ"},  // NEC row 13 and both IBM extensions
      {"\x8C\xBE\x5C", "言\\"},              // a plain byte after a double-byte code
      {"\x95\x5C", "表"},                    // 0x5C as a trail is no backslash
      {"\x82", std::nullopt},                // lead byte without its trail
      {"\x82\x20", std::nullopt},            // trail out of range
      {"\x85\x40", std::nullopt},            // an unassigned code
      {"\x80", std::nullopt},                // single bytes that are no character
      {"\xA0", std::nullopt},
      {"\xFD", std::nullopt},
      {"\xE3\x81\x82", std::nullopt},  // UTF-8 is not Shift_JIS
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeCp932(c.bytes), c.utf8) << c.bytes;
}

#ifdef __linux__
// The system's converter's reading of bytes, or nothing where it finds them invalid.
std::optional<std::string> SystemCp932(iconv_t converter, std::string bytes) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char out[16];
  char* in_at = bytes.data();
  char* out_at = out;
  size_t in_left = bytes.size();
  size_t out_left = sizeof out;
  if (iconv(converter, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1) ||
      in_left != 0) {
    return std::nullopt;
  }
  return std::string(out, out_at);
}
#endif

// Every one- and two-byte sequence reads as the system's converter reads it, valid or not.
TEST(Cp932Test, AgreesWithTheSystemConverter) {
#ifdef __linux__
  const iconv_t converter = iconv_open("UTF-8", "CP932");
  // iconv_open says it has no such converter by (iconv_t)-1.
  if (reinterpret_cast<intptr_t>(converter) == -1) GTEST_SKIP() << "iconv has no CP932 here";
  int differences = 0;
  for (int lead = 0; lead < 256; ++lead) {
    const std::string single(1, static_cast<char>(lead));
    EXPECT_EQ(DecodeCp932(single), SystemCp932(converter, single)) << "byte " << lead;
    for (int trail = 0; trail < 256 && differences < 10; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::optional<std::string> ours = DecodeCp932(pair);
      const std::optional<std::string> system = SystemCp932(converter, pair);
      if (ours != system) {
        ++differences;
        ADD_FAILURE() << "bytes " << lead << " " << trail << ": " << ours.value_or("invalid")
                      << " but the system reads " << system.value_or("invalid");
      }
    }
  }
  iconv_close(converter);
#else
  GTEST_SKIP() << "the system's CP932 converter is only checked on Linux";
#endif
}

}  // namespace
