/*
 * Runs test programs as child processes with fork and execv. RunProgram sends the child's output
 * to files in a fresh temporary folder and collects its exit status and resource usage with wait4.
 * It then reads the files back and removes the folder. StartProgramQuietly sends all three
 * standard streams to /dev/null and returns the pid without waiting.
 */
#include "test_support/run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "test_support/test_folder.h"

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd, const std::string& out_file) {
  // Files rather than pipes: no risk of a full pipe blocking the child while the parent waits.
  std::string capture = (std::filesystem::temp_directory_path() / "lqx-run-XXXXXX").string();
  // mkdtemp replaces XXXXXX in place, so capture then names the folder it created.
  if (mkdtemp(capture.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string out_path = capture + "/out";
  const std::string err_path = capture + "/err";

  // execv needs a null-terminated array; its pointers point into program and args, which stay
  // alive until the exec.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  // fork (not vfork), so that the peak is the child's own: a forked child starts from this
  // process's current size, and the program it becomes reports the larger of the two.
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out =
        open((out_file.empty() ? out_path : out_file).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Status 126 marks a child that could not set up its files or directory; 127 marks one whose
    // exec failed. Both reach the caller as exit_status.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      _exit(126);
    }
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 both reaps the child and fills usage with that child's own resource figures.
  if (wait4(pid, &status, 0, &usage) != pid) throw std::runtime_error("lost " + program);
  const auto stop = std::chrono::steady_clock::now();

  ProgramRun run;
  // A child ended by a signal reports -1.
  run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.seconds = std::chrono::duration<double>(stop - start).count();
  // On Linux, ru_maxrss is counted in kilobytes, hence the factor 1024.
  run.peak_bytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  // With out_file set, the output went there and the out file was never created.
  if (out_file.empty()) run.out = ReadFileBytes(out_path);
  run.err = ReadFileBytes(err_path);
  std::error_code ignored;
  // Removal errors are ignored so that a leftover folder never fails the run.
  std::filesystem::remove_all(capture, ignored);
  return run;
}

int StartProgramQuietly(const std::string& program, const std::vector<std::string>& args,
                        const std::string& cwd) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_RDWR);
    if (null < 0 || dup2(null, 0) < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The child is not reaped here; the caller must wait for this pid.
  return pid;
}
