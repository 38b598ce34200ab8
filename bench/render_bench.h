#pragma once

#include <filesystem>

// The renderer's figures: milliseconds a frame to compose a character singing, at 256 x 256 and
// at a painting's 2000 x 3000, beside the floor of copying the frame's bytes once for each of its
// layers, measured in the same run. Prints rows and targets; never fails on a figure.
void RunRenderBench(const std::filesystem::path& work, int runs);
