#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/xml_reader.h"

// A lip-sync document read into what decides the character's looks, by the rules of the preview
// page's script: the same entries, references, triggers, selections and mouths, each hand-edited
// oddity read the way the page reads it, so that a clip draws what the page draws.

enum class EntryKind { kImage, kAnimation, kSet };

struct EntryReference {
  double index = 0;  // NaN when the index is not decimal digits
  std::string image_name;
};

// One frame of an animation: the step it starts at and the entry it shows.
struct AnimationFrame {
  double step = 0;
  std::string image_name;
};

struct ModelEntry {
  EntryKind kind = EntryKind::kImage;
  std::string name;
  std::optional<std::string> trigger;
  std::string path;  // an Image's picture; empty when it names none
  // A set's or animation's references: by index, those without a number last, ties in document
  // order.
  std::vector<EntryReference> refs;
  // An animation's steps and seconds a step (infinite: it does not move), and its frames by
  // step, one for each step that has a frame of its own. A step without one shows the frame
  // before it; steps before the first frame show the cycle's last frame.
  double count = 1;
  double interval = 0;
  std::vector<AnimationFrame> frames;
};

struct ModelSelection {
  std::vector<std::string> items;  // Trigger names, only names some Trigger defines
};

// Hashes a name however it is held, so that looking an entry up needs no copy of the name.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct DocumentModel {
  // The Size element's WIDTH,HEIGHT; nullopt when it is not two decimal numbers.
  std::optional<std::pair<double, double>> size;
  std::optional<std::string> root_name;
  // The first entry of each name.
  std::unordered_map<std::string, ModelEntry, NameHash, std::equal_to<>> entries;
  std::unordered_set<std::string> trigger_names;
  std::unordered_set<std::string> default_names;  // the names of Triggers marked default
  // name -> (selection, position) of every item of that name.
  std::unordered_map<std::string, std::vector<std::pair<size_t, size_t>>> places_of;
  std::vector<ModelSelection> selections;
  std::vector<std::string> loose_triggers;  // Trigger names in no selection, once each
  std::optional<std::string> default_mouth;
  std::unordered_map<std::string, std::string> mouth_of_symbol;

  const ModelEntry* Find(std::string_view name) const;
};

// Reads text into model. Returns an empty fault when the text is well-formed XML, else where it
// is not (model is then incomplete).
XmlFault ReadDocumentModel(std::string_view text, DocumentModel& model);

// The entry an animation shows at step (0 <= step < count), or nullptr when it has no frame.
const std::string* FrameAtStep(const ModelEntry& animation, double step);
