#pragma once

#include <string>

// The folder of the program file, with its final separator: the window's starting folder text.
std::string FolderOfProgram(const std::string& program_path);
