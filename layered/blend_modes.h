#pragma once

#include <cstddef>
#include <string_view>

#include "layered/layered_file.h"

// Every blend mode in one table: the four-letter key the format stores, the name messages use,
// and whether the painting program applies a layer's fill opacity inside the blend rather than
// as alpha (the compositor then cannot draw fill opacity apart from opacity).
struct BlendModeRow {
  BlendMode mode;
  std::string_view key;
  std::string_view name;
  bool fill_inside;
};

inline constexpr BlendModeRow kBlendModes[] = {
    {BlendMode::kPassThrough, "pass", "pass through", false},
    {BlendMode::kNormal, "norm", "normal", false},
    {BlendMode::kDissolve, "diss", "dissolve", false},
    {BlendMode::kDarken, "dark", "darken", false},
    {BlendMode::kMultiply, "mul ", "multiply", false},
    {BlendMode::kColorBurn, "idiv", "color burn", true},
    {BlendMode::kLinearBurn, "lbrn", "linear burn", true},
    {BlendMode::kDarkerColor, "dkCl", "darker color", false},
    {BlendMode::kLighten, "lite", "lighten", false},
    {BlendMode::kScreen, "scrn", "screen", false},
    {BlendMode::kColorDodge, "div ", "color dodge", true},
    {BlendMode::kLinearDodge, "lddg", "linear dodge", true},
    {BlendMode::kLighterColor, "lgCl", "lighter color", false},
    {BlendMode::kOverlay, "over", "overlay", false},
    {BlendMode::kSoftLight, "sLit", "soft light", false},
    {BlendMode::kHardLight, "hLit", "hard light", false},
    {BlendMode::kVividLight, "vLit", "vivid light", true},
    {BlendMode::kLinearLight, "lLit", "linear light", true},
    {BlendMode::kPinLight, "pLit", "pin light", false},
    {BlendMode::kHardMix, "hMix", "hard mix", true},
    {BlendMode::kDifference, "diff", "difference", true},
    {BlendMode::kExclusion, "smud", "exclusion", false},
    {BlendMode::kSubtract, "fsub", "subtract", false},
    {BlendMode::kDivide, "fdiv", "divide", false},
    {BlendMode::kHue, "hue ", "hue", false},
    {BlendMode::kSaturation, "sat ", "saturation", false},
    {BlendMode::kColor, "colr", "color", false},
    {BlendMode::kLuminosity, "lum ", "luminosity", false},
};

// The table is indexed by mode: every mode has its row, in the enum's order, with a key of four.
constexpr bool BlendModesTableIsWhole() {
  if (std::size(kBlendModes) != static_cast<size_t>(BlendMode::kLuminosity) + 1) return false;
  for (size_t i = 0; i < std::size(kBlendModes); ++i) {
    if (static_cast<size_t>(kBlendModes[i].mode) != i || kBlendModes[i].key.size() != 4) {
      return false;
    }
  }
  return true;
}
static_assert(BlendModesTableIsWhole());

inline const BlendModeRow& BlendModeRowOf(BlendMode mode) {
  return kBlendModes[static_cast<size_t>(mode)];
}

// The mode of a stored key; nothing for a key of no mode.
inline const BlendModeRow* BlendModeOfKey(std::string_view key) {
  for (const BlendModeRow& row : kBlendModes) {
    if (row.key == key) return &row;
  }
  return nullptr;
}
