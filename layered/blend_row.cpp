/*
 * Composites a row of straight RGBA source pixels over a backdrop row in any blend mode, and gives
 * the bare colour function of each mode. Each mode is a small struct whose static F yields the
 * blended colour; per-channel modes are lifted to whole pixels by Separable, so every mode has one
 * three-channel signature. Row instantiates one compositing loop per mode, and kModes holds that
 * loop and the Pixel function for each mode, so a mode is looked up once per call rather than per
 * pixel.
 */
#include "layered/blend_row.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// The separable modes: each colour channel on its own.
struct Normal {
  static float F(float, float s) { return s; }
};
struct Darken {
  static float F(float b, float s) { return std::min(b, s); }
};
struct Multiply {
  static float F(float b, float s) { return b * s; }
};
struct ColorBurn {
  // A white backdrop stays white even under a black source, since that test comes first; with b
  // 0.5 and s 0.25, (1 - b) / s is 2, clamped to 1, giving 0.
  static float F(float b, float s) {
    if (b >= 1) return 1;
    if (s <= 0) return 0;
    return 1 - std::min(1.0f, (1 - b) / s);
  }
};
struct LinearBurn {
  static float F(float b, float s) { return std::max(0.0f, b + s - 1); }
};
struct Lighten {
  static float F(float b, float s) { return std::max(b, s); }
};
struct Screen {
  static float F(float b, float s) { return b + s - b * s; }
};
struct ColorDodge {
  // A black backdrop stays black even under a white source; with b 0.25 and s 0.5 the result is
  // 0.25 / 0.5 = 0.5.
  static float F(float b, float s) {
    if (b <= 0) return 0;
    if (s >= 1) return 1;
    return std::min(1.0f, b / (1 - s));
  }
};
struct LinearDodge {
  static float F(float b, float s) { return std::min(1.0f, b + s); }
};
struct HardLight {
  // The source picks the half: s 0.75 screens the backdrop with 2 * 0.75 - 1 = 0.5, while s 0.25
  // multiplies it by 0.5.
  static float F(float b, float s) {
    return s <= 0.5f ? Multiply::F(b, 2 * s) : Screen::F(b, 2 * s - 1);
  }
};
struct Overlay {
  // Hard light with the roles swapped, so the backdrop picks multiply or screen.
  static float F(float b, float s) { return HardLight::F(s, b); }
};
// The painting program's soft light: a square root above the middle, not the W3C polynomial.
struct SoftLight {
  // Both branches give b at s 0.5 (2b * 0.5 + b*b * 0 and 2b * 0.5 + sqrt(b) * 0), so the curve is
  // continuous there.
  static float F(float b, float s) {
    return s <= 0.5f ? 2 * b * s + b * b * (1 - 2 * s)
                     : 2 * b * (1 - s) + std::sqrt(b) * (2 * s - 1);
  }
};
// Vivid light lets the source's extremes win: 0 burns to black and 1 dodges to white whatever
// the backdrop, as the painting program draws it.
struct VividLight {
  static float F(float b, float s) {
    // With s 0.25 and b 0.75 the burn branch gives 1 - 0.25 / 0.5 = 0.5; with s 0.75 and b 0.25
    // the dodge branch gives 0.25 / 0.5 = 0.5.
    if (s <= 0.5f) return s <= 0 ? 0 : 1 - std::min(1.0f, (1 - b) / (2 * s));
    return s >= 1 ? 1 : std::min(1.0f, b / (2 * (1 - s)));
  }
};
struct LinearLight {
  static float F(float b, float s) { return std::clamp(b + 2 * s - 1, 0.0f, 1.0f); }
};
struct PinLight {
  static float F(float b, float s) {
    return s <= 0.5f ? std::min(b, 2 * s) : std::max(b, 2 * s - 1);
  }
};
// Hard mix rounds the sum to black or white; a sum of exactly 1 keeps the backdrop's side.
struct HardMix {
  static float F(float b, float s) {
    // Sums within half of one 8-bit step of 1 count as exactly 1, so float rounding does not flip
    // the result; b 0.4 with s 0.6 sums to 1 and the backdrop's 0.4 gives black.
    constexpr float kHalfStep = 0.5f / 255;
    const float sum = b + s;
    if (sum > 1 + kHalfStep) return 1;
    if (sum < 1 - kHalfStep) return 0;
    return b >= 0.5f ? 1.0f : 0.0f;
  }
};
struct Difference {
  static float F(float b, float s) { return std::fabs(b - s); }
};
struct Exclusion {
  static float F(float b, float s) { return b + s - 2 * b * s; }
};
struct Subtract {
  static float F(float b, float s) { return std::max(0.0f, b - s); }
};
struct Divide {
  static float F(float b, float s) {
    // A black source cannot divide: a black backdrop stays black and any other goes white.
    if (s <= 0) return b <= 0 ? 0 : 1;
    return std::min(1.0f, b / s);
  }
};

