// Every state the written document can show, composed from its parts as the player composes it,
// equals the painting in that state, or the import's warnings name the layers that differ.
// Both sides are composed here, by this test's own "over", not by the import's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "base/platform_path.h"
#include "document/xml_reader.h"
#include "import/painting_import.h"
#include "import/test_painting.h"
#include "test_support/test_folder.h"

namespace {

constexpr int32_t kSide = 40;

// ---- The painting, as a table of layers -----------------------------------------------------

struct Colour {
  uint8_t red, green, blue;
};

// A layer filling one rectangle. keys: the states of its group in which it shows (a mouth image
// name, a blink frame's image name, a choice's trigger name); none: it shows in every state.
struct PaintedLayer {
  std::string name;
  LayerRect rect;
  Colour colour;
  std::vector<std::string> keys;
  bool hidden = false;  // as saved in the painting
};

// Layers bottom first; group empty: the layers stand at the top level. shown: the key the group
// shows when nothing is changed (the closed mouth, the open eye, the choice as painted).
struct PaintedGroup {
  std::string group;
  std::vector<PaintedLayer> layers;
  std::string shown;
};

TestPicture Filled(const LayerRect& rect, const Colour& colour) {
  TestPicture picture = BlankTestPicture(kSide);
  FillTestPicture(picture, rect, colour.red, colour.green, colour.blue);
  return picture;
}

std::string PaintingBytes(const std::vector<PaintedGroup>& groups) {
  TestPainting painting;
  painting.width = painting.height = kSide;
  for (const PaintedGroup& group : groups) {
    std::vector<TestLayer> layers;
    for (const PaintedLayer& layer : group.layers) {
      layers.push_back(
          TestPictureLayer(layer.name, Filled(layer.rect, layer.colour), layer.hidden));
    }
    if (group.group.empty()) {
      painting.layers.insert(painting.layers.end(), layers.begin(), layers.end());
    } else {
      AppendTestGroup(painting.layers, group.group, layers);
    }
  }
  return WritePainting(painting);
}

// Whether the layer shows in a state: nothing changed (key empty), or the group holding key
// showing it instead of what it shows.
bool Shows(const PaintedGroup& group, const PaintedLayer& layer, const std::string& key) {
  const bool changed = std::any_of(group.layers.begin(), group.layers.end(), [&](const auto& l) {
    return std::find(l.keys.begin(), l.keys.end(), key) != l.keys.end();
  });
  const std::string& showing = changed ? key : group.shown;
  if (layer.keys.empty()) return !layer.hidden;
  return std::find(layer.keys.begin(), layer.keys.end(), showing) != layer.keys.end();
}

bool KnownKey(const std::vector<PaintedGroup>& groups, const std::string& key) {
  for (const PaintedGroup& group : groups) {
    for (const PaintedLayer& layer : group.layers) {
      if (std::find(layer.keys.begin(), layer.keys.end(), key) != layer.keys.end()) return true;
    }
  }
  return false;
}

// ---- Straight-alpha "over", flattened over white ----------------------------------------------

struct Canvas {
  std::vector<double> rgba = std::vector<double>(size_t{kSide} * kSide * 4, 0.0);

