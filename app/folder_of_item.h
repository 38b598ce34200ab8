#pragma once

#include <string>

// The folder that an item handed to the window stands for, as the text of PathEdit: an item
// dropped on the window or given as the program's first argument. A folder stands for itself, a
// file for the folder that holds it. The result is absolute, with "." and ".." resolved and no
// final separator except on a root ("/", "C:\"). A path that names nothing is kept as a folder,
// so that the run reports it as it reports a typed one.
std::string FolderOfItem(const std::string& item);