template <class Mode>
struct Separable {
  static void F(const float* b, const float* s, float* out) {
    out[0] = Mode::F(b[0], s[0]);
    out[1] = Mode::F(b[1], s[1]);
    out[2] = Mode::F(b[2], s[2]);
  }
};

// The non-separable modes, after the PDF blend mode definitions.
float Lum(const float* c) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; }

void ClipColor(float* c) {
  const float l = Lum(c);
  const float n = std::min({c[0], c[1], c[2]});
  const float x = std::max({c[0], c[1], c[2]});
  for (int i = 0; i < 3; ++i) {
    if (n < 0 && l - n > 1e-7f) c[i] = l + (c[i] - l) * l / (l - n);
    if (x > 1 && x - l > 1e-7f) c[i] = l + (c[i] - l) * (1 - l) / (x - l);
    c[i] = std::clamp(c[i], 0.0f, 1.0f);
  }
}

// All three channels shift by the same amount, so (0.2, 0.2, 0.2) set to luminosity 0.5 becomes
// (0.5, 0.5, 0.5) before clipping.
void SetLum(const float* c, float l, float* out) {
  const float d = l - Lum(c);
  for (int i = 0; i < 3; ++i) out[i] = c[i] + d;
  ClipColor(out);
}

float Sat(const float* c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

// Keeps the channels' order: the largest becomes s, the smallest 0, the middle is scaled between;
// (0.2, 0.6, 0.4) with s 0.5 gives (0, 0.5, 0.25), and a grey input gives all zeros.
void SetSat(const float* c, float s, float* out) {
  int order[3] = {0, 1, 2};  // indices of min, mid, max
  std::sort(order, order + 3, [c](int a, int b) { return c[a] < c[b]; });
  const float lo = c[order[0]];
  const float hi = c[order[2]];
  if (hi > lo) {
    out[order[1]] = (c[order[1]] - lo) * s / (hi - lo);
    out[order[2]] = s;
  } else {
    out[order[1]] = 0;
    out[order[2]] = 0;
  }
  out[order[0]] = 0;
}

struct Hue {
  static void F(const float* b, const float* s, float* out) {
    float t[3];
    SetSat(s, Sat(b), t);
    SetLum(t, Lum(b), out);
  }
};
struct Saturation {
  static void F(const float* b, const float* s, float* out) {
    float t[3];
    SetSat(b, Sat(s), t);
    SetLum(t, Lum(b), out);
  }
};
struct Color {
  static void F(const float* b, const float* s, float* out) { SetLum(s, Lum(b), out); }
};
struct Luminosity {
  static void F(const float* b, const float* s, float* out) { SetLum(b, Lum(s), out); }
};
struct DarkerColor {
  static void F(const float* b, const float* s, float* out) {
    // A whole pixel is chosen by luminosity, not each channel; on equal luminosity the backdrop is
    // kept, as in LighterColor.
    const float* pick = Lum(s) < Lum(b) ? s : b;
    std::copy(pick, pick + 3, out);
  }
};
struct LighterColor {
  static void F(const float* b, const float* s, float* out) {
    const float* pick = Lum(s) > Lum(b) ? s : b;
    std::copy(pick, pick + 3, out);
  }
};

// A fixed noise per canvas pixel for dissolve: a pixel shows when its alpha beats the noise.
float Noise(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Pass through and dissolve also use Separable<Normal>, so this holds for them; dissolve is kept
// off the BlendNormalPixel path by Row's own flag.
template <class Mode>
constexpr bool kNormal = std::is_same_v<Mode, Separable<Normal>>;

// Source over backdrop with the mode's colour where both are present.
template <class Mode, bool kDissolve = false>
void Row(const float* src, float* dst, int n, int x, int y) {
  for (int i = 0; i < n; ++i, src += 4, dst += 4) {
    if constexpr (kNormal<Mode> && !kDissolve) {
      BlendNormalPixel(src, dst);  // the mode's colour is the source's own
      continue;
    }
    float as = src[3];
    // A source alpha of 0.3 shows, fully opaque, where the pixel's noise is below 0.3, roughly
    // three pixels in ten.
    if (kDissolve) as = as > Noise(x + i, y) ? 1.0f : 0.0f;
    if (as <= 0) continue;
    const float ab = dst[3];
    // An opaque source in normal mode, or any source over nothing, simply replaces the backdrop.
    if (ab <= 0 || (kNormal<Mode> && as >= 1)) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = as;
      continue;
    }
    float blended[3];
    Mode::F(dst, src, blended);
    const float ao = as + ab - as * ab;
    const float inv = 1.0f / ao;
    for (int c = 0; c < 3; ++c) {
      const float mixed = src[c] + ab * (blended[c] - src[c]);  // B where both, Cs alone
      // Weighted by alpha shares and divided by ao to stay straight; source alpha 0.5 over an
      // opaque backdrop in multiply, source 0.5 on backdrop 0.8, blends to 0.4 and the channel
      // becomes 0.5 * 0.4 + 0.5 * 0.8 = 0.6.
      dst[c] = (as * mixed + (1 - as) * ab * dst[c]) * inv;
    }
    dst[3] = ao;
  }
}

template <class Mode>
void Pixel(const float* b, const float* s, float* out) {
  Mode::F(b, s, out);
}

using RowFunction = void (*)(const float*, float*, int, int, int);
using PixelFunction = void (*)(const float*, const float*, float*);

struct ModeFunctions {
  BlendMode mode;
  RowFunction row;
  PixelFunction pixel;
};

// Pixel never sees kDissolve, so BlendPixel of dissolve gives the normal colour.
template <class Mode, bool kDissolve = false>
constexpr ModeFunctions Entry(BlendMode mode) {
  return {mode, &Row<Mode, kDissolve>, &Pixel<Mode>};
}

// Functions indexes this table by the enum value and never reads the mode field, so entries must
// stay in the enum's order, one per mode.
constexpr ModeFunctions kModes[] = {
    Entry<Separable<Normal>>(BlendMode::kPassThrough),
    Entry<Separable<Normal>>(BlendMode::kNormal),
    Entry<Separable<Normal>, true>(BlendMode::kDissolve),
    Entry<Separable<Darken>>(BlendMode::kDarken),
    Entry<Separable<Multiply>>(BlendMode::kMultiply),
    Entry<Separable<ColorBurn>>(BlendMode::kColorBurn),
    Entry<Separable<LinearBurn>>(BlendMode::kLinearBurn),
    Entry<DarkerColor>(BlendMode::kDarkerColor),
    Entry<Separable<Lighten>>(BlendMode::kLighten),
    Entry<Separable<Screen>>(BlendMode::kScreen),
    Entry<Separable<ColorDodge>>(BlendMode::kColorDodge),
    Entry<Separable<LinearDodge>>(BlendMode::kLinearDodge),
    Entry<LighterColor>(BlendMode::kLighterColor),
    Entry<Separable<Overlay>>(BlendMode::kOverlay),
    Entry<Separable<SoftLight>>(BlendMode::kSoftLight),
    Entry<Separable<HardLight>>(BlendMode::kHardLight),
    Entry<Separable<VividLight>>(BlendMode::kVividLight),
    Entry<Separable<LinearLight>>(BlendMode::kLinearLight),
    Entry<Separable<PinLight>>(BlendMode::kPinLight),
    Entry<Separable<HardMix>>(BlendMode::kHardMix),
    Entry<Separable<Difference>>(BlendMode::kDifference),
    Entry<Separable<Exclusion>>(BlendMode::kExclusion),
    Entry<Separable<Subtract>>(BlendMode::kSubtract),
    Entry<Separable<Divide>>(BlendMode::kDivide),
    Entry<Hue>(BlendMode::kHue),
    Entry<Saturation>(BlendMode::kSaturation),
    Entry<Color>(BlendMode::kColor),
    Entry<Luminosity>(BlendMode::kLuminosity),
};

const ModeFunctions& Functions(BlendMode mode) {
  const auto index = static_cast<size_t>(mode);
  // A value past the table falls back to kModes[1], normal blending.
  return index < std::size(kModes) ? kModes[index] : kModes[1];
}

}  // namespace

void BlendRow(BlendMode mode, const float* source, float* backdrop, int n, int x, int y) {
  Functions(mode).row(source, backdrop, n, x, y);
}

void BlendPixel(BlendMode mode, const float cb[3], const float cs[3], float out[3]) {
  Functions(mode).pixel(cb, cs, out);
}
