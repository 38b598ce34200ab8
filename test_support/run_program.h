#pragma once

#include <string>
#include <vector>

// What a finished child process left behind, and what it cost: the wall time from its start to
// its end and its peak resident memory, as the system accounts them.
struct ProgramRun {
  int exit_status = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
  double seconds = 0;
  double peak_bytes = 0;
};

// Runs program with args in the directory cwd (the current one when empty), standard input
// closed, and collects its standard output and standard error. With out_file (e.g. "/dev/full"),
// standard output goes there instead and out stays empty.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd = "", const std::string& out_file = "");

// Starts program with args in the directory cwd, its output thrown away, and returns at once: for
// a test that kills it. The caller waits for it (waitpid). Throws when it cannot be started.
int StartProgramQuietly(const std::string& program, const std::vector<std::string>& args,
                        const std::string& cwd);
