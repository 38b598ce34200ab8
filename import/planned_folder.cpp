/*
 * Runs the parts folder's scan and diagnosis over an import plan rather than over files on disk.
 * PlannedFolderAccess answers the scan's listing and size reads from a map it builds from the
 * plan. The map is keyed by each part's file name plus ".png".
 */
#include "import/planned_folder.h"

#include <map>
#include <string_view>
#include <tuple>

#include "base/file_error.h"
#include "base/platform_path.h"
#include "catalog/part_catalog.h"
#include "catalog/part_folder.h"
#include "import/part_picture.h"

namespace {

// The planned pictures as a folder the scan can read: their names and sizes, nothing else.
class PlannedFolderAccess : public PartFolderAccess {
 public:
  explicit PlannedFolderAccess(const ImportPlan& plan) {
    for (const PlannedPart& part : plan.parts) {
      PngSize size{plan.width, plan.height};
      if (part.kind == PlannedPart::Kind::kDrawnPreview) {
        // Drawn previews are written at thumbnail size, so that is the size the diagnosis sees.
        // For example, a 2000 x 1000 canvas gives 128 x 64.
        std::tie(size.width, size.height) = ThumbnailSizeOf(plan.width, plan.height);
      }
      // When two parts share a file name, emplace keeps the first one's size.
      sizes_.emplace(part.file_name + ".png", size);
    }
  }

  NameList ListPngEntries(const std::string& /*folder*/,
                          std::vector<NotAFile>& /*not_files*/) override {
    NameList names;
    // Names come out in the map's sorted order; the folder is ignored and not_files stays empty.
    for (const auto& [name, size] : sizes_) names.push_back(name);
    return names;
  }

  PngSize ReadPngSize(const std::string& path) override {
    // Only the path's last component is looked up.
    const auto found = sizes_.find(std::string(LastPathComponent(path)));
    if (found == sizes_.end()) throw FileError(path, MadeText("no such picture is planned"));
    return found->second;
  }

 private:
  std::map<std::string, PngSize, std::less<>> sizes_;
};

}  // namespace

FolderDiagnosis ForeseeFolderDiagnosis(const ImportPlan& plan, const std::string& folder,
                                       Language language) {
  PlannedFolderAccess access(plan);
  const ScannedFolder scanned = ScanPartFolder(folder, access);
  // A scan that lists no names returns an empty diagnosis without running DiagnoseFolder.
  if (scanned.names.empty()) return {};
  return DiagnoseFolder(scanned, access, language);
}