  void Over(const TestPicture& picture) {
    for (size_t p = 0; p < rgba.size() / 4; ++p) {
      const double a = picture.rgba[p * 4 + 3] / 255.0;
      double* out = &rgba[p * 4];
      const double under = out[3] * (1 - a);
      const double total = a + under;
      for (size_t c = 0; c < 3; ++c) {
        out[c] = total > 0 ? (picture.rgba[p * 4 + c] / 255.0 * a + out[c] * under) / total : 0;
      }
      out[3] = total;
    }
  }
  double OverWhite(size_t p, size_t c) const {
    return rgba[p * 4 + c] * rgba[p * 4 + 3] + (1 - rgba[p * 4 + 3]);
  }
};

Canvas PaintingInState(const std::vector<PaintedGroup>& groups, const std::string& key) {
  Canvas canvas;
  for (const PaintedGroup& group : groups) {
    for (const PaintedLayer& layer : group.layers) {
      if (Shows(group, layer, key)) canvas.Over(Filled(layer.rect, layer.colour));
    }
  }
  return canvas;
}

// The rectangle of the layers the state shows or hides against the default state; the whole
// canvas when it changes none (the default state itself).
LayerRect ChangedBox(const std::vector<PaintedGroup>& groups, const std::string& key) {
  LayerRect box{kSide, kSide, 0, 0};
  for (const PaintedGroup& group : groups) {
    for (const PaintedLayer& layer : group.layers) {
      if (Shows(group, layer, key) == Shows(group, layer, "")) continue;
      box.top = std::min(box.top, layer.rect.top);
      box.left = std::min(box.left, layer.rect.left);
      box.bottom = std::max(box.bottom, layer.rect.bottom);
      box.right = std::max(box.right, layer.rect.right);
    }
  }
  return box.bottom > box.top ? box : LayerRect{0, 0, kSide, kSide};
}

// ---- The document, read as the player reads it ------------------------------------------------

struct Entry {
  std::string kind;  // Image, Animation or Set
  std::string path;
  std::string trigger;
  int count = 0;
  std::vector<std::pair<int, std::string>> refs;  // index, image name
};

struct Document {
  std::string root;
  std::map<std::string, Entry> entries;
  std::vector<std::string> entry_order;
  std::set<std::string> triggers;
  std::set<std::string> defaults;
  std::vector<std::vector<std::string>> selections;
  std::string default_mouth;
  std::vector<std::string> mouths;  // attached image names, first use first
};

Document ReadDocument(const std::string& text) {
  Document document;
  const size_t root_at = text.find("<RootImageName>") + std::string("<RootImageName>").size();
  document.root = text.substr(root_at, text.find("</RootImageName>") - root_at);
  std::string container;
  const std::string error = ReadXmlStartTags(text, [&](const XmlStartTag& tag) {
    const auto attribute = [&](const char* name) {
      const std::string* value = tag.Find(name);
      return value != nullptr ? *value : std::string();
    };
    if ((tag.name == "Image" || tag.name == "Animation" || tag.name == "Set") &&
        tag.Find("name") != nullptr) {
      Entry entry{std::string(tag.name),
                  attribute("path"),
                  attribute("trigger"),
                  std::atoi(attribute("count").c_str()),
                  {}};
      container = attribute("name");
      document.entries[container] = entry;
      document.entry_order.push_back(container);
    } else if (tag.name == "Image") {
      document.entries[container].refs.emplace_back(std::atoi(attribute("index").c_str()),
                                                    attribute("imageName"));
    } else if (tag.name == "Trigger") {
      document.triggers.insert(attribute("name"));
      if (attribute("default") == "on") document.defaults.insert(attribute("name"));
    } else if (tag.name == "Selection") {
      document.selections.emplace_back();
    } else if (tag.name == "Item") {
      document.selections.back().push_back(attribute("Trigger"));
    } else if (tag.name == "Default") {
      document.default_mouth = attribute("imageName");
    } else if (tag.name == "Attach") {
      const std::string name = attribute("imageName");
      if (std::find(document.mouths.begin(), document.mouths.end(), name) == document.mouths.end())
        document.mouths.push_back(name);
    }
  });
  EXPECT_EQ(error, "");
  for (auto& [name, entry] : document.entries) {
    std::stable_sort(entry.refs.begin(), entry.refs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return document;
}

// What the player is showing: each selection's choice, the pinned animation steps, the mouth.
struct PlayerState {
  std::vector<size_t> choices;
  std::map<std::string, int> steps;
  std::string mouth;
};

PlayerState InitialState(const Document& document) {
  PlayerState state;
  for (const auto& items : document.selections) {
    const auto marked = std::find_if(items.begin(), items.end(),
                                     [&](const auto& n) { return document.defaults.count(n) > 0; });
    state.choices.push_back(marked != items.end() ? marked - items.begin() : 0);
  }
  state.mouth = document.default_mouth;
  return state;
}

bool TriggerOn(const Document& document, const PlayerState& state, const std::string& name) {
  if (name.empty() || document.triggers.count(name) == 0) return true;
  for (size_t i = 0; i < document.selections.size(); ++i) {
    const auto& items = document.selections[i];
    if (state.choices[i] < items.size() && items[state.choices[i]] == name) return true;
  }
  return false;
}

// The picture paths drawn, bottom first: the root set walked in index order, a set drawing the
// references whose trigger is on, an animation the frame of its step, "mouth" the current mouth.
void Walk(const Document& document, const PlayerState& state, const std::string& name,
          std::vector<std::string>& paths, int depth = 0) {
  if (depth > 16) return;
  if (name == "mouth" && document.entries.count(name) == 0) {
    Walk(document, state, state.mouth, paths, depth + 1);
    return;
  }
  const auto found = document.entries.find(name);
  if (found == document.entries.end()) return;
  const Entry& entry = found->second;
  if (!TriggerOn(document, state, entry.trigger)) return;
  if (entry.kind == "Image") {
    if (!entry.path.empty()) paths.push_back(entry.path);
  } else if (entry.kind == "Animation") {
    const auto pinned = state.steps.find(name);
    const int step = pinned != state.steps.end() ? pinned->second : 0;
    std::string frame;  // the last frame at or before the step, the cycle's last before the first
    for (const auto& [index, image] : entry.refs) {
      if (index < entry.count) frame = image;
    }
    for (const auto& [index, image] : entry.refs) {
      if (index <= step) frame = image;
    }
    Walk(document, state, frame, paths, depth + 1);
  } else {
    for (const auto& [index, image] : entry.refs) Walk(document, state, image, paths, depth + 1);
  }
}

// Each state the player can show one change away from its first: every mouth, every frame of
// every blink, every choice of every selection. key: what the painting's table calls that state.
struct OneChange {
  std::string what;
  std::string key;
  PlayerState state;
};

std::vector<OneChange> DocumentStates(const Document& document) {
  const PlayerState first = InitialState(document);
  std::vector<OneChange> states = {{"the default state", "", first}};
  std::vector<std::string> mouths = {document.default_mouth};
  for (const std::string& mouth : document.mouths) {
    if (std::find(mouths.begin(), mouths.end(), mouth) == mouths.end()) mouths.push_back(mouth);
  }
  for (const std::string& mouth : mouths) {
    PlayerState state = first;
    state.mouth = mouth;
    states.push_back({"mouth " + mouth, mouth, state});
  }
  for (const std::string& name : document.entry_order) {
    const Entry& entry = document.entries.at(name);
    if (entry.kind != "Animation") continue;
    for (const auto& [index, image] : entry.refs) {
      PlayerState state = first;
      for (size_t i = 0; i < document.selections.size(); ++i) {
        const auto& items = document.selections[i];
        const auto at = std::find(items.begin(), items.end(), entry.trigger);
        if (at != items.end()) state.choices[i] = at - items.begin();
      }
      state.steps[name] = index;
      states.push_back({name + " step " + std::to_string(index), image, state});
    }
  }
  for (size_t i = 0; i < document.selections.size(); ++i) {
    for (size_t at = 0; at < document.selections[i].size(); ++at) {
      PlayerState state = first;
      state.choices[i] = at;
      states.push_back({"choice " + document.selections[i][at], document.selections[i][at], state});
    }
  }
  return states;
}

// ---- The paintings --------------------------------------------------------------------------

const PaintedGroup kSkin = {"", {{"肌", {0, 0, kSide, kSide}, {230, 200, 180}, {}}}, ""};

// A mouth group of six shapes in the given layer names, a (ア) to ん (ン), each a rectangle of
// its own height and colour at the bottom of the face.
PaintedGroup Mouths(const std::string& group, const std::vector<std::string>& names) {
  const char* const keys[] = {"a", "i", "u", "e", "o", "nn"};
  PaintedGroup mouths{group, {}, "nn"};
  for (size_t i = 0; i < names.size(); ++i) {
    const auto n = static_cast<int32_t>(i);
    std::vector<std::string> shown_as = {keys[i]};
    if (i == 0) shown_as.emplace_back("aa");  // the long a the document attaches to a
    if (i == 4) shown_as.emplace_back("xo");  // the small o it attaches to consonants
    mouths.layers.push_back({names[i],
                             {28, 14 + n, 30 + n, 26 - n},
                             {static_cast<uint8_t>(150 + 15 * n), 40, 50},
                             shown_as,
                             i != 5});
  }
  return mouths;
}

// A blink group: the closed, the half-closed and the open frame, bottom first, under the names
// given, keyed by the document's frame names (the open one also by the triggers that show it).
std::vector<PaintedLayer> Frames(const std::string& prefix, const std::vector<std::string>& names,
                                 const std::vector<std::string>& open_keys) {
  std::vector<std::string> open = {"auto_" + prefix + "_開目"};
  open.insert(open.end(), open_keys.begin(), open_keys.end());
  return {{names[0], {12, 8, 13, 32}, {20, 20, 20}, {"auto_" + prefix + "_閉目"}, true},
          {names[1], {11, 8, 14, 32}, {30, 30, 60}, {"auto_" + prefix + "_薄目"}, true},
          {names[2], {10, 8, 16, 32}, {40, 40, 90}, open}};
}

struct PaintingCase {
  const char* what;
  std::vector<PaintedGroup> groups;
  bool must_differ;  // a difference the import must name
};

// The groups, or the top-level keyed layers, that cover a pixel.
std::set<std::string> Covering(const std::vector<PaintedGroup>& groups, int32_t x, int32_t y) {
  std::set<std::string> names;
  for (const PaintedGroup& group : groups) {
    for (const PaintedLayer& layer : group.layers) {
      const LayerRect& r = layer.rect;
      if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
      if (!group.group.empty()) names.insert(group.group);
      if (group.group.empty() && !layer.keys.empty()) names.insert(layer.name);
    }
  }
  return names;
}

}  // namespace

TEST(DocumentStates, EveryStateOfTheDocumentIsThePaintingInThatStateOrNamed) {
  const std::vector<std::string> kana = {"口_あ", "口_い", "口_う", "口_え", "口_お", "口_ん"};
  const PaintingCase kCases[] = {
      {"katakana mouths and a blink",
       {kSkin,
        {"!目", Frames("目", {"*閉じ", "*半目", "*開き"}, {"瞬き", "開目"}), "auto_目_開目"},
        Mouths("口", {"ア", "イ", "ウ", "エ", "オ", "ン"})},
       false},
      {"file-name layers",
       {kSkin,
        {"", Frames("目", {"目_閉目", "目_薄目", "目_開目"}, {"瞬き", "開目"}), "auto_目_開目"},
        Mouths("", kana)},
       false},
      {"a highlight above the frames",
       {kSkin,
        {"!目",
         [] {
           auto layers = Frames("目", {"*閉じ", "*半目", "*開き"}, {"瞬き", "開目"});
           layers.push_back({"ハイライト", {11, 12, 13, 14}, {250, 250, 250}, {}});
           return layers;
         }(),
         "auto_目_開目"},
        Mouths("!口", {"あ", "い", "う", "え", "お", "ん"})},
       false},
      {"a blush group under the eyes",
       {kSkin,
        {"頬",
         {{"*赤面", {25, 5, 30, 15}, {200, 40, 60}, {"赤面"}, true},
          {"*通常", {12, 5, 20, 15}, {240, 120, 140}, {"通常"}}},
         "通常"},
        {"目", Frames("目", {"閉目", "薄目", "開目"}, {"瞬き", "開目"}), "auto_目_開目"},
        Mouths("口", {"ア", "イ", "ウ", "エ", "オ", "ン"})},
       true},
      {"a shown choice that is not the default",
       {kSkin,
        {"hat",
         {{"*long", {5, 5, 10, 25}, {120, 20, 30}, {"long"}},
          {"*通常", {5, 5, 8, 25}, {120, 20, 30}, {"通常"}, true}},
         "long"},
        Mouths("口", {"ア", "イ", "ウ", "エ", "オ", "ン"})},
       true},
      {"a blink without highlight beside the blink",
       {kSkin,
        {"目",
         {{"閉じ", {12, 8, 13, 32}, {20, 20, 20}, {"auto_目_閉目"}, true},
          {"半目ハイライトなし", {11, 8, 14, 32}, {10, 10, 30}, {"auto_目_薄目(暗)"}, true},
          {"ハイライトなし",
           {10, 8, 16, 32},
           {10, 10, 40},
           {"auto_目_開目(暗)", "瞬き(暗)", "開目(暗)"},
           true},
          {"半目", {11, 8, 14, 32}, {30, 30, 60}, {"auto_目_薄目"}, true},
          {"開き", {10, 8, 16, 32}, {40, 40, 90}, {"auto_目_開目", "瞬き", "開目"}}},
         "auto_目_開目"},
        Mouths("口", {"ア", "イ", "ウ", "エ", "オ", "ン"})},
       false},
      {"a blink without highlight alone, which the closed eye completes",
       {kSkin,
        {"目",
         {{"閉じ", {12, 8, 13, 32}, {20, 20, 20}, {"auto_目_閉目"}, true},
          {"半目ハイライトなし", {11, 8, 14, 32}, {10, 10, 30}, {"auto_目_薄目(暗)"}, true},
          {"ハイライトなし",
           {10, 8, 16, 32},
           {10, 10, 40},
           {"auto_目_開目(暗)", "瞬き(暗)", "開目(暗)"}}},
         "auto_目_開目(暗)"},
        Mouths("口", {"ア", "イ", "ウ", "エ", "オ", "ン"})},
       false},
  };
  const ImportQuestion yes = [](const ImportTarget&) { return true; };
  for (const PaintingCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const TempFolder work("work");
    WriteFileBytes(work.File("chara.psd"), PaintingBytes(c.groups));
    const ImportResult result = ImportPainting(work.File("chara.psd"), yes, Language::kEnglish);
    ASSERT_EQ(result.outcome, ImportResult::Outcome::kImported);
    const std::string text = ReadFileBytes(work.File("chara.lqx"));
    const Document document = ReadDocument(text);
    bool differed = false;
    for (const OneChange& state : DocumentStates(document)) {
      SCOPED_TRACE(state.what);
      EXPECT_TRUE(state.key.empty() || KnownKey(c.groups, state.key)) << state.key;
      Canvas shown;
      std::vector<std::string> paths;
      Walk(document, state.state, document.root, paths);
      for (const std::string& path : paths) {
        const TestPicture picture = DecodeTestPng(ReadFileBytes(work.File(path)));
        ASSERT_EQ(picture.width, kSide) << path;
        shown.Over(picture);
      }
      const Canvas painted = PaintingInState(c.groups, state.key);
      const LayerRect box = ChangedBox(c.groups, state.key);
      int64_t pixels = 0, off = 0;
      std::set<std::string> involved;
      for (int32_t y = box.top; y < box.bottom; ++y) {
        for (int32_t x = box.left; x < box.right; ++x) {
          const auto p = static_cast<size_t>(y) * kSide + static_cast<size_t>(x);
          ++pixels;
          for (size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(shown.OverWhite(p, channel) - painted.OverWhite(p, channel)) * 255 > 2.0) {
              ++off;
              const std::set<std::string> here = Covering(c.groups, x, y);
              involved.insert(here.begin(), here.end());
              break;
            }
          }
        }
      }
      if (off * 1000 <= pixels) continue;
      differed = true;
      // One warning names every group that differs.
      EXPECT_TRUE(std::any_of(result.warnings.begin(), result.warnings.end(),
                              [&](const auto& w) {
                                return std::all_of(involved.begin(), involved.end(),
                                                   [&](const std::string& name) {
                                                     return w.find(name) != w.npos;
                                                   });
                              }))
          << off << " of " << pixels << " pixels differ, of " << testing::PrintToString(involved);
    }
    EXPECT_EQ(differed, c.must_differ);
  }
}
