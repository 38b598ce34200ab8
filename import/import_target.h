#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where an import of a painting writes, and what is there already, found without writing
// anything: the parts folder beside the painting ("chara.psd" -> "chara") and its document
// ("chara.lqx").

// Why an import writes nothing, whatever the user answers.
struct ImportRefusal {
  enum class Kind {
    kNone,
    kNoFolderName,      // path: the painting, whose name is only its extension
    kNotAFolder,        // path: what stands where the parts folder goes
    kLinkedFolder,      // path: the parts folder, which is a link
    kForeignFile,       // path: a file in the parts folder that no import wrote
    kLinkedList,        // path: the list of imported files, a link or a file of several names
    kDocumentIsFolder,  // path: the folder that stands where the document goes
    kTooLarge,          // bytes: what the parts would take, uncompressed
  };
  Kind kind = Kind::kNone;
  std::string path;
  uint64_t bytes = 0;
};

struct ImportTarget {
  std::string folder;
  std::string document_path;
  bool folder_exists = false;
  bool document_exists = false;
  std::vector<std::string> imported;      // the files of the folder an earlier import wrote
  std::vector<std::string> system_files;  // files the system put there, carried along
  ImportRefusal refusal;
};

// The hidden list of the files an import wrote into a parts folder: only these may be replaced.
inline constexpr std::string_view kImportManifestName = ".lqx-import";

// What an import writes at the most: the pictures of all its parts, uncompressed.
inline constexpr uint64_t kMaxImportBytes = uint64_t{16} << 30;

// Whether a path names a layered painting (".psd" or ".psb", any letter case).
bool IsLayeredFileName(std::string_view path);

// True when a text (the window's box, an argument) names a painting to import rather than a
// folder: it ends in ".psd" or ".psb" (any letter case) and is no folder. A painting that is not
// there is still one, so that the run says it cannot be read.
bool NamesPainting(const std::string& text);

// The parts folder an import of a painting writes: beside it, named as it without the extension
// ("chara.psd" -> "chara").
std::string PartsFolderOf(const std::string& painting_path);

// The parts folder as the import names it, written as its real name (see RealFolderText); empty
// when the painting's name is only its extension.
std::string ImportFolderOf(const std::string& painting);

// Files that systems leave in a folder without being asked ("Thumbs.db", "desktop.ini",
// ".DS_Store", "._*"): they never keep an import from replacing a folder.
bool IsSystemFileName(std::string_view name);

// What stands at the target of an import of painting. Throws FileError when the parts folder
// cannot be listed or its list cannot be read.
ImportTarget InspectImportTarget(const std::string& painting);

// The list of imported files that names these pictures.
std::string ImportManifestText(const std::vector<std::string>& file_names);
