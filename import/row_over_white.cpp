#include "import/row_over_white.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LQX_ROW_OVER_WHITE_SSE2 1
#endif

namespace {

// v * a / 255 rounded, for every sample v and alpha a: a pixel over white without a division.
struct Scaled {
  std::array<std::array<uint8_t, 256>, 256> of{};
  Scaled() {
    for (int a = 0; a < 256; ++a) {
      for (int v = 0; v < 256; ++v) of[a][v] = static_cast<uint8_t>((v * a + 127) / 255);
    }
  }
};

const Scaled& ScaledTable() {
  static const Scaled table;
  return table;
}

uint8_t OverWhite(const Scaled& scaled, uint8_t v, uint8_t a) {
  return static_cast<uint8_t>(scaled.of[a][v] + (255 - a));
}

bool Differs(int mine, int stored, int tolerance) { return std::abs(mine - stored) > tolerance; }

// Pixels from..to-1 compared one at a time: white, or the drawn pixels from `drawn`, which holds
// column from's pixel first.
void CompareOneByOne(const uint8_t* const planes[3], const uint8_t* drawn, int32_t from, int32_t to,
                     int tolerance, RowDifference& difference) {
  const Scaled& scaled = ScaledTable();
  for (int32_t x = from; x < to; ++x) {
    const uint8_t* p =
        drawn == nullptr ? nullptr : drawn + static_cast<std::ptrdiff_t>(x - from) * 4;
    bool differs = false;
    for (int c = 0; c < 3; ++c) {
      const int mine = p == nullptr ? 255 : OverWhite(scaled, p[c], p[3]);
      differs = differs || Differs(mine, planes[c][x], tolerance);
    }
    if (!differs) continue;
    if (difference.pixels++ == 0) difference.first = x;
    difference.last = x;
  }
}

#ifdef LQX_ROW_OVER_WHITE_SSE2
// Whether any of the 16 pixels from x is further from white than the tolerance.
bool AnyOffWhite(const uint8_t* const planes[3], int32_t x, __m128i floor) {
  __m128i least;
  __m128i next;
  std::memcpy(&least, planes[0] + x, 16);
  std::memcpy(&next, planes[1] + x, 16);
  least = _mm_min_epu8(least, next);
  std::memcpy(&next, planes[2] + x, 16);
  least = _mm_min_epu8(least, next);
  const __m128i below = _mm_subs_epu8(floor, least);
  return _mm_movemask_epi8(_mm_cmpeq_epi8(below, _mm_setzero_si128())) != 0xFFFF;
}

// One channel of 8 drawn pixels (16-bit lanes) over white: v * a / 255 rounded is
// (t + 1 + (t >> 8)) >> 8 with t = v * a + 127, exactly, for every 8-bit v and a.
__m128i OverWhite8(__m128i v, __m128i a) {
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, a), _mm_set1_epi16(127));
  const __m128i scaled =
      _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
  return _mm_add_epi16(scaled, _mm_sub_epi16(_mm_set1_epi16(255), a));
}

// Whether any of the 8 drawn pixels from x (p their RGBA) differs by more than the tolerance.
bool AnyDrawnDiffers(const uint8_t* const planes[3], const uint8_t* p, int32_t x,
                     __m128i tolerance) {
  __m128i low;
  __m128i high;
  std::memcpy(&low, p, 16);
  std::memcpy(&high, p + 16, 16);
  const __m128i byte = _mm_set1_epi32(0xFF);
  const auto channel = [&](int shift) {
    return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(low, shift), byte),
                           _mm_and_si128(_mm_srli_epi32(high, shift), byte));
  };
  const __m128i alpha = channel(24);
  __m128i off = _mm_setzero_si128();
  for (int c = 0; c < 3; ++c) {
    __m128i stored = _mm_setzero_si128();
    std::memcpy(&stored, planes[c] + x, 8);
    stored = _mm_unpacklo_epi8(stored, _mm_setzero_si128());
    const __m128i mine = OverWhite8(channel(8 * c), alpha);
    const __m128i apart = _mm_sub_epi16(mine, stored);
    off = _mm_or_si128(off, _mm_cmpgt_epi16(apart, tolerance));
    off = _mm_or_si128(off, _mm_cmplt_epi16(apart, _mm_sub_epi16(_mm_setzero_si128(), tolerance)));
  }
  return _mm_movemask_epi8(off) != 0;
}
#endif

}  // namespace

RowDifference CompareRowOverWhite(const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                                  int32_t width, const uint8_t* rgba, int32_t left, int32_t right,
                                  int tolerance) {
  const uint8_t* const planes[3] = {red, green, blue};
  RowDifference difference;
  // Blocks of pixels that cannot differ are passed over; any other block, and the pixels left
  // at the ends, are compared one by one, as the whole row would be.
  const auto white = [&](int32_t from, int32_t to) {
    int32_t x = from;
#ifdef LQX_ROW_OVER_WHITE_SSE2
    const __m128i floor = _mm_set1_epi8(static_cast<char>(255 - tolerance));
    for (; x + 16 <= to; x += 16) {
      if (AnyOffWhite(planes, x, floor))
        CompareOneByOne(planes, nullptr, x, x + 16, tolerance, difference);
    }
#endif
    CompareOneByOne(planes, nullptr, x, to, tolerance, difference);
  };
  white(0, left);
  int32_t x = left;
#ifdef LQX_ROW_OVER_WHITE_SSE2
  const __m128i within = _mm_set1_epi16(static_cast<int16_t>(tolerance));
  for (; x + 8 <= right; x += 8) {
    const uint8_t* p = rgba + static_cast<std::ptrdiff_t>(x - left) * 4;
    if (AnyDrawnDiffers(planes, p, x, within)) {
      CompareOneByOne(planes, p, x, x + 8, tolerance, difference);
    }
  }
#endif
  CompareOneByOne(planes, rgba + static_cast<std::ptrdiff_t>(x - left) * 4, x, right, tolerance,
                  difference);
  white(right, width);
  return difference;
}

void PlanesOverWhite(const uint8_t* rgba, int32_t count, uint8_t* red, uint8_t* green,
                     uint8_t* blue) {
  const Scaled& scaled = ScaledTable();
  for (int32_t i = 0; i < count; ++i, rgba += 4) {
    red[i] = OverWhite(scaled, rgba[0], rgba[3]);
    green[i] = OverWhite(scaled, rgba[1], rgba[3]);
    blue[i] = OverWhite(scaled, rgba[2], rgba[3]);
  }
}
