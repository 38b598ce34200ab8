// lqxgen: the generator on the command line, beside the LQXGenerator window.

#include <string>
#include <vector>

#include "base/system_reason.h"
#include "cli/lqxgen_run.h"
#include "messages/message_catalog.h"
#include "messages/user_language.h"

#ifdef _WIN32
#include <windows.h>

#include "base/windows_text.h"
#include "cli/console_stream_windows.h"

// The wide entry point: arguments arrive as UTF-16 whatever the system's code page, and become
// the UTF-8 the rest of the program works in.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));
  HandleStream out(STD_OUTPUT_HANDLE);
  HandleStream err(STD_ERROR_HANDLE);
  DWORD console_mode = 0;
  const bool err_is_console = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &console_mode) != 0;
  const int status = RunLqxgen(args, UserLanguage(), out, err, err_is_console);
  out.flush();
  err.flush();
  return status;
}
#else
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // A generate allocates and frees a few large buffers one after another (the sort's, the
  // diagnosis's, the writer's). glibc gives each buffer of 128 KiB or more pages of its own and
  // returns them when it is freed, so every buffer pays its page faults anew; kept in the heap,
  // freed pages serve the next buffer.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  const Language language = UserLanguage();
  const int status = RunLqxgen(args, language, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
  // The close of standard output is its last write (a file on a network share reports a failed
  // write only here). std::cout stays usable: its later flushes have nothing to write.
  if (status == 0 && (std::fflush(stdout) != 0 || close(STDOUT_FILENO) != 0)) {
    std::cerr << "lqxgen: "
              << Message(language, "cannot write to standard output: {reason}",
                         {{"reason", RenderMadeText(language, SystemReason(errno))}})
              << "\n";
    return 1;
  }
  return status;
}
#endif
