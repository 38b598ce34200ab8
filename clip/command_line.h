#pragma once

#include <string>
#include <vector>

// The command line of a Windows program that its C runtime splits back into program and
// arguments as given: an argument with a space, a tab or a quote, or an empty one, is put in
// quotes, a quote inside is escaped by a backslash, and backslashes are doubled where they come
// before a quote (also the closing one), and only there.
std::string WindowsCommandLine(const std::string& program,
                               const std::vector<std::string>& arguments);
