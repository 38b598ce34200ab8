#pragma once

#include <string>
#include <string_view>

// The lyric of an UTAU note as it is sung, cleaned of what singers write around the kana for the
// voicebank: a leading "?", a VCV lead-in ("a か" is か: a vowel, "-", "N" or "n" and a space), a
// pitch suffix naming the voicebank's note ("か_B3", "かC#4"). An empty lyric and a breath ("息",
// "br", "breath") are rests, "R"; "ー" and "-" stay, continuing the vowel before.
std::string SungUstLyric(std::string_view lyric);
