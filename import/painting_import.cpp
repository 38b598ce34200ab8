#include "import/painting_import.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <utility>

#include "base/file_error.h"
#include "base/platform_file.h"
#include "base/platform_path.h"
#include "base/system_reason.h"
#include "catalog/part_folder.h"
#include "document/atomic_save.h"
#include "document/temporary_name.h"
#include "import/document_warnings.h"
#include "import/folder_swap.h"
#include "import/import_warning_texts.h"
#include "import/parts_folder_writer.h"
#include "import/shown_choice_check.h"
#include "import/stacking_order_check.h"
#include "import/stored_composite_check.h"

namespace fs = std::filesystem;

namespace {

// The temporary names of a target's folders: the new folder being built, and the old one moved
// aside where folders cannot be exchanged.
constexpr std::string_view kBuildingSuffix = ".lqx-new";
constexpr std::string_view kAsideSuffix = ".lqx-old";

std::string ParentOf(const std::string& path) {
  const std::string_view leaf = LastPathComponent(path);
  const std::string parent = path.substr(0, path.size() - leaf.size());
  return parent.empty() ? "." : parent;
}

std::string NameBeside(const std::string& folder, std::string_view suffix) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  return TemporaryNameBeside(folder + std::string(suffix), random);
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(FileSystemPath(path), error));
}

void RemoveFolder(const std::string& path) {
  std::error_code ignored;
  fs::remove_all(FileSystemPath(path), ignored);
}

// A new, empty folder beside the target under a temporary name of its own.
std::string MakeBuildingFolder(const std::string& folder) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = NameBeside(folder, kBuildingSuffix);
    std::error_code error;
    if (fs::create_directory(FileSystemPath(path), error)) return path;
    if (error && error != std::errc::file_exists) throw FileError(folder, SystemReason(error));
  }
  throw FileError(folder, SystemReason(EEXIST));
}

// Gives the file at from a second name at to, or where the file system has no links, a copy.
void CarryFile(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::create_hard_link(FileSystemPath(from), FileSystemPath(to), error);
  if (!error) return;
  if (!fs::copy_file(FileSystemPath(from), FileSystemPath(to), error)) {
    throw FileError(from, SystemReason(error));
  }
}

void WriteManifest(const std::string& folder, const std::vector<std::string>& names) {
  const SaveResult saved = SaveFileAtomically(JoinFolderEntry(folder, kImportManifestName),
                                              ImportManifestText(names));
  if (!saved.saved) throw FileError(saved.path, saved.reason);
}

// The parts folder as the scan sees it, read from the folder being built: the document it gives
// is the one of the folder once that is in place, titled and pathed by the folder's own name.
class BuildingFolderAccess : public PartFolderAccess {
 public:
  BuildingFolderAccess(std::string folder, std::string building)
      : folder_(std::move(folder)), building_(std::move(building)) {}

  NameList ListPngEntries(const std::string& folder, std::vector<NotAFile>& not_files) override {
    return disk_.ListPngEntries(Redirect(folder), not_files);
  }
  PngSize ReadPngSize(const std::string& path) override {
    try {
      return disk_.ReadPngSize(Redirect(path));
    } catch (const FileError& error) {
      throw FileError(path, error.made_reason());
    }
  }
  bool ReadsFromSeveralThreads() const override { return true; }

 private:
  std::string Redirect(const std::string& path) const {
    return path.starts_with(folder_) ? building_ + path.substr(folder_.size()) : path;
  }

  std::string folder_;
  std::string building_;
  DiskFolderAccess disk_;
};

uint64_t PartBytes(const ImportPlan& plan) {
  const uint64_t canvas = uint64_t(uint32_t(plan.width)) * uint32_t(plan.height) * 4;
  const auto parts = static_cast<uint64_t>(
      std::count_if(plan.parts.begin(), plan.parts.end(), [](const PlannedPart& part) {
        return part.kind != PlannedPart::Kind::kDrawnPreview;
      }));
  // Far beyond the limit either way; no overflow to wrap it back below.
  return parts != 0 && canvas > UINT64_MAX / parts ? UINT64_MAX : canvas * parts;
}

ImportResult Stop(ImportResult result, ImportResult::Outcome outcome) {
  result.outcome = outcome;
  return result;
}

// Whether the user agreed to replace everything that stands at the target now.
bool Covers(const ImportTarget& agreed, const ImportTarget& now) {
  return (!now.folder_exists || agreed.folder_exists) &&
         (!now.document_exists || agreed.document_exists);
}

std::string WhatStands(const ImportTarget& target) {
  return target.folder_exists ? target.folder : target.document_path;
}

