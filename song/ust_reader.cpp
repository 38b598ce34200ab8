#include "song/ust_reader.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "song/cp932.h"
#include "song/score.h"
#include "song/tempo_map.h"
#include "song/ust_lyric.h"

namespace {

constexpr double kTicksPerQuarter = 480;
constexpr double kDefaultTempo = 120;
// The tempos a song can have; "Tempo=500000", a MIDI file's microseconds a beat written as BPM
// by some converters, is none of them.
constexpr double kSlowestTempo = 10;
constexpr double kFastestTempo = 1000;
// The longest note read: an hour at 120 BPM, ten times longer than any sung note. It keeps a
// broken length from putting the song's end beyond any clock.
constexpr double kLongestNoteTicks = 3600.0 * 2 * kTicksPerQuarter;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct Line {
  size_t number;
  std::string_view bytes;  // without its line ending
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  size_t number = 0;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back({++number, line});
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// The name of a section header "[#NAME]", or nothing for another line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trimmed(line);
  if (!line.starts_with("[#") || !line.ends_with(']')) return std::nullopt;
  return line.substr(2, line.size() - 3);
}

bool IsNoteSection(std::string_view name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether [#SETTING] says the text is UTF-8. Its keys are ASCII in either encoding.
bool SaysUtf8(const std::vector<Line>& lines) {
  bool in_setting = false;
  for (const Line& line : lines) {
    if (const auto name = SectionName(line.bytes)) {
      in_setting = *name == "SETTING";
    } else if (in_setting && line.bytes.starts_with("Charset=")) {
      const std::string_view value = Trimmed(line.bytes.substr(8));
      return EqualsIgnoringCase(value, "UTF-8") || EqualsIgnoringCase(value, "UTF8");
    }
  }
  return false;
}

// A plain decimal number, "120.00" or "120,00" with a decimal comma; nothing for anything else.
std::optional<double> ParseNumber(std::string_view text) {
  std::string number(Trimmed(text));
  std::replace(number.begin(), number.end(), ',', '.');
  if (number.empty() || number.front() < '0' || number.front() > '9') return std::nullopt;
  double value = 0;
  const char* last = number.data() + number.size();
  const auto [end, error] = std::from_chars(number.data(), last, value, std::chars_format::fixed);
  if (error != std::errc{} || end != last) return std::nullopt;
  return value;
}

struct UstNote {
  size_t line = 0;  // of its section's header
  std::optional<double> length;
  std::string lyric;
  std::optional<double> tempo;
};

MadeText AtLine(const char* msgid, size_t line) {
  return MadeText(msgid, {MadeValue("line", std::to_string(line))});
}

// The score's sections read from its decoded lines: the notes, the tempo of [#SETTING] and the
// warnings of tempos no song has; or the problem of a line.
class UstParser {
 public:
  MadeText Read(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const size_t number = i + 1;
      const std::string_view line = lines[i];
      if (const auto name = SectionName(line)) {
        if (*name == "TRACKEND") break;
        section_ = *name == "SETTING"     ? Section::kSetting
                   : IsNoteSection(*name) ? Section::kNote
                                          : Section::kOther;
        if (section_ == Section::kNote) notes.push_back({number, {}, {}, {}});
        continue;
      }
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos || section_ == Section::kOther) continue;
      const std::string_view key = Trimmed(line.substr(0, equals));
      const std::string_view value = line.substr(equals + 1);
      if (key == "Tempo" && !Trimmed(value).empty()) {
        const double tempo = ReadTempo(value, number);
        if (section_ == Section::kSetting) {
          setting_tempo = tempo;
        } else {
          notes.back().tempo = tempo;
        }
      } else if (section_ == Section::kNote && key == "Length") {
        const std::optional<double> length = ParseNumber(value);
        if (!length || *length > kLongestNoteTicks) {
          return AtLine(
              CatalogueId("{file}, line {line}: the note's length is not a number of ticks"),
              number);
        }
        notes.back().length = length;
      } else if (section_ == Section::kNote && key == "Lyric") {
        notes.back().lyric = value;
      }
    }
    for (const UstNote& note : notes) {
      if (!note.length) {
        return AtLine(CatalogueId("{file}, line {line}: the note has no length"), note.line);
      }
    }
    return {};
  }

  std::vector<UstNote> notes;
  double setting_tempo = kDefaultTempo;
  std::vector<MadeText> warnings;

 private:
  enum class Section { kOther, kSetting, kNote };

  double ReadTempo(std::string_view value, size_t line) {
    const std::optional<double> tempo = ParseNumber(value);
    if (tempo && *tempo >= kSlowestTempo && *tempo <= kFastestTempo) return *tempo;
    warnings.push_back(MadeText(
        "{file}, line {line}: a tempo of {tempo} is no song's (10 to 1000 BPM); 120 BPM is used",
        {MadeValue("line", std::to_string(line)),
         MadeValue("tempo", std::string(Trimmed(value)))}));
    return kDefaultTempo;
  }

  Section section_ = Section::kOther;
};

// The lines in UTF-8, or the problem of the first line that is not text in the file's encoding.
std::optional<MadeText> Decode(const std::vector<Line>& lines, bool utf8,
                               std::vector<std::string>& decoded) {
  for (const Line& line : lines) {
    if (utf8) {
      if (FindInvalidUtf8(line.bytes) != std::string_view::npos) {
        return AtLine(CatalogueId("{file}, line {line}: not UTF-8 text, as the file says it is"),
                      line.number);
      }
      decoded.emplace_back(line.bytes);
    } else if (std::optional<std::string> text = DecodeCp932(line.bytes)) {
      decoded.push_back(std::move(*text));
    } else {
      return AtLine(CatalogueId("{file}, line {line}: not Shift_JIS text"), line.number);
    }
  }
  return std::nullopt;
}

}  // namespace

