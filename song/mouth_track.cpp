/*
 * Turns timed phonemes into a mouth track. It walks the phonemes in order, closing the mouth at 0,
 * in every gap and after the last phoneme. Each phoneme takes its own symbol, else the romaji
 * table's, else silence. Every time is moved earlier by the lead and clamped at 0. Add keeps at
 * most one change per time and drops a change that repeats the shape before it.
 */
#include "song/mouth_track.h"

#include <algorithm>
#include <string_view>

#include "song/romaji_phonemes.h"

namespace {

// Adds a change, or nothing when the mouth already has that shape. A change at the time of the
// last one replaces it: only the later shape is ever seen.
void Add(std::vector<MouthChange>& changes, MouthChange change) {
  // Clamping at 0 can put several changes at 0; popping keeps only the latest.
  if (!changes.empty() && changes.back().time >= change.time) changes.pop_back();
  // This runs after the pop, so a replacement matching the shape before it leaves that earlier
  // change standing.
  if (!changes.empty() && changes.back().symbol == change.symbol) return;
  changes.push_back(std::move(change));
}

}  // namespace

MouthTrack MakeMouthTrack(const std::vector<TimedPhoneme>& phonemes, int lead_ms,
                          const std::vector<SungLyric>& lyrics) {
  MouthTrack track;
  // A negative lead counts as no lead.
  const double lead = std::max(lead_ms, 0) / 1000.0;
  const auto at = [lead](double time) { return std::max(time - lead, 0.0); };
  const std::string silence(kSilenceSymbol);
  Add(track.changes, {0, silence, ""});
  double previous_end = 0;
  for (const TimedPhoneme& phoneme : phonemes) {
    // Only a real gap closes the mouth; phonemes that touch pass straight from one shape to the
    // next.
    if (phoneme.start > previous_end) Add(track.changes, {at(previous_end), silence, ""});
    std::string_view symbol = kSilenceSymbol;
    if (!phoneme.symbol.empty()) {
      symbol = phoneme.symbol;
    } else if (const auto known = SymbolOfRomaji(phoneme.phoneme)) {
      symbol = *known;
    } else if (std::find(track.unknown.begin(), track.unknown.end(), phoneme.phoneme) ==
               track.unknown.end()) {
      // An unknown phoneme is listed once but still gets its change, with the silence symbol and
      // its own text.
      track.unknown.push_back(phoneme.phoneme);
    }
    Add(track.changes, {at(phoneme.start), std::string(symbol), phoneme.phoneme});
    previous_end = phoneme.end;
  }
  Add(track.changes, {at(previous_end), silence, ""});
  for (const SungLyric& lyric : lyrics)
    track.lyrics.push_back({at(lyric.start), at(lyric.end), lyric.text});
  return track;
}
