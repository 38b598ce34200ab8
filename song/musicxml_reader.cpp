#include "song/musicxml_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "song/score.h"
#include "song/tempo_map.h"
#include "song/xml_tree.h"
#include "song/zip_reader.h"

namespace {

// A score's notes lie a few elements deep (score, part, measure, note, notations, slur); deeper
// elements are nothing this reader looks at.
constexpr size_t kMaxDepth = 12;
// The largest number of divisions, quarters or beats a minute read; past it a score is damaged.
constexpr double kMaxNumber = 1e9;
// Two times in quarter notes this close are one.
constexpr double kSameTime = 1e-9;

// A note of one voice, in quarter notes from the score's start.
struct VoiceNote {
  double start = 0;
  double end = 0;
  double pitch = 0;  // in semitones
  std::string lyric;
  bool continues = false;  // tied to, slurred from or extended from the note before
};

struct Voice {
  std::string name;
  std::vector<VoiceNote> notes;
  bool open_slur = false;  // what the notes read so far left open
  bool extending = false;
};

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

double Semitone(std::string_view step) {
  static constexpr std::pair<std::string_view, double> kSteps[] = {
      {"C", 0}, {"D", 2}, {"E", 4}, {"F", 5}, {"G", 7}, {"A", 9}, {"B", 11}};
  for (const auto& [name, semitone] : kSteps) {
    if (step == name) return semitone;
  }
  return 0;
}

// Whether the note carries a tie or tied mark of one of the types.
bool HasTie(const XmlElement& note, std::string_view type, std::string_view other_type = {}) {
  const auto matches = [&](const XmlElement& mark) {
    const std::string_view t = mark.Attribute("type");
    return t == type || (!other_type.empty() && t == other_type);
  };
  for (const XmlElement& child : note.children) {
    if (child.name == "tie" && matches(child)) return true;
    if (child.name != "notations") continue;
    for (const XmlElement& mark : child.children) {
      if (mark.name == "tied" && matches(mark)) return true;
    }
  }
  return false;
}

// The verse a part is sung in: "1" (a lyric without a number is the first verse) when any lyric
// is, else the first lyric's number.
std::string VerseOf(const XmlElement& part) {
  std::optional<std::string> first;
  for (const XmlElement& measure : part.children) {
    for (const XmlElement& note : measure.children) {
      if (note.name != "note") continue;
      for (const XmlElement& lyric : note.children) {
        if (lyric.name != "lyric") continue;
        std::string number(lyric.Attribute("number"));
        if (number.empty() || number == "1") return "1";
        if (!first) first = std::move(number);
      }
    }
  }
  return first.value_or("1");
}

// The note's lyric of the verse: its syllable's text, and whether it draws an extend line.
struct Syllable {
  std::string text;
  bool extend = false;
  bool extend_stops = false;
};

std::optional<Syllable> SyllableOf(const XmlElement& note, std::string_view verse) {
  for (const XmlElement& lyric : note.children) {
    if (lyric.name != "lyric") continue;
    std::string_view number = lyric.Attribute("number");
    if (number.empty()) number = "1";
    if (number != verse) continue;
    Syllable syllable;
    for (const XmlElement& child : lyric.children) {
      if (child.name == "text") syllable.text += Trimmed(child.text);
      if (child.name == "extend") {
        const std::string_view type = child.Attribute("type");
        syllable.extend = type.empty() || type == "start" || type == "continue";
        syllable.extend_stops = type == "stop";
      }
    }
    return syllable;
  }
  return std::nullopt;
}

class ScoreReader {
 public:
  SongReading Read(const XmlElement& root) {
    if (root.name == "score-timewise") {
      return SongProblem(
          MadeText("{file} is a timewise MusicXML score, which this program does not read"));
    }
    if (root.name != "score-partwise") {
      return SongProblem(MadeText("{file} is not a MusicXML score (its root element is <{root}>)",
                                  {MadeValue("root", root.name)}));
    }
    std::optional<std::vector<VoiceNote>> sung;
    for (const XmlElement* part : PartsInOrder(root)) {
      std::vector<Voice> voices = ReadPart(*part);
      if (!problem_.empty()) return SongProblem(problem_);
      if (!sung) sung = SungVoice(voices);
    }
    // Lyrics on notes of no length, or only rest marks, leave nothing to sing.
    SongReading reading = sung ? SingScore(Notes(*sung)) : SongReading{};
    if (reading.phonemes.empty()) return SongProblem(MadeText("{file} has no part with lyrics"));
    return reading;
  }

