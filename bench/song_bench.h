#pragma once

#include <filesystem>
#include <string>

// The song's figures: "lqxgen --song FILE --timeline" on three-hour songs of 100,000 phonemes in
// each shape a singer's tools write (mono and full-context labels, an UTAU and a MusicXML score),
// beside the floor of reading the same file and splitting its lines (lines_floor). Prints rows and
// targets; never fails on a figure.
void RunSongBench(const std::string& lqxgen, const std::string& lines_floor,
                  const std::filesystem::path& work, int runs);
