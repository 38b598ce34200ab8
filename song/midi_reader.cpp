#include "song/midi_reader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "song/cp932.h"
#include "song/score.h"
#include "song/tempo_map.h"

namespace {

constexpr const char* kChunkPastEnd =
    CatalogueId("{file}, byte {byte}: a chunk runs past the end of the file");
constexpr const char* kEventPastEnd =
    CatalogueId("{file}, byte {byte}: an event runs past the end of its track");
constexpr const char* kBadNumber =
    CatalogueId("{file}, byte {byte}: a variable-length number longer than four bytes");
constexpr const char* kNothingSung = CatalogueId("{file} holds lyrics but no notes sung with them");
constexpr const char* kNoStatus =
    CatalogueId("{file}, byte {byte}: a data byte where an event should start");

// More events than any song holds: a file claiming more is read no further.
constexpr uint64_t kMaxEvents = 4'000'000;

// Thrown inside the reader with the problem that ends it.
struct MidiProblem {
  MadeText text;
};

[[noreturn]] void Fail(const char* msgid, size_t byte) {
  throw MidiProblem{MadeText(msgid, {MadeValue("byte", std::to_string(byte))})};
}

// Bytes of the file from pos up to end, each read checked against end.
struct ByteReader {
  std::string_view bytes;
  size_t pos = 0;
  size_t end = 0;
  size_t event_start = 0;  // the event being read, named when it runs past end

  size_t Left() const { return end - pos; }

  std::string_view Take(size_t count) {
    if (count > Left()) Fail(kEventPastEnd, event_start);
    const std::string_view taken = bytes.substr(pos, count);
    pos += count;
    return taken;
  }
  uint8_t Byte() { return static_cast<uint8_t>(Take(1)[0]); }

  // A variable-length number: seven bits a byte, at most four bytes.
  uint32_t Number() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const size_t at = pos;
      const uint8_t byte = Byte();
      value = (value << 7) | (byte & 0x7f);
      if ((byte & 0x80) == 0) return value;
      if (i == 3) Fail(kBadNumber, at);
    }
    return value;
  }
};

uint32_t BigEndian(std::string_view bytes, size_t pos, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[pos + i]);
  return value;
}

struct Note {
  uint64_t start = 0;
  uint64_t end = 0;
  int key = 0;
};

struct TimedText {
  uint64_t tick = 0;
  std::string text;
};

struct Track {
  std::vector<Note> notes;
  std::vector<TimedText> lyrics;  // lyric events
  std::vector<TimedText> texts;   // text events
};

struct TempoChange {
  uint64_t tick = 0;
  double bpm = 0;
};

// Note ons waiting for their note off, oldest first.
struct OpenNotes {
  std::vector<uint64_t> starts;
  size_t first = 0;
};

// Data bytes of the system messages F1..FE that may stand in a file; F0, F7 and FF carry lengths.
int SystemDataBytes(uint8_t status) {
  if (status == 0xf2) return 2;
  return status == 0xf1 || status == 0xf3 ? 1 : 0;
}

