#include "catalog/part_folder.h"

bool HasPngExtension(std::string_view name) {
  constexpr char kExtension[] = ".png";
  constexpr size_t kLength = sizeof kExtension - 1;
  if (name.size() < kLength) return false;
  for (size_t i = 0; i < kLength; ++i) {
    char c = name[name.size() - kLength + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != kExtension[i]) return false;
  }
  return true;
}
