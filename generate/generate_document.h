#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/byte_sink.h"
#include "base/made_text.h"
#include "catalog/part_catalog.h"
#include "catalog/part_folder.h"
#include "diagnosis/folder_diagnosis.h"

// The generate command of every front end, without a toolkit: document path, the "exists" rule,
// scan, write, and what came of it. The fronts only turn the result into boxes or lines.

enum class GenerateOutcome {
  kCancelled,   // a document was there (or came while this one was written) and was not to be
                // replaced: nothing was written
  kNotFound,    // no PNG picture in the folder (or no folder at all): nothing was written
  kReadFailed,  // a picture or a name could not be read into the document: nothing was written
  kSaveFailed,  // the document could not be written
  kFinished,    // the document was written
};

struct GenerateResult {
  GenerateOutcome outcome = GenerateOutcome::kNotFound;
  std::string document_path;
  // For kReadFailed and kSaveFailed: the file it is about and the reason a person needs.
  std::string failed_path;
  MadeText reason;
  // For kFinished: what the document makes of each picture and what looks wrong.
  FolderDiagnosis diagnosis;
  // For kFinished and kSaveFailed: the catalogue the scan filled and the document was written
  // from, for a window that keeps the last scan; none when the run stopped before writing.
  std::optional<TPartCatalog> catalog;
};

// Where the document goes: beside the folder (the default), to another file, or into a sink
// (standard output), which is never asked about.
struct DocumentTarget {
  std::string path;
  const ByteSink* sink = nullptr;
};

// Asked when something other than a folder is at the document path; true replaces it.
using ReplaceQuestion = std::function<bool(const std::string& document_path)>;

// The document path of a folder text: the folder followed by ".lqx".
std::string DocumentPathOf(const std::string& folder_text, const DocumentTarget& target);

// True when something other than a folder is at the path.
bool DocumentFileExists(const std::string& document_path);

// Scans the folder into a catalogue and writes its document; the result carries the catalogue and
// the warnings, in language.
GenerateResult GenerateDocument(const std::string& folder_text, const DocumentTarget& target,
                                const ReplaceQuestion& may_replace, PartFolderAccess& access,
                                Language language = Language::kEnglish);
GenerateResult GenerateDocument(const std::string& folder_text, const DocumentTarget& target,
                                const ReplaceQuestion& may_replace,
                                Language language = Language::kEnglish);
