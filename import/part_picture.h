#pragma once

#include <map>
#include <string>
#include <vector>

#include "import/import_plan.h"
#include "layered/layer_compositor.h"
#include "layered/layered_file.h"

// The groups that hold each layer of a painting, outermost first.
using LayerAncestors = std::map<const Layer*, std::vector<const Layer*>>;
LayerAncestors CollectAncestors(const LayeredFile& file);

// Long side of a drawn preview picture.
inline constexpr int kPreviewLongSide = 128;

// One part (not a drawn preview) at the canvas size as a PNG file's bytes, drawn a band of rows
// at a time so that no whole canvas is ever held; thumbnail receives the picture scaled down so
// that its long side is kPreviewLongSide, each pixel the alpha-weighted mean of those it covers.
std::string DrawPartPng(const LayeredFile& file, const PlannedPart& part,
                        const LayerAncestors& ancestors, RgbaImage& thumbnail);
