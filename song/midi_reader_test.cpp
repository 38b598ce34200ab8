/*
 * Tests ReadMidi by building MIDI files byte by byte and comparing a one-line Summary of each
 * reading with the expected text. BigEndian and Number encode integers. Chunk wraps a body with
 * its id and length, and Midi adds the header chunk and an end-of-track event to each track. On,
 * Off, Meta, Lyric, Text, Tempo and Sung each return one event: a delta time followed by its
 * bytes. Check runs each table of Cases through ReadMidi with the case's karaoke flag, naming the
 * file "x" in problems and warnings.
 */
#include "song/midi_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "song/song_file.h"

namespace {

using namespace std::string_literals;

// A tiny MIDI writer: events are delta time and bytes, tracks are their events joined.

std::string BigEndian(uint32_t value, int size) {
  // Writes the low size bytes of value, most significant first, so BigEndian(480, 2) gives 0x01
  // 0xE0 and any higher bytes are dropped.
  std::string bytes;
  for (int i = size - 1; i >= 0; --i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  return bytes;
}

// Variable-length number: seven bits a byte, most significant first, with 0x80 set on every byte
// but the last. For 480 the last byte is 0x60 and 480 >> 7 = 3 becomes 0x83, giving 0x83 0x60, the
// bytes written by hand in the running status case.
std::string Number(uint32_t value) {
  std::string bytes(1, static_cast<char>(value & 0x7f));
  while (value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7f)));
  return bytes;
}

std::string Chunk(const std::string& id, const std::string& body) {
  // The length counts only the body, not the id or the four length bytes.
  return id + BigEndian(static_cast<uint32_t>(body.size()), 4) + body;
}

std::string Midi(int format, uint16_t division, const std::vector<std::string>& tracks) {
  // The header body is six bytes: the format, the track count and the division, two bytes each.
  std::string file =
      Chunk("MThd", BigEndian(format, 2) + BigEndian(static_cast<uint32_t>(tracks.size()), 2) +
                        BigEndian(division, 2));
  // Every track ends with delta 0 FF 2F 00 (end of track), so the cases never write it themselves.
  for (const std::string& track : tracks) file += Chunk("MTrk", track + "\x00\xff\x2f\x00"s);
  return file;
}

std::string On(uint32_t delta, int key, int channel = 0) {
  // Note on, status 0x90 with the channel in its low nibble, velocity 0x64; Off below uses status
  // 0x80.
  return Number(delta) + static_cast<char>(0x90 | channel) + static_cast<char>(key) + '\x64';
}
std::string Off(uint32_t delta, int key, int channel = 0) {
  return Number(delta) + static_cast<char>(0x80 | channel) + static_cast<char>(key) + '\x40';
}
std::string Meta(uint32_t delta, int type, const std::string& data) {
  // A meta event is FF, its type, the data length as a variable-length number, then the data.
  return Number(delta) + '\xff' + static_cast<char>(type) +
         Number(static_cast<uint32_t>(data.size())) + data;
}
std::string Lyric(uint32_t delta, const std::string& text) { return Meta(delta, 0x05, text); }
std::string Text(uint32_t delta, const std::string& text) { return Meta(delta, 0x01, text); }
std::string Tempo(uint32_t delta, uint32_t us_per_quarter) {
  // The tempo is microseconds a quarter in three bytes; 500000 is 120 quarters a minute.
  return Meta(delta, 0x51, BigEndian(us_per_quarter, 3));
}

// A lyric on a note of a quarter's length (480 ticks), starting delta ticks after the last event.
std::string Sung(uint32_t delta, const std::string& lyric, int key = 60) {
  // The lyric and the note on share one tick; the next event's delta counts from the note off, 480
  // ticks later.
  return Lyric(delta, lyric) + On(0, key) + Off(480, key);
}

