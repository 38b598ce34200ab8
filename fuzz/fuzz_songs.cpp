// Every song reader and MakeMouthTrack on arbitrary bytes, the first byte choosing the kind of
// file: a reading is either one problem or phonemes in time order, and the track made of them
// starts at 0, moves forward, never repeats a shape and names only symbols the document has
// mouths for, whatever the lead.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "document/phoneme_mouth_table.h"
#include "fuzz/fuzz_check.h"
#include "song/mouth_track.h"
#include "song/romaji_phonemes.h"
#include "song/song_file.h"

namespace {

bool KnownSymbol(std::string_view symbol) {
  if (symbol == kSilenceSymbol) return true;
  for (const PhonemeMouth& mouth : PhonemeMouthTable) {
    if (mouth.symbol == symbol) return true;
  }
  return false;
}

void CheckTrack(const SongReading& reading, int lead_ms, std::string_view input) {
  const MouthTrack track = MakeMouthTrack(reading.phonemes, lead_ms);
  FUZZ_CHECK(!track.changes.empty() && track.changes.front().time == 0, input);
  for (size_t i = 0; i < track.changes.size(); ++i) {
    const MouthChange& change = track.changes[i];
    FUZZ_CHECK(KnownSymbol(change.symbol), input);
    if (i == 0) continue;
    FUZZ_CHECK(change.time > track.changes[i - 1].time, input);
    FUZZ_CHECK(change.symbol != track.changes[i - 1].symbol, input);
  }
  for (size_t i = 1; i < track.lyrics.size(); ++i) {
    FUZZ_CHECK(track.lyrics[i].start >= track.lyrics[i - 1].start, input);
  }
  for (const std::string& unknown : track.unknown) {
    FUZZ_CHECK(!SymbolOfRomaji(unknown), input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The kinds of song by the ending of their file's name; one of them per input.
  static constexpr std::string_view kNames[] = {"s.lab",      "s.ust", "s.mid", "s.kar",
                                                "s.musicxml", "s.mxl", "s.xml"};
  const std::string_view whole(reinterpret_cast<const char*>(data), size);
  if (whole.empty()) return 0;
  const std::string_view name = kNames[static_cast<unsigned char>(whole[0]) % std::size(kNames)];
  const std::string_view input = whole.substr(1);
  const SongReading reading = ReadSongFile(name, input);
  if (!reading.ok()) {
    FUZZ_CHECK(reading.phonemes.empty(), whole);
    return 0;
  }
  FUZZ_CHECK(!reading.phonemes.empty(), input);
  for (size_t i = 0; i < reading.phonemes.size(); ++i) {
    const TimedPhoneme& phoneme = reading.phonemes[i];
    FUZZ_CHECK(phoneme.start >= 0 && phoneme.start <= phoneme.end, input);
    FUZZ_CHECK(i == 0 || phoneme.start >= reading.phonemes[i - 1].end, input);
    for (const char c : phoneme.phoneme) {
      FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7f, input);
    }
  }
  for (const int lead_ms : {0, 30, 60000}) CheckTrack(reading, lead_ms, input);
  return 0;
}
