#include "document/atomic_save.h"

#include "base/platform_path.h"
#include "document/temporary_name.h"

std::string TemporaryNameBeside(const std::string& path, std::mt19937_64& random) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const size_t leaf_start = path.size() - LastPathComponent(path).size();
  std::string temp = path.substr(0, leaf_start) + "." + path.substr(leaf_start) + ".";
  for (int i = 0; i < 8; ++i) temp += kLetters[random() % (sizeof kLetters - 1)];
  return temp + ".tmp";
}

SaveResult SaveFileAtomically(const std::string& path, std::string_view bytes) {
  return SaveFileAtomically(
      path, [bytes](const std::function<bool(std::string_view)>& write) { write(bytes); });
}
