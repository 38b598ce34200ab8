#include "document/atomic_save.h"

SaveResult SaveFileAtomically(const std::string& path, std::string_view bytes) {
  return SaveFileAtomically(
      path, [bytes](const std::function<bool(std::string_view)>& write) { write(bytes); });
}
