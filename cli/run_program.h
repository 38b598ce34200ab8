#pragma once

#include <string>
#include <vector>

// What a finished child process left behind.
struct ProgramRun {
  int exit_status = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Runs program with args in the directory cwd (the current one when empty), standard input
// closed, and collects its standard output and standard error.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd = "");
