#pragma once

#include <string>
#include <vector>

#include "layered/layered_file.h"

// Whether some layer of the tree, at any depth, has pixels.
bool AnyLayerHasPixels(const std::vector<Layer>& layers);

// A painting none of whose layers has pixels (no layer records, or only empty groups, guides and
// the like) is drawn by its own composite image alone: that image is added on top as a layer of
// the canvas, marked from_composite, which the import plans as the base part. The composite is
// read from path again when file was read without it. Nothing changes when a layer has pixels or
// the painting stores no composite. Throws FileError as ReadLayeredFile does.
void AddCompositeWhenNoLayerHasPixels(LayeredFile& file, const std::string& path);
