#include "catalog/crc32.h"

#include <zlib.h>

#include <climits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define LQX_CRC32_FOLDING 1
#endif

namespace {

// zlib takes at most an uInt of bytes a call.
uint32_t TableCrc32(uint32_t crc, const unsigned char* bytes, size_t length) {
  while (length > 0) {
    const size_t step = length < UINT_MAX ? length : UINT_MAX;
    crc = static_cast<uint32_t>(crc32(crc, bytes, static_cast<uInt>(step)));
    bytes += step;
    length -= step;
  }
  return crc;
}

#ifdef LQX_CRC32_FOLDING

#define LQX_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

LQX_FOLDING_TARGET __m128i Load(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// a times x to the fold distance (k holds it for each half of a), plus next.
LQX_FOLDING_TARGET __m128i Fold(__m128i a, __m128i k, __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(a, k, 0x00);
  const __m128i high = _mm_clmulepi64_si128(a, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Folding with carry-less multiplication, after Gopal et al., "Fast CRC Computation for Generic
// Polynomials Using PCLMULQDQ Instruction" (Intel, 2009). The state is kept in the bit-reflected
// domain; the constants are powers of x modulo the polynomial for the fold distances used (512
// bits, 128 bits, then 64 to 32) and the Barrett pair of the polynomial. length is a multiple of
// 16 and at least 64; crc is the running value inverted, as zlib keeps it inside.
LQX_FOLDING_TARGET uint32_t FoldCrc32(uint32_t crc, const unsigned char* bytes, size_t length) {
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);

  __m128i x1 = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = Load(bytes + 16);
  __m128i x3 = Load(bytes + 32);
  __m128i x4 = Load(bytes + 48);
  bytes += 64;
  length -= 64;
  while (length >= 64) {
    x1 = Fold(x1, k1k2, Load(bytes));
    x2 = Fold(x2, k1k2, Load(bytes + 16));
    x3 = Fold(x3, k1k2, Load(bytes + 32));
    x4 = Fold(x4, k1k2, Load(bytes + 48));
    bytes += 64;
    length -= 64;
  }
  x1 = Fold(x1, k3k4, x2);
  x1 = Fold(x1, k3k4, x3);
  x1 = Fold(x1, k3k4, x4);
  while (length >= 16) {
    x1 = Fold(x1, k3k4, Load(bytes));
    bytes += 16;
    length -= 16;
  }
  // 128 bits to 64, then to 32 (with the low 32 bits' extra fold), then Barrett reduction.
  __m128i x2r = _mm_clmulepi64_si128(x1, k3k4, 0x10);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2r);
  x2r = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), x2r);
  x2r = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
  x2r = _mm_clmulepi64_si128(_mm_and_si128(x2r, low32), barrett, 0x00);
  x1 = _mm_xor_si128(x1, x2r);
  return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool CanFold() {
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}

#endif

}  // namespace

uint32_t Crc32(uint32_t crc, std::span<const unsigned char> bytes) {
  const unsigned char* at = bytes.data();
  size_t length = bytes.size();
#ifdef LQX_CRC32_FOLDING
  // Below a few hundred bytes the tables are as fast and the folding's set-up is not worth it.
  if (length >= 256 && CanFold()) {
    const size_t folded = length & ~size_t{15};
    crc = ~FoldCrc32(~crc, at, folded);
    at += folded;
    length -= folded;
  }
#endif
  return TableCrc32(crc, at, length);
}
