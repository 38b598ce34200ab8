/*
 * Supplies the defaults behind the file-system interface, plus an ASCII case-blind test for a
 * ".png" ending. When the file system gives no better way, the folder's pictures are read by
 * joining each name to the folder and passing the full path to the access object. Unless a
 * subclass overrides ReadPicture, it reads only the header.
 */
#include "catalog/part_folder.h"

#include "base/platform_path.h"

namespace {

// Each picture read through its full path.
class PicturesByPath : public FolderPictures {
 public:
  // Holds the access by reference, so the access must outlive this object.
  PicturesByPath(PartFolderAccess& access, std::string folder)
      : access_(access), folder_(std::move(folder)) {}

  PngSize ReadPngSize(std::string_view name) override {
    return access_.ReadPngSize(JoinFolderEntry(folder_, name));
  }

  PngLayout ReadPicture(std::string_view name, PictureCheck check) override {
    return access_.ReadPicture(JoinFolderEntry(folder_, name), check);
  }

 private:
  PartFolderAccess& access_;
  std::string folder_;
};

}  // namespace

PngLayout FolderPictures::ReadPicture(std::string_view name, PictureCheck /*check*/) {
  PngLayout layout;
  layout.size = ReadPngSize(name);
  return layout;
}

PngLayout PartFolderAccess::ReadPicture(const std::string& path, PictureCheck /*check*/) {
  PngLayout layout;
  layout.size = ReadPngSize(path);
  return layout;
}

std::unique_ptr<FolderPictures> PartFolderAccess::OpenPictures(const std::string& folder) {
  return std::make_unique<PicturesByPath>(*this, folder);
}

bool HasPngExtension(std::string_view name) {
  constexpr char kExtension[] = ".png";
  // kLength is 4: the array's 5 bytes less its closing NUL. For "Mixed.Png" the last four
  // characters ".Png" fold to ".png" and match.
  constexpr size_t kLength = sizeof kExtension - 1;
  if (name.size() < kLength) return false;
  for (size_t i = 0; i < kLength; ++i) {
    char c = name[name.size() - kLength + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != kExtension[i]) return false;
  }
  return true;
}
