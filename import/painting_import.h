#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/made_text.h"
#include "generate/generate_document.h"
#include "import/import_plan.h"
#include "import/import_target.h"
#include "layered/layered_file.h"
#include "messages/language.h"

// The import of a layered painting, the one flow of the command line and the windows: it reads
// the painting, plans its parts and decides everything before it writes anything; then it builds
// the new parts folder beside the old one, puts it in place in one step and writes the document.
// At any moment the document names only pictures that exist, the old import's or the new one's,
// and an import that fails leaves nothing of its own behind.

// A painting read and planned, and what stands at its target: everything an import knows before
// writing, which is all a check of the painting shows.
struct PreparedImport {
  std::string painting;
  LayeredFile file;
  ImportPlan plan;
  ImportTarget target;
  uint64_t part_bytes = 0;  // what all the parts' pictures take uncompressed
};

// Reads and plans the painting and inspects its target; writes nothing. Throws FileError when
// the painting cannot be read. target.refusal says why an import could not go on.
PreparedImport PrepareImport(const std::string& painting);

// Asked once, before anything is written, when the parts folder or the document is there (the
// target says which); true replaces them. Asked again only when what is there changed while the
// import waited for another one of the same folder.
using ImportQuestion = std::function<bool(const ImportTarget& target)>;

struct ImportResult {
  enum class Outcome {
    kImported,      // the parts folder and the document were written
    kReadFailed,    // the painting could not be read (failed_path, reason): nothing written
    kRefused,       // refusal: nothing written
    kCancelled,     // what is there (cancelled_path) was not to be replaced: nothing written
    kSaveFailed,    // a file could not be written (failed_path, reason): nothing changed
    kNotGenerated,  // the new folder gave no document (document): nothing changed
  };
  Outcome outcome = Outcome::kReadFailed;
  std::string folder;
  ImportRefusal refusal;
  std::string cancelled_path;
  std::string failed_path;
  MadeText reason;
  // The import's own warnings, once the painting was read, in the language asked for.
  std::vector<std::string> warnings;
  // kImported: the document's, as a generate of the folder gives it; kNotGenerated: why none.
  GenerateResult document;
};

ImportResult ImportPainting(const std::string& painting, const ImportQuestion& may_replace,
                            Language language);

// Puts back or removes what imports into this parts folder left when they were killed: an old
// folder moved aside goes back where no folder stands, every other folder they were building or
// replacing goes. Only folders of this target's temporary names are touched.
void RecoverKilledImports(const std::string& folder);
