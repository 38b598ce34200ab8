#pragma once

#include <filesystem>
#include <string>

// The preview page's figures: the page writer beside the generate at 100,000 pictures, the
// document reader on one element of 100,000 and 200,000 attributes, and the first paint of a
// 2,000-choice character in headless Chromium (skipped when it is not installed). Prints rows
// and targets; never fails on a figure.
void RunPreviewBench(const std::string& lqxgen, const std::filesystem::path& work, int runs);
