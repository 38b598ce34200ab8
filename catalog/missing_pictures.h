#pragma once

#include <string>

// Why a folder text gave no PNG picture, in the words that help a user: the folder is not there,
// it is a file, or it holds no pictures, perhaps because they sit one level down, where the scan
// does not look.
struct MissingPictures {
  enum class Kind { kNoSuchFolder, kNotAFolder, kNoPictures };
  Kind kind = Kind::kNoPictures;
  std::string subfolder_with_pictures;  // kNoPictures: the first subfolder that holds some
};

MissingPictures WhyNoPictures(const std::string& folder_text);
