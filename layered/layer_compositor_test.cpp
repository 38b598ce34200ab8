/*
 * Checks the compositor on one-pixel canvases built by Pixel, Group and Canvas. BlendPixel is
 * checked against hand-worked values for each mode's formula. ComposeVisibleLayers is checked for
 * opacity, a mask's default, clipping, hidden layers and isolating versus pass-through groups.
 * ComposeChosenLayers is checked drawing a hidden chosen layer through its hidden group.
 */
#include "layered/layer_compositor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "layered/blend_row.h"

namespace {

// One-pixel layers and groups on a one-pixel canvas.
Layer Pixel(std::vector<uint8_t> rgba, BlendMode mode = BlendMode::kNormal) {
  Layer layer;
  layer.bounds = {0, 0, 1, 1};
  layer.rgba = std::move(rgba);
  layer.blend_mode = mode;
  return layer;
}

Layer Group(std::vector<Layer> children, BlendMode mode) {
  Layer group;
  group.is_group = true;
  group.blend_mode = mode;
  group.children = std::move(children);
  return group;
}

LayeredFile Canvas(std::vector<Layer> layers) {
  LayeredFile file;
  file.width = 1;
  file.height = 1;
  file.layers = std::move(layers);
  return file;
}

std::vector<uint8_t> Composed(std::vector<Layer> layers) {
  return ComposeVisibleLayers(Canvas(std::move(layers))).rgba;
}

TEST(BlendPixel, GivesEachModeItsFormula) {
  // Worked per channel with backdrop cb and source cs: multiply 0.2 x 0.6 = 0.12, screen 0.2 + 0.6
  // - 0.12 = 0.68, colour dodge 0.2 / (1 - 0.6) = 0.5, linear light 0.2 + 2 x 0.6 - 1 = 0.4. The
  // luminances are 0.3 r + 0.59 g + 0.11 b: 0.18 + 0.295 + 0.011 = 0.486 for the source.
  const float cb[3] = {0.2f, 0.5f, 0.8f};
  const float cs[3] = {0.6f, 0.5f, 0.1f};
  const struct {
    BlendMode mode;
    float expected[3];
  } cases[] = {
      {BlendMode::kMultiply, {0.12f, 0.25f, 0.08f}},
      {BlendMode::kScreen, {0.68f, 0.75f, 0.82f}},
      {BlendMode::kDarken, {0.2f, 0.5f, 0.1f}},
      {BlendMode::kLinearBurn, {0.0f, 0.0f, 0.0f}},
      {BlendMode::kLinearDodge, {0.8f, 1.0f, 0.9f}},
      {BlendMode::kColorDodge, {0.5f, 1.0f, 0.8f / 0.9f}},
      {BlendMode::kColorBurn, {0.0f, 0.0f, 0.0f}},
      {BlendMode::kOverlay, {0.24f, 0.5f, 0.64f}},
      {BlendMode::kHardLight, {0.36f, 0.5f, 0.16f}},
      {BlendMode::kDifference, {0.4f, 0.0f, 0.7f}},
      {BlendMode::kExclusion, {0.56f, 0.5f, 0.74f}},
      {BlendMode::kSubtract, {0.0f, 0.0f, 0.7f}},
      {BlendMode::kHardMix, {0.0f, 1.0f, 0.0f}},
      {BlendMode::kLinearLight, {0.4f, 0.5f, 0.0f}},
      {BlendMode::kPinLight, {0.2f, 0.5f, 0.2f}},
      // The source's luminance 0.486 is above the backdrop's 0.443.
      {BlendMode::kDarkerColor, {0.2f, 0.5f, 0.8f}},
      {BlendMode::kLighterColor, {0.6f, 0.5f, 0.1f}},
      // Luminosity keeps the backdrop's hue and takes the source's luminance.
      {BlendMode::kLuminosity, {0.2f + 0.486f - 0.443f, 0.5f + 0.043f, 0.8f + 0.043f}},
  };
  for (const auto& c : cases) {
    float out[3];
    BlendPixel(c.mode, cb, cs, out);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(out[i], c.expected[i], 1e-3) << BlendModeName(c.mode) << " channel " << i;
    }
  }
}

