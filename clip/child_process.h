#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Another program run beside this one, fed through a pipe to its standard input. Its standard
// error is read on a thread of its own, so that a program that says much never blocks on it, and
// only the last few KiB are kept, for the reason of a failure. Its standard output is thrown away
// or, when asked for, kept likewise. It inherits nothing else of this process: no other handle or
// file, no console window.
class ChildProcess {
 public:
  // Starts program (a full path, UTF-8) with arguments (UTF-8, without the program itself), each
  // reaching it as one argument whatever spaces or quotes it holds. Throws FileError with the
  // program's path and the system's reason when it cannot be started.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               bool keep_output = false);
  // A program still running is killed and waited for.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Writes bytes to its standard input. False when the program takes no more (it ended or closed
  // its input); this process is not stopped by that (no SIGPIPE).
  bool Write(std::string_view bytes);
  // Closes its standard input, waits for it to end and returns its exit code; a program ended by
  // a signal gives 128 plus the signal's number, as a shell says it.
  int Wait();
  // Ends it at once and waits for it.
  void Kill();

  // The end of what it wrote to its standard error (complete once Wait returned).
  std::string ErrorTail() const;
  // The end of what it wrote to its standard output, when kept (complete once Wait returned).
  std::string Output() const;

  // How much of each stream is kept.
  static constexpr size_t kErrorTailBytes = 4096;
  static constexpr size_t kOutputBytes = 65536;

  struct Running;  // the platform's handles and the reading threads

 private:
  std::unique_ptr<Running> running_;
};