// The reading as one line: "start-end phoneme" in milliseconds, then "! warning", or the problem.
std::string Summary(const SongReading& reading) {
  // A reading that failed shows only its problem.
  if (!reading.ok()) return WithFile(reading.problem, "x").English();
  std::string text;
  for (const TimedPhoneme& p : reading.phonemes) {
    char times[64];
    // Seconds times 1000, rounded to whole milliseconds by the format.
    std::snprintf(times, sizeof times, "%.0f-%.0f ", p.start * 1000, p.end * 1000);
    text += (text.empty() ? "" : "| ") + std::string(times) + p.phoneme;
  }
  // Warnings follow every phoneme, each after " ! ".
  for (const MadeText& warning : reading.warnings) text += " ! " + WithFile(warning, "x").English();
  return text;
}

struct Case {
  const char* name;
  std::string bytes;
  std::string expected;
  bool karaoke = false;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The case's name goes into the failure message, so a failing row can be found.
    EXPECT_EQ(Summary(ReadMidi(c.bytes, c.karaoke)), c.expected) << c.name;
  }
}

// All at 480 ticks a quarter and 120 quarters a minute unless the case changes it: a quarter is
// 500 ms.
TEST(MidiReaderTest, ReadsTheSungLineThroughTheTempoMap) {
  // Two back-to-back quarters with a lyric each, so 0-500 and 500-1000 ms at the default tempo.
  const std::string two_notes = Sung(0, "あ") + Sung(0, "い");
  // In the SMPTE case the division 0xE728 has its top bit set: its high byte 0xE7 read as a signed
  // byte is -25 (frames a second), and its low byte 0x28 is 40 ticks a frame.
  Check({
      {"format 0", Midi(0, 480, {two_notes}), "0-500 a| 500-1000 i"},
      {"padding after the tracks", Midi(0, 480, {two_notes}) + "\0\0MTr"s, "0-500 a| 500-1000 i"},
      {"RIFF RMID wrapper with its size",
       [&] {
         const std::string midi = Midi(0, 480, {two_notes});
         std::string size;
         // RIFF sizes are little-endian, unlike MIDI's, so the lowest byte is written first.
         for (int i = 0; i < 4; ++i) size += static_cast<char>((midi.size() >> (8 * i)) & 0xff);
         // The RIFF size field is written as zeros; only the data chunk carries the MIDI's size.
         return "RIFF\0\0\0\0RMIDdata"s + size + midi;
       }(),
       "0-500 a| 500-1000 i"},
      // Tempo from the first track and from one after the sung track: 120 bpm to tick 960
      // (1 s), 60 bpm to 1440 (a quarter is 1 s: 2 s), 240 bpm after (a quarter is 250 ms).
      {"format 1, tempo changes in other tracks",
       Midi(1, 480,
            {Tempo(0, 500000) + Tempo(960, 1000000),
             Lyric(0, "あ") + On(0, 60) + Off(960, 60) + Sung(0, "い") + Sung(0, "う"),
             Tempo(1440, 250000)}),
       "0-1000 a| 1000-2000 i| 2000-2250 M"},
      {"running status, note on velocity 0 as note off, on two channels",
       Midi(0, 480,
            {Lyric(0, "あ") + "\x00\x91\x3c\x64\x83\x60\x3c\x00"s + Lyric(0, "い") +
             "\x00\x3e\x64\x83\x60\x3e\x00"s + "\x00\xc1\x05"s + Lyric(0, "う") +
             "\x00\x90\x40\x64\x83\x60\x80\x40\x00"s}),
       "0-500 a| 500-1000 i| 1000-1500 M"},
      // 25 frames a second of 40 ticks: 1000 ticks a second whatever the tempo says.
      {"SMPTE division",
       Midi(0, 0xe728,
            {Tempo(0, 1000000) + Sung(0, "あ") + Lyric(20, "い") + On(0, 60) + Off(1000, 60)}),
       "0-480 a| 500-1500 i"},
      {"sysex and unknown chunks are skipped",
       Chunk("MThd", "\0\0\0\x01\x01\xe0"s) + Chunk("XFIH", "anything") +
           Chunk("MTrk", "\x00\xf0\x03\x7e\x7f\xf7"s + Sung(0, "あ") + "\x00\xf7\x01\x00"s),
       "0-500 a"},
  });
}

