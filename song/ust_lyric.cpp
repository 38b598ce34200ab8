#include "song/ust_lyric.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kRest = "R";
// Breaths as singers write them: sung as silence.
constexpr std::array<std::string_view, 3> kBreaths = {"息", "br", "breath"};
// What comes before the space of a VCV lead-in: the vowel the note is sung from.
constexpr std::string_view kLeadIns = "aiueo-Nn";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The lyric without a trailing note name with its octave ("_B3", "C#4", "Eb5"), when something
// is left before it.
std::string_view WithoutPitch(std::string_view lyric) {
  size_t end = lyric.size();
  while (end > 0 && IsDigit(lyric[end - 1])) --end;
  if (end == lyric.size() || end == 0) return lyric;
  if (lyric[end - 1] == '#' || lyric[end - 1] == 'b') --end;
  if (end == 0 || lyric[end - 1] < 'A' || lyric[end - 1] > 'G') return lyric;
  --end;
  if (end > 0 && lyric[end - 1] == '_') --end;
  return end == 0 ? lyric : Trimmed(lyric.substr(0, end));
}

}  // namespace

std::string SungUstLyric(std::string_view lyric) {
  lyric = Trimmed(lyric);
  if (lyric.starts_with('?')) lyric = Trimmed(lyric.substr(1));
  if (lyric.size() > 2 && lyric[1] == ' ' && kLeadIns.find(lyric[0]) != std::string_view::npos) {
    lyric = Trimmed(lyric.substr(2));
  }
  lyric = WithoutPitch(lyric);
  if (lyric.empty() || std::find(kBreaths.begin(), kBreaths.end(), lyric) != kBreaths.end()) {
    return std::string(kRest);
  }
  return std::string(lyric);
}