SongReading ReadUst(std::string_view bytes) {
  if (bytes.empty()) return SongProblem(MadeText("{file} is empty"));
  // A picture or other binary file renamed .ust holds NUL bytes, which no text does.
  if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
    const size_t line =
        1 + static_cast<size_t>(std::count(bytes.begin(), bytes.begin() + nul, '\n'));
    return SongProblem(AtLine(
        CatalogueId("{file} is not a text file of an UTAU score (a NUL byte on line {line})"),
        line));
  }
  const bool marked_utf8 = bytes.starts_with(kUtf8Mark);
  if (marked_utf8) bytes.remove_prefix(kUtf8Mark.size());
  const std::vector<Line> lines = SplitLines(bytes);
  std::vector<std::string> decoded;
  if (auto problem = Decode(lines, marked_utf8 || SaysUtf8(lines), decoded)) {
    return SongProblem(std::move(*problem));
  }

  UstParser score;
  if (MadeText problem = score.Read(decoded); !problem.empty()) return SongProblem(problem);
  if (score.notes.empty()) return SongProblem(MadeText("{file} holds no notes"));

  TempoMap tempo(kTicksPerQuarter);
  tempo.Change(0, score.setting_tempo);
  std::vector<ScoreNote> notes;
  double tick = 0;
  for (const UstNote& note : score.notes) {
    if (note.tempo) tempo.Change(tick, *note.tempo);
    notes.push_back({0, 0, SungUstLyric(note.lyric)});
    tick += *note.length;
  }
  tick = 0;
  for (size_t i = 0; i < notes.size(); ++i) {
    notes[i].start = tempo.Seconds(tick);
    tick += *score.notes[i].length;
    notes[i].end = tempo.Seconds(tick);
  }

  SongReading reading = SingScore(notes);
  if (reading.lyrics.empty()) return SongProblem(MadeText("{file} holds no sung note, only rests"));
  reading.warnings.insert(reading.warnings.begin(), score.warnings.begin(), score.warnings.end());
  return reading;
}