// Reads one MTrk chunk's events into track, its tempo changes into tempos.
void ReadTrack(ByteReader reader, Track& track, std::vector<TempoChange>& tempos,
               uint64_t& events) {
  std::map<int, OpenNotes> open;  // by channel * 128 + key
  uint64_t tick = 0;
  // The status of the last channel event, which later events may leave out. Meta and system
  // events leave it as it was: a writer that repeats it after them loses nothing.
  uint8_t running = 0;
  while (reader.Left() > 0) {
    reader.event_start = reader.pos;
    if (++events > kMaxEvents) {
      throw MidiProblem{
          MadeText("{file}, byte {byte}: more than {count} events, more than a song holds",
                   {MadeValue("byte", std::to_string(reader.pos)),
                    MadeValue("count", std::to_string(kMaxEvents))})};
    }
    tick += reader.Number();
    uint8_t status = reader.Byte();
    if (status < 0x80) {
      if (running == 0) Fail(kNoStatus, reader.pos - 1);
      --reader.pos;  // the byte is the event's first data byte
      status = running;
    }
    if (status == 0xff) {
      const uint8_t type = reader.Byte();
      const std::string_view data = reader.Take(reader.Number());
      if (type == 0x2f) break;  // end of track
      if (type == 0x51 && data.size() >= 3) {
        const uint32_t us_per_quarter = BigEndian(data, 0, 3);
        if (us_per_quarter > 0) tempos.push_back({tick, 60e6 / us_per_quarter});
      } else if (type == 0x05) {
        track.lyrics.push_back({tick, std::string(data)});
      } else if (type == 0x01) {
        track.texts.push_back({tick, std::string(data)});
      }
    } else if (status == 0xf0 || status == 0xf7) {
      reader.Take(reader.Number());
    } else if (status >= 0xf0) {
      reader.Take(SystemDataBytes(status));
    } else {
      running = status;
      const uint8_t kind = status & 0xf0;
      const std::string_view data = reader.Take(kind == 0xc0 || kind == 0xd0 ? 1 : 2);
      const int key = data[0] & 0x7f;
      const int slot = (status & 0x0f) * 128 + key;
      if (kind == 0x90 && (data[1] & 0x7f) > 0) {
        open[slot].starts.push_back(tick);
      } else if (kind == 0x80 || kind == 0x90) {
        auto found = open.find(slot);
        if (found == open.end() || found->second.first == found->second.starts.size()) continue;
        OpenNotes& waiting = found->second;
        track.notes.push_back({waiting.starts[waiting.first++], tick, key});
        if (waiting.first == waiting.starts.size()) open.erase(found);
      }
    }
  }
  // A note never released sounds to the end of its track.
  for (const auto& [slot, waiting] : open) {
    for (size_t i = waiting.first; i < waiting.starts.size(); ++i) {
      track.notes.push_back({waiting.starts[i], tick, slot % 128});
    }
  }
}

// The event's text in UTF-8: as it is when it is UTF-8, else read as Shift_JIS, else each byte
// read as Latin-1.
std::string DecodeText(std::string_view raw) {
  if (FindInvalidUtf8(raw) == std::string_view::npos) return std::string(raw);
  if (std::optional<std::string> text = DecodeCp932(raw)) return std::move(*text);
  std::string text;
  for (const char c : raw) AppendUtf8(text, static_cast<unsigned char>(c));
  return text;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A lyric as it is sung: without surrounding spaces, control characters or the "-" that joins it
// to the next syllable; a karaoke text also without its leading line break. Empty for no lyric, as
// a karaoke header ("@T title") is.
std::string Sung(std::string_view raw, bool karaoke_text) {
  std::string decoded = DecodeText(raw);
  // Control characters (a line break some writers put inside a text) are not sung, and would
  // break the line a warning names the lyric on.
  std::erase_if(decoded, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  std::string_view text = decoded;
  if (karaoke_text) {
    if (text.starts_with('@')) return {};
    if (text.starts_with('/') || text.starts_with('\\')) text.remove_prefix(1);
  }
  text = Trimmed(text);
  while (text.ends_with('-')) text.remove_suffix(1);
  return std::string(Trimmed(text));
}

std::vector<TimedText> SungLyrics(const std::vector<TimedText>& events, bool karaoke_text) {
  std::vector<TimedText> lyrics;
  for (const TimedText& event : events) {
    std::string text = Sung(event.text, karaoke_text);
    if (!text.empty()) lyrics.push_back({event.tick, std::move(text)});
  }
  return lyrics;
}

// The notes as one line: of notes starting together the top one, each ending where the next
// starts.
std::vector<Note> Melody(std::vector<Note> notes) {
  std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
    return a.start != b.start ? a.start < b.start : a.key > b.key;
  });
  std::vector<Note> line;
  for (const Note& note : notes) {
    if (note.end <= note.start) continue;
    if (!line.empty() && line.back().start == note.start) continue;
    if (!line.empty() && line.back().end > note.start) line.back().end = note.start;
    line.push_back(note);
  }
  return line;
}

