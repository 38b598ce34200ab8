#pragma once

#include "examples/canvas.h"

// The colours of the sample character's face, which the program's icon draws too: one palette, so
// that the icon stays the character people meet in the sample.
namespace face_colours {

// clang-format off
inline constexpr Rgba kTeal      { 72, 150, 160, 255};  // the sample's shirt, the icon's backdrop
inline constexpr Rgba kHair      { 92,  58,  40, 255};
inline constexpr Rgba kHairLight {122,  80,  56, 255};
inline constexpr Rgba kSkin      {255, 226, 204, 255};
inline constexpr Rgba kWhite     {255, 255, 255, 255};
inline constexpr Rgba kIris      { 84,  60, 140, 255};
inline constexpr Rgba kPupil     { 30,  20,  40, 255};
inline constexpr Rgba kMouth     {150,  44,  60, 255};
inline constexpr Rgba kTongue    {236, 120, 130, 255};
inline constexpr Rgba kBlush     {255, 110, 130, 110};
// clang-format on

}  // namespace face_colours
