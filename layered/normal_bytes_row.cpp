#include "layered/normal_bytes_row.h"

#include <cstddef>
#include <cstring>

#include "layered/blend_row.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define LQX_NORMAL_ROW_SSE2 1
#endif

namespace {

constexpr float kUnit = 1.0f / 255;

// One pixel as the compositor's plain loop makes it.
inline void BlendOne(const uint8_t* in, float alpha_scale, float* out) {
  if (in[3] == 0) return;
  const float source[4] = {static_cast<float>(in[0]) * kUnit, static_cast<float>(in[1]) * kUnit,
                           static_cast<float>(in[2]) * kUnit,
                           static_cast<float>(in[3]) * alpha_scale};
  BlendNormalPixel(source, out);
}

}  // namespace

void BlendNormalBytesRow(const uint8_t* in, float alpha_scale, float* backdrop, int n) {
  int i = 0;
#ifdef LQX_NORMAL_ROW_SSE2
  // Four pixels at a time, channel by channel: the same products, sums and quotient in each
  // lane as BlendNormalPixel does one at a time, then per lane the pixel kept, replaced or mixed.
  const __m128 unit = _mm_set1_ps(kUnit);
  const __m128 scale = _mm_set1_ps(alpha_scale);
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128i low_byte = _mm_set1_epi32(0xFF);
  for (; i + 4 <= n; i += 4) {
    __m128i pixels;
    std::memcpy(&pixels, in + static_cast<std::ptrdiff_t>(i) * 4, sizeof pixels);
    const __m128i alpha_bytes = _mm_srli_epi32(pixels, 24);
    // Four transparent pixels leave the backdrop as it is.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha_bytes, _mm_setzero_si128())) == 0xFFFF) continue;
    const __m128 sr = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(pixels, low_byte)), unit);
    const __m128 sg =
        _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, 8), low_byte)), unit);
    const __m128 sb =
        _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(pixels, 16), low_byte)), unit);
    const __m128 as = _mm_mul_ps(_mm_cvtepi32_ps(alpha_bytes), scale);
    float* out = backdrop + static_cast<std::ptrdiff_t>(i) * 4;
    const auto store = [out](__m128 r, __m128 g, __m128 b, __m128 a) {
      _MM_TRANSPOSE4_PS(r, g, b, a);
      _mm_storeu_ps(out, r);
      _mm_storeu_ps(out + 4, g);
      _mm_storeu_ps(out + 8, b);
      _mm_storeu_ps(out + 12, a);
    };
    // Four opaque pixels (the inside of most painted shapes) replace the backdrop unread.
    if (_mm_movemask_ps(_mm_cmpge_ps(as, one)) == 0xF) {
      store(sr, sg, sb, as);
      continue;
    }
    __m128 dr = _mm_loadu_ps(out);
    __m128 dg = _mm_loadu_ps(out + 4);
    __m128 db = _mm_loadu_ps(out + 8);
    __m128 da = _mm_loadu_ps(out + 12);
    _MM_TRANSPOSE4_PS(dr, dg, db, da);
    const __m128 ab = da;
    // Over nothing, or opaque: the source itself. Transparent: the backdrop.
    const __m128 replaced = _mm_or_ps(_mm_cmple_ps(ab, zero), _mm_cmpge_ps(as, one));
    const __m128 kept = _mm_cmple_ps(as, zero);
    if (_mm_movemask_ps(_mm_andnot_ps(kept, replaced)) == 0xF) {
      store(sr, sg, sb, as);
      continue;
    }
    const __m128 ao = _mm_sub_ps(_mm_add_ps(as, ab), _mm_mul_ps(as, ab));
    const __m128 inv = _mm_div_ps(one, ao);
    const __m128 under = _mm_mul_ps(_mm_sub_ps(one, as), ab);
    const auto mixed = [&](__m128 s, __m128 d) {
      return _mm_mul_ps(_mm_add_ps(_mm_mul_ps(as, s), _mm_mul_ps(under, d)), inv);
    };
    __m128 r = mixed(sr, dr);
    __m128 g = mixed(sg, dg);
    __m128 b = mixed(sb, db);
    __m128 a = ao;
    const auto pick = [](__m128 mask, __m128 yes, __m128 no) {
      return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
    };
    r = pick(replaced, sr, r);
    g = pick(replaced, sg, g);
    b = pick(replaced, sb, b);
    a = pick(replaced, as, a);
    r = pick(kept, dr, r);
    g = pick(kept, dg, g);
    b = pick(kept, db, b);
    a = pick(kept, da, a);
    store(r, g, b, a);
  }
#endif
  for (; i < n; ++i) {
    BlendOne(in + static_cast<std::ptrdiff_t>(i) * 4, alpha_scale,
             backdrop + static_cast<std::ptrdiff_t>(i) * 4);
  }
}