// The note of line a lyric at tick belongs to: the one starting there, or sounding since at most
// window ticks, or starting at most window ticks later.
std::optional<size_t> NoteOfLyric(const std::vector<Note>& line, uint64_t tick, uint64_t window) {
  const auto after = std::upper_bound(line.begin(), line.end(), tick,
                                      [](uint64_t t, const Note& note) { return t < note.start; });
  if (after != line.begin()) {
    const Note& before = *(after - 1);
    if (tick - before.start <= window && tick < before.end) {
      return static_cast<size_t>(after - 1 - line.begin());
    }
  }
  if (after != line.end() && after->start - tick <= window) {
    return static_cast<size_t>(after - line.begin());
  }
  return std::nullopt;
}

// How many of the first lyrics land on a note of the line: enough to tell the melody from the
// other parts, and few enough that a file of many tracks is weighed quickly.
size_t LyricsOnNotes(const std::vector<Note>& line, const std::vector<TimedText>& lyrics,
                     uint64_t window) {
  constexpr size_t kWeighedLyrics = 100;
  return static_cast<size_t>(std::count_if(
      lyrics.begin(),
      lyrics.begin() + static_cast<std::ptrdiff_t>(std::min(lyrics.size(), kWeighedLyrics)),
      [&](const TimedText& lyric) { return NoteOfLyric(line, lyric.tick, window).has_value(); }));
}

// How ticks become seconds: quarter notes through the tempo changes, or frames of a fixed rate.
struct Division {
  double ticks_per_quarter = 0;  // for a fixed rate: the ticks of half a second
  double ticks_per_second = 0;   // only for a fixed rate
};

Division ReadDivision(uint16_t word, size_t at) {
  constexpr const char* kNoDivision = CatalogueId("{file}, byte {byte}: the time division is 0");
  if ((word & 0x8000) == 0) {
    if (word == 0) Fail(kNoDivision, at);
    return {static_cast<double>(word), 0};
  }
  // Frames a second as a negative byte (29 is 30 drop-frame), then ticks a frame.
  const int frames = 256 - (word >> 8);
  const int ticks_per_frame = word & 0xff;
  if (ticks_per_frame == 0) Fail(kNoDivision, at);
  const double ticks_per_second =
      (frames == 29 ? 30000.0 / 1001.0 : static_cast<double>(frames)) * ticks_per_frame;
  return {ticks_per_second / 2, ticks_per_second};
}

