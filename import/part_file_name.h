#pragma once

#include <string>
#include <string_view>

// The file name (without ".png") a part is written under, so that the folder's scan keeps it as
// the part it is, the same on every system. The rules, in the order they run:
//
//   character no file name may hold    its full-width form ("a/b" -> "a／b"); control characters
//                                      are dropped
//   "_" in a choice's group or state   "-": the folder cuts a name at its "_" into group and state
//                                      and reads a second "_" as a preview
//   leading dots                       taken off (with spaces after them): the folder skips a
//                                      name starting with "." as hidden
//   trailing dots and spaces           taken off: Windows drops them
//   a word left empty                  "part" and the hash of the words it came from
//   name over 255 bytes as a file      each word cut at a character boundary, then "-" and the
//   (".png" and a drawn preview's      hash of the whole word; the group word has a limit of its
//   "_p" counted)                      own, so that every part of a group keeps one group word
//
// The hash is 8 hex digits of the word's 32-bit FNV-1a.

// Why a name differs from the words it was made from, beyond the full-width characters: the
// first of these that applies.
enum class PartNameChange {
  kNone,
  kLeadingDot,
  kUnderscoreInChoice,
  kTrailingDotOrSpace,
  kNothingLeft,  // no character of the words can be in a file name
  kTooLong,
};

struct PartFileName {
  std::string name;   // "hat_long-wavy"
  std::string group;  // the group word: name up to its first "_", or all of it
  PartNameChange change = PartNameChange::kNone;
};

// A choice of a group of variations: "group_state".
PartFileName ChoiceFileName(std::string_view group_words, std::string_view state_words);

// A part its layer names itself ("hat_long", "eye_open"): its "_" stay where the painter put them.
PartFileName NamedPartFileName(std::string_view words);