 private:
  // The parts in the order of the part list, then any it leaves out in the order they stand. Parts
  // are found by id through a map, so that a score of many parts costs their number only.
  static std::vector<const XmlElement*> PartsInOrder(const XmlElement& root) {
    std::vector<const XmlElement*> parts;
    std::unordered_map<std::string_view, std::vector<size_t>> by_id;
    for (const XmlElement& child : root.children) {
      if (child.name != "part") continue;
      by_id[child.Attribute("id")].push_back(parts.size());
      parts.push_back(&child);
    }
    for (auto& [id, indices] : by_id) std::reverse(indices.begin(), indices.end());
    std::vector<const XmlElement*> ordered;
    if (const XmlElement* list = root.Child("part-list")) {
      for (const XmlElement& entry : list->children) {
        if (entry.name != "score-part") continue;
        const auto found = by_id.find(entry.Attribute("id"));
        if (found == by_id.end() || found->second.empty()) continue;
        ordered.push_back(std::exchange(parts[found->second.back()], nullptr));
        found->second.pop_back();
      }
    }
    for (const XmlElement* part : parts) {
      if (part != nullptr) ordered.push_back(part);
    }
    return ordered;
  }

  // The element's text as a number from low up to kMaxNumber; nothing, and the problem, when it
  // is not one.
  std::optional<double> Number(const XmlElement& element, std::string_view text, double low,
                               bool low_allowed) {
    text = Trimmed(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool usable = error == std::errc{} && end == text.data() + text.size() &&
                        std::isfinite(value) && (low_allowed ? value >= low : value > low) &&
                        value <= kMaxNumber;
    if (usable) return value;
    if (problem_.empty()) {
      problem_ = MadeText(
          "{file}, line {line}: <{element}> holds \"{text}\", not a number this program can use",
          {MadeValue("line", std::to_string(element.line)), MadeValue("element", element.name),
           MadeValue("text", std::string(text))});
    }
    return std::nullopt;
  }

  // A duration in quarter notes: 0 when the element has none.
  double Duration(const XmlElement& element, double divisions) {
    const XmlElement* duration = element.Child("duration");
    if (duration == nullptr) return 0;
    return Number(*duration, duration->text, 0, true).value_or(0) / divisions;
  }

  void Tempo(const XmlElement& sound, double position) {
    for (const auto& [name, value] : sound.attributes) {
      if (name != "tempo") continue;
      if (const auto bpm = Number(sound, value, 0, false)) tempo_.Change(position, *bpm);
    }
  }

  std::vector<Voice> ReadPart(const XmlElement& part) {
    const std::string verse = VerseOf(part);
    std::vector<Voice> voices;
    voice_index_.clear();
    double divisions = 1;
    double position = 0;
    for (const XmlElement& measure : part.children) {
      if (measure.name != "measure") continue;
      const double measure_start = position;
      double measure_end = position;
      double chord_start = position;
      for (const XmlElement& item : measure.children) {
        if (!problem_.empty()) return {};
        if (item.name == "attributes") {
          if (const XmlElement* d = item.Child("divisions"))
            divisions = Number(*d, d->text, 0, false).value_or(divisions);
        } else if (item.name == "sound") {
          Tempo(item, position);
        } else if (item.name == "direction") {
          for (const XmlElement& sound : item.children) {
            if (sound.name == "sound") Tempo(sound, position);
          }
        } else if (item.name == "backup") {
          position = std::max(measure_start, position - Duration(item, divisions));
        } else if (item.name == "forward") {
          position += Duration(item, divisions);
        } else if (item.name == "note" && item.Child("grace") == nullptr) {
          const bool chord = item.Child("chord") != nullptr;
          if (!chord) chord_start = position;
          const double end = chord_start + Duration(item, divisions);
          if (!chord) position = end;
          ReadNote(item, verse, chord_start, end, voices);
        }
        measure_end = std::max(measure_end, position);
      }
      position = measure_end;
    }
    return voices;
  }

  void ReadNote(const XmlElement& note, const std::string& verse, double start, double end,
                std::vector<Voice>& voices) {
    const XmlElement* voice_element = note.Child("voice");
    const std::string name(voice_element ? Trimmed(voice_element->text) : "1");
    const auto [found, added] = voice_index_.try_emplace(name, voices.size());
    if (added) voices.push_back({name, {}, false, false});
    Voice* voice = &voices[found->second];
    if (note.Child("rest") != nullptr || note.Child("cue") != nullptr) {
      voice->open_slur = false;
      voice->extending = false;
      return;
    }
    VoiceNote sung{start, end, 0, {}, false};
    if (const XmlElement* pitch = note.Child("pitch")) {
      const XmlElement* step = pitch->Child("step");
      const XmlElement* alter = pitch->Child("alter");
      const XmlElement* octave = pitch->Child("octave");
      sung.pitch = (step ? Semitone(Trimmed(step->text)) : 0) +
                   (alter ? Number(*alter, alter->text, -kMaxNumber, true).value_or(0) : 0) +
                   12 * (octave ? Number(*octave, octave->text, -kMaxNumber, true).value_or(0) : 0);
    }
    const std::optional<Syllable> syllable = SyllableOf(note, verse);
    sung.lyric = syllable ? syllable->text : "";
    sung.continues = HasTie(note, "stop", "continue") || voice->open_slur || voice->extending ||
                     (syllable && (syllable->extend || syllable->extend_stops));
    if (!sung.lyric.empty()) voice->extending = syllable->extend;
    if (syllable && syllable->extend_stops) voice->extending = false;
    for (const XmlElement& notations : note.children) {
      if (notations.name != "notations") continue;
      for (const XmlElement& slur : notations.children) {
        if (slur.name != "slur") continue;
        if (slur.Attribute("type") == "start") voice->open_slur = true;
        if (slur.Attribute("type") == "stop") voice->open_slur = false;
      }
    }
    // A chord is one sung note: its highest, with the lyric any of its notes carries.
    if (note.Child("chord") != nullptr && !voice->notes.empty() &&
        std::abs(voice->notes.back().start - start) < kSameTime) {
      VoiceNote& top = voice->notes.back();
      std::string lyric = top.lyric.empty() ? sung.lyric : top.lyric;
      if (sung.pitch > top.pitch) top = std::move(sung);
      top.lyric = std::move(lyric);
      return;
    }
    voice->notes.push_back(std::move(sung));
  }

  static bool HasLyrics(const Voice& voice) {
    return std::any_of(voice.notes.begin(), voice.notes.end(),
                       [](const VoiceNote& note) { return !note.lyric.empty(); });
  }

  // Voice 1 when it has lyrics, else the first voice that has; nothing when none has.
  static std::optional<std::vector<VoiceNote>> SungVoice(std::vector<Voice>& voices) {
    auto chosen = std::find_if(voices.begin(), voices.end(),
                               [](const Voice& v) { return v.name == "1" && HasLyrics(v); });
    if (chosen == voices.end()) chosen = std::find_if(voices.begin(), voices.end(), HasLyrics);
    if (chosen == voices.end()) return std::nullopt;
    return std::move(chosen->notes);
  }

  // The voice's sung notes in seconds: a continuing note without a lyric lengthens the note it
  // follows without a gap, any other note without one is silent.
  std::vector<ScoreNote> Notes(std::vector<VoiceNote> voice) const {
    std::stable_sort(voice.begin(), voice.end(),
                     [](const VoiceNote& a, const VoiceNote& b) { return a.start < b.start; });
    std::vector<VoiceNote> sung;
    for (VoiceNote& note : voice) {
      if (!note.lyric.empty()) {
        sung.push_back(std::move(note));
      } else if (note.continues && !sung.empty() &&
                 std::abs(sung.back().end - note.start) < kSameTime) {
        sung.back().end = std::max(sung.back().end, note.end);
      }
    }
    std::vector<ScoreNote> notes;
    notes.reserve(sung.size());
    for (VoiceNote& note : sung) {
      notes.push_back(
          {tempo_.Seconds(note.start), tempo_.Seconds(note.end), std::move(note.lyric)});
    }
    return notes;
  }

  TempoMap tempo_{1};                                    // ticks are quarter notes
  std::unordered_map<std::string, size_t> voice_index_;  // the part's voices by name
  MadeText problem_;
};

// Whether a zip member's name is a score's: .musicxml or .xml, outside META-INF.
bool IsScoreMember(std::string_view name) {
  if (name.starts_with("META-INF/")) return false;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return lower.ends_with(".musicxml") || lower.ends_with(".xml");
}

// The score's name as the archive's container file gives it first, or an empty text.
std::string ContainerRootFile(std::string_view archive, const ZipDirectory& directory) {
  for (const ZipMember& member : directory.members) {
    if (member.name != "META-INF/container.xml") continue;
    const ZipContent container = ReadZipMember(archive, member);
    if (!container.problem.empty()) return {};
    std::string path;
    XmlHandlers handlers;
    handlers.start_tag = [&](const XmlStartTag& tag) {
      if (tag.name != "rootfile" || !path.empty()) return;
      if (const std::string* full_path = tag.Find("full-path")) path = *full_path;
    };
    ReadXml(container.bytes, handlers);
    return path;
  }
  return {};
}

}  // namespace

SongReading ReadMusicXml(std::string_view bytes) {
  XmlElement root;
  const XmlFault fault = ReadXmlTree(bytes, root, kMaxDepth);
  if (!fault.empty()) {
    return SongProblem(MadeText(
        "{file}, line {line}: not well-formed XML ({reason})",
        {MadeValue("line", std::to_string(fault.line)), MadeValue("reason", fault.reason)}));
  }
  return ScoreReader().Read(root);
}

SongReading ReadMxl(std::string_view bytes) {
  const ZipDirectory directory = ReadZipDirectory(bytes);
  if (!directory.problem.empty()) return SongProblem(directory.problem);
  // The container's score, else (no container, or one naming a member that is not there) the
  // first member that looks like one.
  const std::string named = ContainerRootFile(bytes, directory);
  const auto find = [&](const auto& is_score) -> const ZipMember* {
    for (const ZipMember& member : directory.members) {
      if (is_score(member.name)) return &member;
    }
    return nullptr;
  };
  const ZipMember* score = find([&](std::string_view name) { return name == named; });
  if (named.empty() || score == nullptr) score = find(IsScoreMember);
  if (score == nullptr) return SongProblem(MadeText("{file} holds no MusicXML score"));
  const ZipContent content = ReadZipMember(bytes, *score);
  if (!content.problem.empty()) return SongProblem(content.problem);
  return ReadMusicXml(content.bytes);
}
