#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

// The fixed places of a character, in the order of the slot table.
enum class Slot : uint8_t {
  kBase,
  kFore,
  kEyeOpen,
  kEyeThin,
  kEyeClose,
  kDarkEyeOpen,
  kDarkEyeThin,
  kDarkEyeClose,
  kMouthA,
  kMouthAA,
  kMouthI,
  kMouthU,
  kMouthE,
  kMouthO,
  kMouthXO,
  kMouthNN,
  kBlinkPreview,
  kDarkBlinkPreview,
  kLipFlapPreview,
};
inline constexpr size_t kSlotCount = 19;

constexpr size_t SlotIndex(Slot slot) { return static_cast<size_t>(slot); }

// The fixed sets of the document, each kept while its group word is set: the blink animation,
// the dark blink animation and the lip-flap set.
enum class FixedSet : uint8_t { kNone, kBlink, kDarkBlink, kLipFlap };

// The piece of a name that holds a slot's word, and so the group word the name starts with.
enum class SlotPiece : uint8_t {
  kLayerWord,   // the word of a one-piece name: "base.png"
  kEyeState,    // the state of an eye name: "eye_open.png"
  kMouthState,  // the state of a mouth name: "mouth_a.png"
};

// How a file comes to fill a slot.
enum class SlotFill : uint8_t {
  kByName,      // a file whose name holds one of the slot's words
  kUntilOwn,    // along with the slot `along`, until a file of its own comes
  kSharedWith,  // always along with the slot `along`: the two hold one picture
};

// What the fixed entries that open Images make of a slot.
enum class SlotEntry : uint8_t {
  kAlways,      // an entry named document_name, with or without a picture
  kWhenFilled,  // an entry named document_name when the slot holds a picture
  kBlinkFrame,  // an automatic frame entry while the set's group word is set
  kNone,        // a preview picture: it goes to its set's trigger instead
};

// The keywords of one place, compared byte for byte: no case folding, no trimming, no width
// normalisation. A row lists them inline; at most eight.
class SlotWords {
 public:
  constexpr SlotWords() = default;
  constexpr SlotWords(std::initializer_list<std::string_view> words) : count_(words.size()) {
    if (words.size() > words_.size()) throw "a slot holds at most eight words";
    std::copy(words.begin(), words.end(), words_.begin());
  }

  constexpr const std::string_view* begin() const { return words_.data(); }
  constexpr const std::string_view* end() const { return words_.data() + count_; }
  constexpr size_t size() const { return count_; }
  constexpr bool empty() const { return count_ == 0; }
  constexpr std::string_view operator[](size_t i) const { return words_[i]; }
  constexpr bool Contains(std::string_view piece) const {
    return std::find(begin(), end(), piece) != end();
  }

 private:
  std::array<std::string_view, 8> words_{};
  size_t count_ = 0;
};

// One fixed place of the character: which names select it, how the check report and the
// warnings name it, and what the document makes of it.
struct SlotRow {
  Slot slot;
  SlotPiece piece;
  // A three-piece name (a variation's preview picture) that also previews a fixed set; its state
  // word is one of the words of the slot words_of.
  bool preview;
  Slot words_of;
  SlotWords words;
  std::string_view role;        // as the check report names it
  std::string_view frame_word;  // a blink frame as the warnings name it: "dark open"
  FixedSet needs;               // the set whose group word the document needs to use the slot
  SlotFill fill;
  Slot along;  // kUntilOwn and kSharedWith: the slot it is filled along with
  SlotEntry entry;
  // The entry name (a layer or a mouth shape) or the trigger name (a preview); empty for a blink
  // frame, whose name is composed from its file name.
  std::string_view document_name;
  std::string_view mouth_shape;  // the shape a phoneme is attached to; empty for other slots
};

// Every fixed place, in the order of Slot: the order of the entries of Images and of the roles in
// the check report.
std::span<const SlotRow> SlotRows();

inline const SlotRow& RowOf(Slot slot) { return SlotRows()[SlotIndex(slot)]; }

// The group words of the eye and the mouth: the first piece of a name whose state selects a slot.
const SlotWords& GroupWordsOf(SlotPiece piece);

// The state words that name a preview picture of the set: the eye frames' words for a blink.
inline const SlotWords& PreviewWordsOf(const SlotRow& row) { return RowOf(row.words_of).words; }
