#pragma once

#include <string>
#include <vector>

#include "catalog/part_folder.h"

// Why a folder text gave no PNG picture, in the words that help a user: the folder is not there,
// it is a file, or it holds no pictures, perhaps because its entries with a picture's name are no
// files, or because the pictures sit one level down, where the scan does not look.
struct MissingPictures {
  enum class Kind { kNoSuchFolder, kNotAFolder, kNoPictures };
  Kind kind = Kind::kNoPictures;
  std::string subfolder_with_pictures;  // kNoPictures: the first subfolder that holds some
  std::vector<NotAFile> not_files;      // kNoPictures: the entries named like pictures, by name
};

MissingPictures WhyNoPictures(const std::string& folder_text);
