#include "song/lab_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace {

constexpr const char* kNotALabel =
    CatalogueId("{file}, line {line}: not a timing label (start end phoneme)");

// HTS labels count time in units of 100 ns.
constexpr double kSecondsPerTick = 1e-7;
// The longest time an integer of ticks can say; a time in seconds beyond it is no song's either,
// and its milliseconds would not fit an integer.
constexpr double kMaxSeconds = 9e11;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A control character other than a tab, such as a stray carriage return: no label holds one, and
// a phoneme holding one would garble the line that names it.
bool IsControl(char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f; }

// The line's fields, split at runs of spaces and tabs: at most four, the fourth standing for
// everything past the third, which no label has.
struct Fields {
  std::array<std::string_view, 4> field;
  size_t count = 0;
};

Fields SplitFields(std::string_view line) {
  Fields fields;
  size_t i = 0;
  while (i < line.size() && fields.count < fields.field.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t begin = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > begin) fields.field[fields.count++] = line.substr(begin, i - begin);
  }
  return fields;
}

// A time in seconds: "2.38" as it is, "23800000" in 100 ns units. Nothing for a negative or
// unreadable time.
std::optional<double> ParseTime(std::string_view text) {
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  const char* first = text.data();
  const char* last = first + text.size();
  if (text.find('.') != std::string_view::npos) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(first, last, seconds, std::chars_format::fixed);
    if (error != std::errc{} || end != last || !(seconds <= kMaxSeconds)) return std::nullopt;
    return seconds;
  }
  long long ticks = 0;
  const auto [end, error] = std::from_chars(first, last, ticks);
  if (error != std::errc{} || end != last) return std::nullopt;
  return static_cast<double>(ticks) * kSecondsPerTick;
}

// The phoneme of a label's third field: a full-context label "xx^xx-sil+d=..." names it between
// its first '-' and the following '+'; a mono label is the phoneme itself.
std::optional<std::string_view> PhonemeOf(std::string_view field) {
  const size_t minus = field.find('-');
  if (minus == std::string_view::npos) return field;
  const size_t plus = field.find('+', minus + 1);
  if (plus == std::string_view::npos || plus == minus + 1) return std::nullopt;
  return field.substr(minus + 1, plus - minus - 1);
}

}  // namespace

SongReading ReadLab(std::string_view text) {
  SongReading reading;
  const auto fail = [](const char* msgid, size_t line) {
    return SongProblem(MadeText(msgid, {MadeValue("line", std::to_string(line))}));
  };
  // A byte-order mark some editors write is not part of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // A picture or other binary file renamed .lab holds NUL bytes, and its first lines might read
  // as anything: it is named for what it is before any line is read.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + nul, '\n'));
    return fail(
        CatalogueId("{file} is not a text file of timing labels (a NUL byte on line {line})"),
        line);
  }
  size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (std::any_of(line.begin(), line.end(), IsControl)) {
      return fail(kNotALabel, line_number);
    }
    const Fields fields = SplitFields(line);
    if (fields.count == 0) continue;
    if (fields.count != 3) return fail(kNotALabel, line_number);
    const std::optional<double> start = ParseTime(fields.field[0]);
    const std::optional<double> end = ParseTime(fields.field[1]);
    const std::optional<std::string_view> phoneme = PhonemeOf(fields.field[2]);
    if (!start || !end || !phoneme) return fail(kNotALabel, line_number);
    if (*end < *start)
      return fail(CatalogueId("{file}, line {line}: the label ends before it starts"), line_number);
    if (!reading.phonemes.empty() && *start < reading.phonemes.back().end) {
      return fail(CatalogueId("{file}, line {line}: the label starts before the previous one ends"),
                  line_number);
    }
    reading.phonemes.push_back({*start, *end, std::string(*phoneme), {}});
  }
  if (reading.phonemes.empty()) return SongProblem(MadeText("{file} holds no timing labels"));
  return reading;
}
