/*
 * Test helper that runs a program as a child process and captures what it writes. Standard output
 * and standard error go to two files in a fresh temporary folder. The parent waits for the child,
 * reads both files and removes the folder.
 */
#include "cli/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "test_support/test_folder.h"

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd) {
  // Files rather than pipes: no risk of a full pipe blocking the child while the parent waits.
  std::string capture = (std::filesystem::temp_directory_path() / "lqx-run-XXXXXX").string();
  if (mkdtemp(capture.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string out_path = capture + "/out";
  const std::string err_path = capture + "/err";

  // execv takes non-const pointers. These point into program and args, which the child has in its
  // own copy of memory.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A failed redirect or chdir ends the child with 126 and a failed execv with 127, so these
    // appear to the caller as exit statuses.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      _exit(126);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);

  ProgramRun run;
  // A child ended by a signal gives -1.
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFileBytes(out_path);
  run.err = ReadFileBytes(err_path);
  std::error_code ignored;
  std::filesystem::remove_all(capture, ignored);
  return run;
}
