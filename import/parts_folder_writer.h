#pragma once

#include <string>

#include "import/import_plan.h"
#include "layered/layered_file.h"

// A painting read as an import needs it: its layers, their pixels left packed until they are
// drawn, and its own composite image when it can be read (the base part when no layer has
// pixels, else what the import's drawing is compared with).
// Throws FileError as ReadLayeredFile does.
LayeredFile ReadPaintingToImport(const std::string& path);

// Draws every planned part at the canvas size (a drawn preview as a thumbnail) and writes it into
// the existing folder as FILE_NAME.png, the cores sharing bands of rows. Throws FileError when a
// file cannot be written.
void WritePartPictures(const LayeredFile& file, const ImportPlan& plan, const std::string& folder);
