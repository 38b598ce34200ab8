#pragma once

#include <filesystem>
#include <string>

// The clips' figures: how much faster than real time lqxgen renders the sample character singing
// a minute's song at 30 frames a second, into an animated PNG and, with ffmpeg, an .mp4 and a
// .webm, each video beside the floor of ffmpeg alone encoding the same frames and sound in the
// same run. Prints rows and targets; never fails on a figure.
void RunClipBench(const std::string& lqxgen, const std::filesystem::path& work, int runs);
