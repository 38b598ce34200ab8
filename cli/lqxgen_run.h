#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "messages/language.h"

// Runs lqxgen with the arguments that follow the program name; returns the exit status: 0 when
// every folder succeeded (with --check: every report is clean), 1 when any folder failed or had
// a warning or the output could not be written, 2 for a usage error. Every folder is processed
// even after one fails. What a user reads (help, errors, the check report) is in language.
// err_is_terminal: err shows on a terminal, where a long clip draws its progress bar.
int RunLqxgen(const std::vector<std::string>& args, Language language, std::ostream& out,
              std::ostream& err, bool err_is_terminal = false);
