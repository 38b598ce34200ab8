#include "document/atomic_save.h"

#include <cstdint>

#include "base/platform_path.h"
#include "document/temporary_name.h"

namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kRandomLetters = 8;
constexpr std::string_view kSuffix = ".tmp";
constexpr std::string_view kShortPrefix = "lqx-";
// The longest name a file system takes (NAME_MAX on POSIX; on Windows 255 UTF-16 units, never
// more than the UTF-8 bytes of the same name).
constexpr size_t kMaxNameBytes = 255;

// The part between the leading "." and the random letters: the target's own name, or a hash of
// it when the own name would make the temporary name too long.
std::string NamePart(std::string_view leaf) {
  if (1 + leaf.size() + 1 + kRandomLetters + kSuffix.size() <= kMaxNameBytes) {
    return std::string(leaf);
  }
  uint64_t hash = 14695981039346656037u;  // FNV-1a: stable across runs and platforms
  for (const char c : leaf) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  std::string part(kShortPrefix);
  for (int shift = 60; shift >= 0; shift -= 4) part += "0123456789abcdef"[(hash >> shift) & 0xF];
  return part;
}

}  // namespace

std::string TemporaryNameBeside(const std::string& path, std::mt19937_64& random) {
  const std::string_view leaf = LastPathComponent(path);
  std::string temp = path.substr(0, path.size() - leaf.size()) + "." + NamePart(leaf) + ".";
  for (size_t i = 0; i < kRandomLetters; ++i) temp += kLetters[random() % (sizeof kLetters - 1)];
  return temp + std::string(kSuffix);
}

bool IsTemporaryNameOf(std::string_view name, std::string_view target_leaf) {
  const std::string prefix = "." + NamePart(target_leaf) + ".";
  if (name.size() != prefix.size() + kRandomLetters + kSuffix.size()) return false;
  if (!name.starts_with(prefix) || !name.ends_with(kSuffix)) return false;
  for (const char c : name.substr(prefix.size(), kRandomLetters)) {
    if (std::string_view(kLetters).find(c) == std::string_view::npos) return false;
  }
  return true;
}

SaveResult SaveFileAtomically(const std::string& path, std::string_view bytes,
                              const ReplaceCheck& may_replace) {
  return SaveFileAtomically(
      path, [bytes](const std::function<bool(std::string_view)>& write) { write(bytes); },
      may_replace);
}
