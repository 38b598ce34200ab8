#pragma once

#include <string>
#include <vector>

// One picture of an icon: its side in pixels (1 to 256) and its PNG bytes.
struct IcoImage {
  int size = 0;
  std::string png;
};

// The bytes of a Windows .ico file holding the pictures as PNG-compressed entries, in the order
// given (Windows picks the size it needs). Throws std::invalid_argument for a side outside 1..256.
std::string EncodeIco(const std::vector<IcoImage>& images);