// Builds the new folder beside the old one, puts it in place and writes the document. The
// target was inspected under the lock, and the user agreed to replace what stands there.
ImportResult BuildAndSwap(const PreparedImport& prepared, const ImportTarget& target,
                          const ImportQuestion& may_replace, ImportResult result,
                          Language language) {
  const std::string& folder = target.folder;
  const std::string building = MakeBuildingFolder(folder);
  bool swapped = false;
  FolderSwap swap;
  const auto fail = [&](std::string path, MadeText reason) {
    if (!swapped) RemoveFolder(building);
    result.failed_path = std::move(path);
    result.reason = std::move(reason);
    return Stop(std::move(result), ImportResult::Outcome::kSaveFailed);
  };
  try {
    // What the system put into the old folder comes along unchanged.
    for (const std::string& name : target.system_files) {
      CarryFile(JoinFolderEntry(folder, name), JoinFolderEntry(building, name));
    }
    std::vector<std::string> pictures;
    for (const PlannedPart& part : prepared.plan.parts) pictures.push_back(part.file_name + ".png");
    WriteManifest(building, pictures);
    try {
      WritePartPictures(prepared.file, prepared.plan, building);
    } catch (const FileError& error) {
      // Named where the user will look for it.
      throw FileError(JoinFolderEntry(folder, std::string(LastPathComponent(error.path()))),
                      error.made_reason());
    }

    std::string document;
    const ByteSink into_document = [&document](std::string_view piece) {
      document += piece;
      return true;
    };
    BuildingFolderAccess access(folder, building);
    result.document = GenerateDocument(folder, DocumentTarget{"", &into_document},
                                       [](const std::string&) { return true; }, access, language);
    if (result.document.outcome != GenerateOutcome::kFinished) {
      RemoveFolder(building);
      return Stop(std::move(result), ImportResult::Outcome::kNotGenerated);
    }
    LeaveOutWhatTheImportSaid(prepared.plan, result.document.diagnosis);

    // Until the document is replaced, the old one names the old import's pictures: those the
    // new import does not have stay in the new folder meanwhile, listed as the import's own.
    const std::set<std::string> written(pictures.begin(), pictures.end());
    std::vector<std::string> passing;
    for (const std::string& name : target.imported) {
      // Where letter case does not count, a new picture may already answer to the old name.
      if (written.count(name) != 0 || Exists(JoinFolderEntry(building, name))) continue;
      CarryFile(JoinFolderEntry(folder, name), JoinFolderEntry(building, name));
      passing.push_back(name);
    }
    if (!passing.empty()) {
      std::vector<std::string> listed = pictures;
      listed.insert(listed.end(), passing.begin(), passing.end());
      WriteManifest(building, listed);
    }

    swap = PutFolderInPlace(building, folder, NameBeside(folder, kAsideSuffix),
                            target.folder_exists);
    if (!swap.done) return fail(swap.failed_path, swap.reason);
    swapped = true;

    // A document that appeared since the user was asked is asked about again.
    const ReplaceCheck replace_appeared = [&] {
      ImportTarget now = target;
      now.document_exists = true;
      return may_replace(now);
    };
    const SaveResult saved = SaveFileAtomically(
        target.document_path, document,
        target.document_exists ? ReplaceCheck{} : replace_appeared);
    if (!saved.saved) {
      // The old folder goes back, so that the old document names it again.
      if (swap.old_folder.empty()) {
        RemoveFolder(folder);
      } else if (PutFolderInPlace(swap.old_folder, folder, NameBeside(folder, kAsideSuffix), true)
                     .done) {
        RemoveFolder(swap.old_folder);
      }
      if (saved.kept_existing) {
        result.cancelled_path = target.document_path;
        return Stop(std::move(result), ImportResult::Outcome::kCancelled);
      }
      return fail(saved.path.empty() ? target.document_path : saved.path, saved.reason);
    }

    // The new document names the new pictures only: what passed through goes.
    for (const std::string& name : passing) {
      std::error_code ignored;
      fs::remove(FileSystemPath(JoinFolderEntry(folder, name)), ignored);
    }
    if (!passing.empty()) WriteManifest(folder, pictures);
    if (!swap.old_folder.empty()) RemoveFolder(swap.old_folder);
  } catch (const FileError& error) {
    if (swapped) {
      // Only the tidying after the document can fail here: the import itself is whole.
      result.document.outcome = GenerateOutcome::kFinished;
      return Stop(std::move(result), ImportResult::Outcome::kImported);
    }
    return fail(error.path(), error.made_reason());
  } catch (const std::exception& error) {
    if (swapped) throw;
    RemoveFolder(building);
    throw;
  }
  return Stop(std::move(result), ImportResult::Outcome::kImported);
}

}  // namespace

