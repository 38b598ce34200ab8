/*
 * Drops the last path component and keeps the separator before it.
 */
#include "shell/program_folder.h"

#include "base/platform_path.h"

std::string FolderOfProgram(const std::string& program_path) {
  return program_path.substr(0, program_path.size() - LastPathComponent(program_path).size());
}
