#pragma once

#include <string>

// The IHDR data and the inflated image data of a PNG: what the picture is, whatever zlib version
// compressed it, so that a committed picture can be compared with what a drawing program draws
// now. "undecodable" when the data does not inflate.
std::string PngPictureContent(const std::string& png);
