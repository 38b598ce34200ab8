#pragma once

#include <vector>

#include "layered/byte_reader.h"
#include "layered/layered_file.h"
#include "layered/layered_limits.h"
#include "layered/psd_layer_records.h"

// Nests the stored records into groups and gives every layer its path. The records run bottom
// up; a divider record starts a group's layers and the group's own record ends them. A group
// record without its divider becomes an empty group, and layers of a divider never closed stay
// at the level that holds it.
std::vector<Layer> BuildLayerTree(std::vector<LayerRecord> records, const LayeredLimits& limits,
                                  const ByteReader& where);

// One warning per feature flag of every layer, top of the stack first.
std::vector<LayeredWarning> CollectWarnings(const std::vector<Layer>& layers);
