// lqxgen: the generator on the command line, beside the LQXGenerator window.

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/lqxgen_run.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // "-o -" writes the document's exact bytes; text mode would turn every LF into CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunLqxgen(args, std::cout, std::cerr);
}