TEST(MidiReaderTest, LyricsGoToTheirNotes) {
  // In the late-lyric case the 64 note starts at tick 960 (1000 ms) and its lyric comes at 1000,
  // within 60 ticks, so い starts at 1000 ms. The three lyrics at 2400 come after that note ends at
  // 1440 and before the next note starts at 3360, which has no lyric, continues い and starts at
  // 3500 ms. In the Shift_JIS case the consonant of か is sung before its note, taking the last 60
  // ms of the note before it.
  Check({
      // Chord at 0: the top note (64) ends at 480, the lower one (60) would sound to 960. The
      // note at 960 sounds on to 1500 but the next starts at 1440.
      {"chords keep the top note, a note ends where the next starts",
       Midi(0, 480,
            {Lyric(0, "あ") + On(0, 60) + On(0, 64) + Off(480, 64) + Off(480, 60) + Lyric(0, "い") +
             On(0, 67) + Lyric(480, "う") + On(0, 65) + Off(60, 67) + Off(420, 65)}),
       "0-500 a| 1000-1500 i| 1500-2000 M"},
      // い comes 40 ticks (less than an eighth of a quarter) into its note; え, お, え land on
      // nothing.
      {"notes without lyrics continue, a late lyric holds, one off any note is warned",
       Midi(0, 480,
            {Sung(0, "あ") + On(0, 62) + Off(480, 62) + On(0, 64) + Lyric(40, "い") + Off(440, 64) +
             Lyric(960, "え") + Lyric(0, "お") + Lyric(0, "え") + On(960, 60) + Off(480, 60)}),
       "0-500 a| 500-1000 a| 1000-1500 i| 3500-4000 i ! x: lyrics on no note, not sung: え お"},
      {"lyrics trimmed of spaces, control characters and a trailing dash, several syllables on one "
       "note",
       Midi(0, 480, {Sung(0, " あ\r\nい ") + Sung(0, "う-") + Sung(0, "\xef\xbd\xb1")}),
       "0-250 a| 250-500 i| 500-1000 M| 1000-1500 a"},
      {"the first track with lyrics is sung",
       Midi(1, 480, {On(0, 50) + Off(2000, 50), Sung(480, "あ"), Sung(0, "い")}), "500-1000 a"},
      {"karaoke text events, headers skipped, line breaks stripped, melody in its own track",
       Midi(1, 480,
            {Text(0, "@KMIDI KARAOKE FILE") + Text(0, "Sequenced by a friend"),
             Text(0, "@TSong") + Text(0, "\\あ ") + Text(480, "/い-") + Text(480, "う"),
             On(0, 60) + Off(480, 60) + On(0, 62) + Off(480, 62) + On(0, 64) + Off(480, 64)}),
       "0-500 a| 500-1000 i| 1000-1500 M", true},
      {"karaoke file with lyric events sings them, not its texts",
       Midi(0, 480, {Text(0, "x") + Sung(0, "あ")}), "0-500 a", true},
      // あ, か and ー in Shift_JIS.
      {"Shift_JIS lyrics",
       Midi(0, 480, {Sung(0, "\x82\xa0") + Sung(0, "\x82\xa9") + Sung(0, "\x81\x5b")}),
       "0-440 a| 440-500 k| 500-1000 a| 1000-1500 a"},
      {"Latin-1 text", Midi(0, 480, {Sung(0, "caf\xe9")}),
       "0-500 - ! x: lyrics without kana, sung as a closed mouth: café"},
  });
}

