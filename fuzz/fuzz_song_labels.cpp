// ReadLab and MakeMouthTrack on arbitrary bytes: a reading is either one problem or labels in
// time order, and the track made of them starts at 0, moves forward, never repeats a shape and
// names only symbols the document has mouths for, whatever the lead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/phoneme_mouth_table.h"
#include "fuzz/fuzz_check.h"
#include "song/lab_reader.h"
#include "song/mouth_track.h"
#include "song/romaji_phonemes.h"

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
  for (const std::string& unknown : track.unknown) {
    FUZZ_CHECK(!SymbolOfRomaji(unknown), input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const SongReading reading = ReadLab(input);
  if (!reading.ok()) {
    FUZZ_CHECK(reading.phonemes.empty(), input);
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