TEST(ComposeVisibleLayers, BlendsWithOpacityMaskAndClipping) {
  Layer half = Pixel({255, 0, 0, 255});
  half.opacity = 128;
  Layer masked = Pixel({0, 0, 255, 255});
  masked.mask = LayerMask{{5, 5, 6, 6}, 0, {255}};  // the pixel lies outside: default 0 hides it
  Layer clipped = Pixel({0, 255, 0, 255});
  clipped.clipping = true;
  Layer hidden = Pixel({9, 9, 9, 255});
  hidden.visible = false;
  // Half opacity is 128 / 255, about 0.502, so white keeps 0.498 of its green and blue, 127. For
  // the half base, the clipped green is cut to alpha 0.502 over black at 0.502: alpha 0.502 +
  // 0.502 x 0.498 = 0.752, 192, and green 0.502 / 0.752 = 0.668, 170. In the multiply group, white
  // first lands on the group's transparent inside, then multiplies onto grey: 128.
  const struct {
    std::string what;
    std::vector<Layer> layers;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"half opacity over white", {Pixel({255, 255, 255, 255}), half}, {255, 127, 127, 255}},
      {"mask default colour", {Pixel({255, 255, 255, 255}), masked}, {255, 255, 255, 255}},
      {"clipped to an empty base", {Pixel({0, 0, 0, 0}), clipped}, {0, 0, 0, 0}},
      // The clipped layer blends onto the base and what lies below, faded by the base's alpha.
      {"clipped to a half base", {Pixel({0, 0, 0, 128}), clipped}, {0, 170, 0, 192}},
      {"hidden layer", {Pixel({255, 255, 255, 255}), hidden}, {255, 255, 255, 255}},
      {"multiply group isolates its layers",
       {Pixel({128, 128, 128, 255}), Group({Pixel({255, 255, 255, 255})}, BlendMode::kMultiply)},
       {128, 128, 128, 255}},
      {"pass-through group lets them reach below",
       {Pixel({128, 128, 128, 255}),
        Group({Pixel({255, 255, 255, 255}, BlendMode::kMultiply)}, BlendMode::kPassThrough)},
       {128, 128, 128, 255}},
      {"transparent backdrop takes the source colour",
       {Pixel({10, 20, 30, 255}, BlendMode::kMultiply)},
       {10, 20, 30, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(Composed(c.layers), c.expected) << c.what;
}

TEST(ComposeChosenLayers, DrawsAChosenHiddenLayerThroughItsGroup) {
  Layer eye = Pixel({200, 100, 50, 255});
  eye.visible = false;
  Layer other = Pixel({1, 2, 3, 255});
  Layer group = Group({eye, other}, BlendMode::kNormal);
  // Only the chosen eye is drawn, through the group's 0.2 opacity over a transparent canvas, so
  // its colour stays and its alpha is 51; the black layer is not chosen. The visible tree skips
  // the hidden group, and choosing nothing gives a transparent pixel.
  group.opacity = 51;  // 20%
  group.visible = false;
  const LayeredFile file = Canvas({Pixel({0, 0, 0, 255}), group});
  const Layer* chosen = &file.layers[1].children[0];
  EXPECT_EQ(ComposeChosenLayers(file, {chosen}).rgba, (std::vector<uint8_t>{200, 100, 50, 51}));
  EXPECT_EQ(ComposeVisibleLayers(file).rgba, (std::vector<uint8_t>{0, 0, 0, 255}));
  EXPECT_EQ(ComposeChosenLayers(file, {}).rgba, (std::vector<uint8_t>{0, 0, 0, 0}));
}

}  // namespace
