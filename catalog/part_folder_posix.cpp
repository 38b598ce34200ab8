#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "base/file_error.h"
#include "catalog/part_folder.h"
#include "base/platform_path.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool IsRegularFile(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  // A link counts when it leads to a regular file; stat follows it.
  struct stat info;
  return stat(JoinFolderEntry(folder, entry.d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

NameList DiskFolderAccess::ListPngNames(const std::string& folder) {
  NameList names;
  const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) {
    if (errno == ENOENT || errno == ENOTDIR) return names;
    throw FileError(folder, std::strerror(errno));
  }
  errno = 0;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    // Names beginning with "." are hidden on POSIX.
    if (name[0] != '.' && HasPngExtension(name) && IsRegularFile(folder, *entry)) {
      names.push_back(name);
    }
    errno = 0;
  }
  if (errno != 0) throw FileError(folder, std::strerror(errno));
  return names;
}
