#pragma once

#include <filesystem>
#include <string>

// The import of a layered painting: lqxgen on a 2000x3000 character of 60 layers beside
// psd-tools reading every layer of the same painting and saving each as a PNG picture (skipped
// when psd-tools is not installed). Prints the figures and their targets; never fails on a figure.
void RunImportBench(const std::string& lqxgen, const std::filesystem::path& work, int runs);