PreparedImport PrepareImport(const std::string& painting) {
  PreparedImport prepared;
  prepared.painting = painting;
  prepared.file = ReadPaintingToImport(painting);
  prepared.plan = PlanImport(prepared.file);
  if (const auto differs = CompareWithStoredComposite(prepared.file)) {
    ImportWarning warning{ImportWarning::Kind::kDiffersFromComposite, {}, {}};
    warning.words = differs->layers;
    warning.pixels = differs->pixels;
    warning.where = differs->where;
    prepared.plan.warnings.push_back(std::move(warning));
  }
  for (const ShownChoiceDifference& differs : CompareShownChoices(prepared.file, prepared.plan)) {
    ImportWarning warning{ImportWarning::Kind::kNotDefaultShown, differs.shown, differs.by_default};
    warning.pixels = differs.pixels;
    warning.where = differs.where;
    prepared.plan.warnings.push_back(std::move(warning));
  }
  for (const StackingDifference& differs : CompareStackingOrder(prepared.file, prepared.plan)) {
    ImportWarning warning{ImportWarning::Kind::kStackedOtherwise, differs.over, differs.under};
    warning.pixels = differs.pixels;
    warning.where = differs.where;
    prepared.plan.warnings.push_back(std::move(warning));
  }
  // Compared: nothing else reads it, and it is as large as a part.
  std::vector<uint8_t>().swap(prepared.file.composite);
  prepared.file.stored_composite.clear();
  prepared.part_bytes = PartBytes(prepared.plan);
  prepared.target = InspectImportTarget(painting);
  if (prepared.target.refusal.kind == ImportRefusal::Kind::kNone &&
      prepared.part_bytes > kMaxImportBytes) {
    prepared.target.refusal = {ImportRefusal::Kind::kTooLarge, painting, prepared.part_bytes};
  }
  return prepared;
}

void RecoverKilledImports(const std::string& folder) {
  const std::string parent = ParentOf(folder);
  const std::string leaf(LastPathComponent(folder));
  const std::string building_leaf = leaf + std::string(kBuildingSuffix);
  const std::string aside_leaf = leaf + std::string(kAsideSuffix);
  std::vector<std::string> building;
  std::vector<std::string> aside;
  std::error_code error;
  for (fs::directory_iterator it(FileSystemPath(parent), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = Utf8OfPath(it->path().filename());
    if (IsTemporaryNameOf(name, building_leaf)) building.push_back(Utf8OfPath(it->path()));
    if (IsTemporaryNameOf(name, aside_leaf)) aside.push_back(Utf8OfPath(it->path()));
  }
  // Killed between moving the old folder aside and putting the new one in place: the old one
  // goes back, since the document still names its pictures.
  if (!aside.empty() && !Exists(folder)) {
    std::error_code ignored;
    fs::rename(FileSystemPath(aside.back()), FileSystemPath(folder), ignored);
    if (!ignored) aside.pop_back();
  }
  for (const std::string& path : building) RemoveFolder(path);
  for (const std::string& path : aside) RemoveFolder(path);
}

ImportResult ImportPainting(const std::string& painting, const ImportQuestion& may_replace,
                            Language language) {
  ImportResult result;
  // What a killed import left is put right first, so that the user is asked about what really
  // stands at the target.
  if (const std::string folder = ImportFolderOf(painting); !folder.empty()) {
    const ImportLock lock(folder);
    RecoverKilledImports(folder);
  }
  std::optional<PreparedImport> prepared;
  try {
    prepared = PrepareImport(painting);
  } catch (const FileError& error) {
    result.failed_path = error.path();
    result.reason = error.made_reason();
    return Stop(std::move(result), ImportResult::Outcome::kReadFailed);
  }
  result.folder = prepared->target.folder;
  result.warnings = ImportWarningTexts(prepared->file, prepared->plan, language);
  if (prepared->target.refusal.kind != ImportRefusal::Kind::kNone) {
    result.refusal = prepared->target.refusal;
    return Stop(std::move(result), ImportResult::Outcome::kRefused);
  }
  ImportTarget agreed = prepared->target;
  if ((agreed.folder_exists || agreed.document_exists) && !may_replace(agreed)) {
    result.cancelled_path = WhatStands(agreed);
    return Stop(std::move(result), ImportResult::Outcome::kCancelled);
  }

  const ImportLock lock(agreed.folder);
  try {
    RecoverKilledImports(agreed.folder);
    // Another import may have written the target while this one waited for the lock.
    ImportTarget now = InspectImportTarget(painting);
    if (now.refusal.kind != ImportRefusal::Kind::kNone) {
      result.refusal = now.refusal;
      return Stop(std::move(result), ImportResult::Outcome::kRefused);
    }
    if (!Covers(agreed, now) && !may_replace(now)) {
      result.cancelled_path = WhatStands(now);
      return Stop(std::move(result), ImportResult::Outcome::kCancelled);
    }
    return BuildAndSwap(*prepared, now, may_replace, std::move(result), language);
  } catch (const FileError& error) {
    result.failed_path = error.path();
    result.reason = error.made_reason();
    return Stop(std::move(result), ImportResult::Outcome::kSaveFailed);
  }
}