SongReading Read(std::string_view bytes, bool karaoke) {
  size_t pos = 0;
  size_t end = bytes.size();
  // A RIFF RMID file holds the MIDI file in its "data" chunk.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "RMID") {
    pos = 12;
    if (bytes.size() >= 20 && bytes.substr(12, 4) == "data") {
      uint32_t size = 0;  // little-endian, as RIFF sizes are
      for (size_t i = 0; i < 4; ++i)
        size |= uint32_t{static_cast<uint8_t>(bytes[16 + i])} << (8 * i);
      pos = 20;
      end = std::min<size_t>(end, pos + size);
    }
  }
  if (end - pos < 8 || bytes.substr(pos, 4) != "MThd") {
    return SongProblem(MadeText("{file} is not a MIDI file (it does not start with MThd)"));
  }
  const uint32_t header_size = BigEndian(bytes, pos + 4, 4);
  if (header_size > end - pos - 8) Fail(kChunkPastEnd, pos);
  if (header_size < 6) {
    Fail(CatalogueId("{file}, byte {byte}: the header chunk is shorter than six bytes"), pos + 4);
  }
  const uint32_t format = BigEndian(bytes, pos + 8, 2);
  const uint32_t track_count = BigEndian(bytes, pos + 10, 2);
  if (format > 1) {
    return SongProblem(
        MadeText("{file} is a MIDI file of format {format}, which this program does not read "
                 "(formats 0 and 1 are read)",
                 {MadeValue("format", std::to_string(format))}));
  }
  const Division division =
      ReadDivision(static_cast<uint16_t>(BigEndian(bytes, pos + 12, 2)), pos + 12);
  pos += 8 + header_size;

  std::vector<Track> tracks;
  std::vector<TempoChange> tempos;
  uint64_t events = 0;
  // As many tracks as the header counts: bytes after them, often padding, are not read.
  while (tracks.size() < track_count && pos < end) {
    if (end - pos < 8 || BigEndian(bytes, pos + 4, 4) > end - pos - 8) Fail(kChunkPastEnd, pos);
    const size_t size = BigEndian(bytes, pos + 4, 4);
    if (bytes.substr(pos, 4) == "MTrk") {
      ReadTrack({bytes, pos + 8, pos + 8 + size}, tracks.emplace_back(), tempos, events);
    }
    pos += 8 + size;
  }

  // The sung lyrics: the first track's with lyric events; in a karaoke file without them, the
  // texts of the track with the most, as a comment or a title in another track is a text too.
  const Track* sung = nullptr;
  std::vector<TimedText> lyrics;
  for (const Track& track : tracks) {
    lyrics = SungLyrics(track.lyrics, false);
    if (!lyrics.empty()) {
      sung = &track;
      break;
    }
  }
  if (karaoke && !sung) {
    for (const Track& track : tracks) {
      std::vector<TimedText> texts = SungLyrics(track.texts, true);
      if (texts.size() > lyrics.size()) {
        lyrics = std::move(texts);
        sung = &track;
      }
    }
  }
  if (!sung) {
    return SongProblem(MadeText(
        karaoke ? CatalogueId("{file} holds no lyrics: this program sings lyric events (FF 05) "
                              "and text events (FF 01)")
                : CatalogueId("{file} holds no lyrics: this program sings lyric events (FF 05)")));
  }

  const auto window = static_cast<uint64_t>(division.ticks_per_quarter / 8);
  std::vector<Note> line = Melody(sung->notes);
  // Karaoke lyrics often stand in a track of their own: the melody is then the track whose notes
  // start where most lyrics fall.
  if (line.empty()) {
    size_t best = 0;
    for (const Track& track : tracks) {
      if (track.notes.empty()) continue;
      std::vector<Note> candidate = Melody(track.notes);
      const size_t on_notes = LyricsOnNotes(candidate, lyrics, window);
      if (on_notes > best) {
        best = on_notes;
        line = std::move(candidate);
      }
    }
  }
  if (line.empty()) {
    return SongProblem(MadeText(kNothingSung));
  }

  std::vector<std::string> sung_lyrics(line.size());
  std::string unsung;  // each lyric on no note once, in the order sung
  std::set<std::string_view> named;
  for (const TimedText& lyric : lyrics) {
    if (const auto note = NoteOfLyric(line, lyric.tick, window)) {
      sung_lyrics[*note] += lyric.text;
    } else if (named.insert(lyric.text).second) {
      unsung += (unsung.empty() ? "" : " ") + lyric.text;
    }
  }

  TempoMap tempo_map(division.ticks_per_quarter);
  if (division.ticks_per_second > 0) {
    tempo_map.Change(0, 120);  // half a second a quarter: the ticks keep their fixed rate
  } else {
    for (const TempoChange& change : tempos) {
      tempo_map.Change(static_cast<double>(change.tick), change.bpm);
    }
  }
  std::vector<ScoreNote> notes;
  notes.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    notes.push_back({tempo_map.Seconds(static_cast<double>(line[i].start)),
                     tempo_map.Seconds(static_cast<double>(line[i].end)),
                     std::move(sung_lyrics[i])});
  }
  SongReading reading = SingScore(notes);
  // Lyrics all off the notes, or rests only: the file holds no song to show.
  if (reading.phonemes.empty()) return SongProblem(MadeText(kNothingSung));
  if (!unsung.empty()) {
    reading.warnings.push_back(
        MadeText("{file}: lyrics on no note, not sung: {lyrics}", {MadeValue("lyrics", unsung)}));
  }
  return reading;
}

}  // namespace

SongReading ReadMidi(std::string_view bytes, bool karaoke) {
  try {
    return Read(bytes, karaoke);
  } catch (const MidiProblem& problem) {
    return SongProblem(problem.text);
  }
}

SongReading ReadMidiSong(std::string_view bytes) { return ReadMidi(bytes, false); }

SongReading ReadKaraokeSong(std::string_view bytes) { return ReadMidi(bytes, true); }
