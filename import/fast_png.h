#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGBA PNG written for speed rather than size: every row with the Up filter and zlib at
// level 1, so that the many transparent rows of a part picture cost almost nothing.
std::string EncodeFastPng(int32_t width, int32_t height, const std::vector<uint8_t>& rgba);
