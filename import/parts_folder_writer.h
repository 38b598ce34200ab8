#pragma once

#include <string>
#include <string_view>

#include "import/import_plan.h"
#include "layered/layered_file.h"

// Whether a path names a layered painting (".psd" or ".psb", any letter case).
bool IsLayeredFileName(std::string_view path);

// A painting read as an import needs it: its layers, their pixels left packed until they are
// drawn, and not its own composite image. Throws FileError as ReadLayeredFile does.
LayeredFile ReadPaintingToImport(const std::string& path);

// The parts folder an import of a painting writes: beside it, named as it without the extension
// ("chara.psd" -> "chara").
std::string PartsFolderOf(const std::string& painting_path);

// The hidden list of the files an import wrote into a parts folder: only these may be replaced.
inline constexpr std::string_view kImportManifestName = ".lqx-import";

// Why WritePartsFolder wrote nothing.
struct PartsFolderRefusal {
  enum class Kind { kNone, kFolderExists, kForeignFile };
  Kind kind = Kind::kNone;
  std::string path;  // the folder, or the file no import wrote
};

// Why WritePartsFolder, told to replace, would refuse the folder, found without writing anything:
// something other than a folder at its path (kFolderExists), or a file no import wrote
// (kForeignFile, the first found). kNone when there is no folder or one an import wrote. Throws
// FileError when the folder cannot be listed.
PartsFolderRefusal CheckPartsFolder(const std::string& folder);

// Draws every planned part at the canvas size (a drawn preview as a thumbnail) and writes it into
// folder as FILE_NAME.png, one part per core. An existing folder is replaced only when replace
// is set, and then as a whole: the pictures of the import before are deleted first. A folder
// holding a file that no import wrote is left as it is and named in the refusal. Throws FileError
// when a file cannot be written.
PartsFolderRefusal WritePartsFolder(const LayeredFile& file, const ImportPlan& plan,
                                    const std::string& folder, bool replace);
