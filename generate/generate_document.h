#pragma once

#include <functional>
#include <string>

#include "base/byte_sink.h"
#include "catalog/part_catalog.h"
#include "catalog/part_folder.h"
#include "diagnosis/folder_diagnosis.h"

// The generate command of every front end, without a toolkit: document path, the "exists" rule,
// scan, write, and what came of it. The fronts only turn the result into boxes or lines.

enum class GenerateOutcome {
  kCancelled,   // a document was there and was not to be replaced: nothing was scanned or written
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
  std::string reason;
  // For kFinished: what the document makes of each picture and what looks wrong.
  FolderDiagnosis diagnosis;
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

// Scans the folder into the catalogue and writes its document. The catalogue is the caller's, so
// that a window keeps the last scan, as it keeps the folder text.
GenerateResult GenerateDocument(TPartCatalog& catalog, const std::string& folder_text,
                                const DocumentTarget& target, const ReplaceQuestion& may_replace,
                                PartFolderAccess& access);
GenerateResult GenerateDocument(TPartCatalog& catalog, const std::string& folder_text,
                                const DocumentTarget& target, const ReplaceQuestion& may_replace);
