/*
 * Gives the human names of blend modes and the name, consequence and catalogue message of each
 * layer feature flag. BlendModeName indexes the kBlendModes table by the mode's enum value, while
 * the three feature functions share one linear search of kFeatureTexts. A value with no row, such
 * as a bit outside the table or two flags together, gets a fixed fallback text. The message keeps
 * "{layer}" for the caller to fill with the layer's path.
 */
#include "layered/layered_file.h"

#include "layered/blend_modes.h"

namespace {

// One row per feature: its name, what the compositor does with it, and the catalogue's message
// that says both of a layer.
struct FeatureText {
  // A single flag; a row is found only by exact equality with the value asked for.
  LayerFeature feature;
  const char* name;
  // Follows the name in a sentence, so its verb agrees with it: "are" after plural names such as
  // "layer effects".
  const char* consequence;
  // Each message is the name, followed by the consequence, after "{layer}: ".
  const char* message;
};
// Fifteen rows, one for each flag the header defines.
constexpr FeatureText kFeatureTexts[] = {
    {kFeatureAdjustment, "adjustment layer", "is left out",
     CatalogueId("{layer}: adjustment layer is left out")},
    {kFeatureFill, "fill layer", "is drawn from its stored pixels",
     CatalogueId("{layer}: fill layer is drawn from its stored pixels")},
    {kFeatureEffects, "layer effects", "are left out",
     CatalogueId("{layer}: layer effects are left out")},
    {kFeatureText, "text layer", "is drawn from its stored pixels",
     CatalogueId("{layer}: text layer is drawn from its stored pixels")},
    {kFeatureShape, "shape layer", "is drawn from its stored pixels",
     CatalogueId("{layer}: shape layer is drawn from its stored pixels")},
    {kFeatureVectorMask, "vector mask", "is left out",
     CatalogueId("{layer}: vector mask is left out")},
    {kFeatureSmartObject, "smart object", "is drawn from its stored pixels",
     CatalogueId("{layer}: smart object is drawn from its stored pixels")},
    {kFeatureBlendIf, "blend-if ranges", "are left out",
     CatalogueId("{layer}: blend-if ranges are left out")},
    {kFeatureKnockout, "knockout", "is left out", CatalogueId("{layer}: knockout is left out")},
    {kFeatureMaskFeather, "layer mask feather", "is left out",
     CatalogueId("{layer}: layer mask feather is left out")},
    {kFeatureDissolve, "dissolve", "is drawn with a different noise",
     CatalogueId("{layer}: dissolve is drawn with a different noise")},
    {kFeatureFillOpacity, "fill opacity", "is drawn as opacity",
     CatalogueId("{layer}: fill opacity is drawn as opacity")},
    {kFeatureArtboard, "artboard", "is drawn without its background colour",
     CatalogueId("{layer}: artboard is drawn without its background colour")},
    {kFeatureTransformed, "smart object placed with a transform", "is drawn from its stored pixels",
     CatalogueId("{layer}: smart object placed with a transform is drawn from its stored pixels")},
    {kFeatureWarped, "smart object placed with a warp", "is drawn from its stored pixels",
     CatalogueId("{layer}: smart object placed with a warp is drawn from its stored pixels")},
};

// Linear search of fifteen rows; returns the first row that matches, or null so each caller can
// choose its own fallback.
const FeatureText* Find(LayerFeature feature) {
  for (const auto& row : kFeatureTexts) {
    if (row.feature == feature) return &row;
  }
  return nullptr;
}

}  // namespace

const char* BlendModeName(BlendMode mode) {
  // The enum's underlying value is used as the table index, so kBlendModes must list modes in the
  // enum's order.
  const auto index = static_cast<size_t>(mode);
  // Every name of the table ends a literal, so its data is a C string.
  return index < std::size(kBlendModes) ? kBlendModes[index].name.data() : "unknown";
}

const char* LayerFeatureName(LayerFeature feature) {
  const FeatureText* row = Find(feature);
  // The fallback for a value with no row in the table.
  return row ? row->name : "unknown feature";
}

const char* LayerFeatureConsequence(LayerFeature feature) {
  const FeatureText* row = Find(feature);
  // A feature with no row is described as left out.
  return row ? row->consequence : "is left out";
}

const char* LayerFeatureMessage(LayerFeature feature) {
  const FeatureText* row = Find(feature);
  // The fallback keeps the "{layer}" slot, so filling in the path works the same as for a listed
  // feature.
  return row ? row->message : "{layer}: unknown feature is left out";
}
