/*
 * Decides where an import of a painting writes and whether it may. The parts folder is the
 * painting's path without its extension, and the document is that path plus ".lqx".
 * InspectImportTarget checks the document first and then the folder, without following a link at
 * the folder. For an existing folder, InspectFolder reads the hidden list of names that an earlier
 * import wrote and sorts every entry into imported, system or foreign files. The first obstacle
 * found becomes the target's refusal and stops the checks after it, and ImportManifestText writes
 * the list that ReadManifest later reads back.
 */
#include "import/import_target.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>

#include "base/file_error.h"
#include "base/folder_text.h"
#include "base/platform_file.h"
#include "base/platform_path.h"
#include "base/system_reason.h"
#include "document/temporary_name.h"

namespace fs = std::filesystem;

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only a is lowered, so b must already be in lower case, as every literal passed in this file is.
// "PSD" matches "psd", but "psd" does not match "PSD".
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == y; });
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

// The names the list holds. It is read only as a plain file of one name: a link, or a file
// that is also known under another name, could lead the import to read or write elsewhere.
std::set<std::string> ReadManifest(const std::string& folder, ImportRefusal& refusal) {
  const std::string path = JoinFolderEntry(folder, kImportManifestName);
  std::error_code error;
  // symlink_status looks at a link itself rather than at what it points to. A missing list means
  // no earlier import, and it gives an empty set.
  const fs::file_status status = fs::symlink_status(FileSystemPath(path), error);
  if (!fs::exists(status)) return {};
  // With an error code, hard_link_count returns (uintmax_t)-1 when it fails, so a count that
  // cannot be read is refused as well.
  if (!fs::is_regular_file(status) || fs::hard_link_count(FileSystemPath(path), error) != 1) {
    refusal = {ImportRefusal::Kind::kLinkedList, path, 0};
    return {};
  }
  std::set<std::string> names;
  std::istringstream lines(ReadFileContent(path));
  std::string line;
  while (std::getline(lines, line)) {
    // Empty lines and lines starting with '#', such as the header that ImportManifestText writes,
    // name no file.
    if (!line.empty() && line[0] != '#') names.insert(line);
  }
  return names;
}

// Sorts the entries of an existing parts folder into the import's files and the system's, or
// finds the first that keeps it from being replaced.
void InspectFolder(ImportTarget& target) {
  const std::set<std::string> ours = ReadManifest(target.folder, target.refusal);
  // A refusal from the list stops here, before the folder is listed at all.
  if (target.refusal.kind != ImportRefusal::Kind::kNone) return;
  std::error_code error;
  std::vector<std::string> foreign;
  for (fs::directory_iterator it(FileSystemPath(target.folder), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = Utf8OfPath(it->path().filename());
    std::error_code ignored;
    // The type comes from symlink_status, so a link is never regular and counts as foreign even
    // when the list names it.
    const bool regular = it->symlink_status(ignored).type() == fs::file_type::regular;
    // A list being saved when an import was killed: its own kind of leftover.
    if (name == kImportManifestName || IsTemporaryNameOf(name, kImportManifestName)) continue;
    if (regular && ours.count(name) != 0) {
      target.imported.push_back(name);
    } else if (regular && IsSystemFileName(name)) {
      target.system_files.push_back(name);
    } else {
      foreign.push_back(name);
    }
  }
  // The loop stops at the first listing error, which is thrown here after the entries read so far
  // have already been sorted.
  if (error) throw FileError(target.folder, SystemReason(error));
  if (!foreign.empty()) {
    // The same file is named whatever order the system lists them in.
    target.refusal = {ImportRefusal::Kind::kForeignFile,
                      JoinFolderEntry(target.folder, *std::min_element(foreign.begin(),
                                                                        foreign.end())),
                      0};
  }
}

}  // namespace

bool IsLayeredFileName(std::string_view path) {
  return EndsWithNoCase(path, ".psd") || EndsWithNoCase(path, ".psb");
}

bool NamesPainting(const std::string& text) {
  std::error_code error;
  return IsLayeredFileName(text) && !fs::is_directory(FileSystemPath(text), error);
}

std::string PartsFolderOf(const std::string& painting_path) {
  // Drops the last four characters, which are the extension whenever IsLayeredFileName holds:
  // "chara.psd" gives "chara".
  return painting_path.substr(0, painting_path.size() - 4);
}

bool IsSystemFileName(std::string_view name) {
  // ".DS_Store" is matched in exact case. "._" on its own is not a system file; a name qualifies
  // only when at least one character follows "._".
  return EqualsNoCase(name, "thumbs.db") || EqualsNoCase(name, "desktop.ini") ||
         name == ".DS_Store" || (name.starts_with("._") && name.size() > 2);
}

std::string ImportFolderOf(const std::string& painting) {
  const std::string named = PartsFolderOf(painting);
  // For a painting named ".psd" alone, the stripped name has an empty last component. The empty
  // result then makes InspectImportTarget refuse with kNoFolderName.
  return LastPathComponent(named).empty() ? std::string() : RealFolderText(named);
}

ImportTarget InspectImportTarget(const std::string& painting) {
  ImportTarget target;
  target.folder = ImportFolderOf(painting);
  if (target.folder.empty()) {
    target.refusal = {ImportRefusal::Kind::kNoFolderName, painting, 0};
    return target;
  }
  target.document_path = target.folder + ".lqx";

  std::error_code error;
  // status follows links, so a link to a folder at the document's place is refused as a folder
  // too. Even after a document refusal, the folder's existence is still recorded before returning.
  const fs::file_status document = fs::status(FileSystemPath(target.document_path), error);
  target.document_exists = fs::exists(document);
  if (fs::is_directory(document)) {
    target.refusal = {ImportRefusal::Kind::kDocumentIsFolder, target.document_path, 0};
  }

  const fs::file_status folder = fs::symlink_status(FileSystemPath(target.folder), error);
  target.folder_exists = fs::exists(folder);
  // The folder checks run only when the folder exists and nothing is refused yet, so a document
  // refusal wins over any refusal about the folder.
  if (!target.folder_exists || target.refusal.kind != ImportRefusal::Kind::kNone) return target;
  if (fs::is_symlink(folder)) {
    target.refusal = {ImportRefusal::Kind::kLinkedFolder, target.folder, 0};
  } else if (!fs::is_directory(folder)) {
    target.refusal = {ImportRefusal::Kind::kNotAFolder, target.folder, 0};
  } else {
    InspectFolder(target);
  }
  return target;
}

std::string ImportManifestText(const std::vector<std::string>& file_names) {
  std::string text =
      "# The pictures an import of a layered painting wrote; the next import replaces them.\n";
  for (const std::string& name : file_names) text += name + "\n";
  return text;
}
