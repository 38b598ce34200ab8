#include "import/adler32.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LQX_ADLER32_SSE2 1
#endif

namespace {

constexpr uint32_t kBase = 65521;
// The most bytes whose sums cannot overflow 32 bits before they are reduced: 5552, as in zlib,
// a whole number of 16-byte steps.
constexpr size_t kMostAtOnce = 5552;

#ifdef LQX_ADLER32_SSE2
uint64_t SumOfLanes(__m128i v) {
  alignas(16) uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
  return uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
}

// Adds steps x 16 bytes to the sums, before they are reduced: each byte adds itself to s1, and
// to s2 the s1 before it and itself, so a step adds 16 x the s1 before it and its bytes weighted
// 16 down to 1.
void AddSteps(const uint8_t* data, size_t steps, uint64_t& s1, uint64_t& s2) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i first_weights = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i last_weights = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  __m128i sums = zero;      // of the bytes so far
  __m128i before = zero;    // of the sums before each step
  __m128i weighted = zero;  // of each step's bytes, weighted
  for (size_t step = 0; step < steps; ++step, data += 16) {
    __m128i bytes;
    std::memcpy(&bytes, data, 16);
    before = _mm_add_epi32(before, sums);
    sums = _mm_add_epi32(sums, _mm_sad_epu8(bytes, zero));
    weighted = _mm_add_epi32(
        weighted, _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), first_weights),
                                _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), last_weights)));
  }
  s2 += 16 * (s1 * steps + SumOfLanes(before)) + SumOfLanes(weighted);
  s1 += SumOfLanes(sums);
}
#endif

}  // namespace

uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size) {
  uint64_t s1 = adler & 0xFFFF;
  uint64_t s2 = adler >> 16;
  while (size > 0) {
    size_t block = std::min(size, kMostAtOnce);
    size -= block;
#ifdef LQX_ADLER32_SSE2
    const size_t steps = block / 16;
    AddSteps(data, steps, s1, s2);
    data += steps * 16;
    block -= steps * 16;
#endif
    for (; block > 0; --block) {
      s1 += *data++;
      s2 += s1;
    }
    s1 %= kBase;
    s2 %= kBase;
  }
  return static_cast<uint32_t>(s2 << 16 | s1);
}