TEST(MidiReaderTest, SaysWhyAFileCannotBeSung) {
  const std::string header = "MThd\0\0\0\x06\0\0\0\x01\x01\xe0"s;  // format 0, one track, 480
  // Bytes count from the file's start: the header chunk is 14 bytes, so a first track's body
  // starts at byte 22. In the five-byte case, byte 25 is the fourth byte of the number and still
  // carries the continuation bit. In the cut-off case, the 14-byte header plus the empty 8-byte
  // track puts the second chunk at 22.
  Check({
      {"not MIDI", "hello, world", "x is not a MIDI file (it does not start with MThd)"},
      {"empty", "", "x is not a MIDI file (it does not start with MThd)"},
      {"short header", "MThd\0\0\0\x04\0\0\0\x01"s,
       "x, byte 4: the header chunk is shorter than six bytes"},
      {"header past the end", "MThd\0\0\0\x06\0\0"s,
       "x, byte 0: a chunk runs past the end of the file"},
      {"a track claiming more than the file holds", header + "MTrk\xff\xff\xff\xff\x00\xff"s,
       "x, byte 14: a chunk runs past the end of the file"},
      {"a second track cut off",
       header.substr(0, 10) + "\0\x02\x01\xe0"s + Chunk("MTrk", "") + "MT",
       "x, byte 22: a chunk runs past the end of the file"},
      {"a lyric past its track", header + Chunk("MTrk", "\x00\xff\x05\x10\x61\x62"s),
       "x, byte 22: an event runs past the end of its track"},
      {"a note past its track", header + Chunk("MTrk", "\x00\x90\x3c"s),
       "x, byte 22: an event runs past the end of its track"},
      {"a five-byte number", header + Chunk("MTrk", "\xff\xff\xff\xff\x00"s),
       "x, byte 25: a variable-length number longer than four bytes"},
      {"a data byte first", header + Chunk("MTrk", "\x00\x3c\x64"s),
       "x, byte 23: a data byte where an event should start"},
      {"format 2", Midi(2, 480, {Sung(0, "あ")}),
       "x is a MIDI file of format 2, which this program does not read (formats 0 and 1 are "
       "read)"},
      {"division 0", Midi(0, 0, {Sung(0, "あ")}), "x, byte 12: the time division is 0"},
      {"SMPTE, no ticks a frame", Midi(0, 0xe700, {Sung(0, "あ")}),
       "x, byte 12: the time division is 0"},
      {"no lyrics", Midi(0, 480, {Text(0, "あ") + On(0, 60) + Off(480, 60)}),
       "x holds no lyrics: this program sings lyric events (FF 05)"},
      {"karaoke without lyrics", Midi(0, 480, {Text(0, "@Ttitle") + Lyric(0, " - ")}),
       "x holds no lyrics: this program sings lyric events (FF 05) and text events (FF 01)", true},
      {"lyrics without notes", Midi(0, 480, {Lyric(0, "あ")}),
       "x holds lyrics but no notes sung with them"},
      {"lyrics off the notes", Midi(0, 480, {Lyric(0, "あ") + On(480, 60) + Off(480, 60)}),
       "x holds lyrics but no notes sung with them"},
      {"rests only", Midi(0, 480, {Sung(0, "R") + Sung(0, "息")}),
       "x holds lyrics but no notes sung with them"},
  });
}

TEST(MidiReaderTest, StopsReadingAfterMillionsOfEvents) {
  // Two-byte events (delta 0, tune request F6) beyond any song's count.
  std::string events;
  // One event more than the 4,000,000 the message names.
  for (int i = 0; i < 4'000'001; ++i) events += "\x00\xf6"s;
  // The body starts at byte 22 and each event takes two bytes, so the event past the limit starts
  // at 22 + 2 × 4,000,000 = 8,000,022.
  EXPECT_EQ(Summary(ReadMidi(Midi(0, 480, {events}), false)),
            "x, byte 8000022: more than 4000000 events, more than a song holds");
}

TEST(MidiReaderTest, SongFilesAreReadByTheirEnding) {
  // The track holds a text event but no lyric event, so only a karaoke reading finds something to
  // sing.
  const std::string texts = Midi(0, 480, {Text(0, "あ") + On(0, 60) + Off(480, 60)});
  EXPECT_EQ(Summary(ReadSongFile("song.kar", texts)), "0-500 a");
  // The ending "MID" in capitals still picks the plain MIDI reader, which sings lyric events only.
  EXPECT_EQ(Summary(ReadSongFile("song.MID", texts)),
            "x holds no lyrics: this program sings lyric events (FF 05)");
  EXPECT_EQ(Summary(ReadSongFile("song.midi", Midi(0, 480, {Sung(0, "あ")}))), "0-500 a");
}

}  // namespace
