#include "import/part_file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "import/part_name_role.h"

namespace {

constexpr size_t kMaxFileNameBytes = 255;

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::string Repeated(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

struct NameCase {
  const char* what;
  bool choice;        // a choice of group words; otherwise a part named by its layer
  std::string words;  // the group words of a choice, or the layer's words
  std::string state;  // a choice's state words
  std::string name;   // the name, or for a shortened one its start before "-" and the hash
  PartNameChange change;
};

std::vector<NameCase> NameCases() {
  using C = PartNameChange;
  const std::string japanese = Repeated("長い", 60);  // 360 bytes
  return {
      {"fine choice", true, "眉", "通常", "眉_通常", C::kNone},
      {"fine named part", false, "hat_long", "", "hat_long", C::kNone},
      {"named preview keeps its second _", false, "hat_long_p", "", "hat_long_p", C::kNone},
      {"forbidden characters, full-width", true, "表情", "a/b", "表情_a／b", C::kNone},
      {"hidden group", true, ".hair", "long", "hair_long", C::kLeadingDot},
      {"hidden named part", false, "..hat_long", "", "hat_long", C::kLeadingDot},
      {"_ in a state", true, "hat", "long_wavy", "hat_long-wavy", C::kUnderscoreInChoice},
      {"_ in a group", true, "hair_style", "long", "hair-style_long", C::kUnderscoreInChoice},
      {"dot and _: the dot is named", true, ".hair", "long_wavy", "hair_long-wavy", C::kLeadingDot},
      {"trailing dot", true, "hat", "long.", "hat_long", C::kTrailingDotOrSpace},
      {"trailing dots of a named part", false, "hat_long. .", "", "hat_long",
       C::kTrailingDotOrSpace},
      {"dots only: a fallback word", true, "hat", "...", "hat_part", C::kTrailingDotOrSpace},
      {"control characters only", true, "hat", "\x01\x02", "hat_part", C::kNothingLeft},
      {"260 ASCII characters", true, "hat", std::string(260, 'a'), "hat_" + std::string(236, 'a'),
       C::kTooLong},
      {"long Japanese, cut between characters", true, "帽子", japanese,
       "帽子_" + Repeated("長い", 38) + "長", C::kTooLong},
      {"long named part", false, "hat_" + std::string(260, 'a'), "", "hat_" + std::string(236, 'a'),
       C::kTooLong},
  };
}

PartFileName FileNameOf(const NameCase& c) {
  return c.choice ? ChoiceFileName(c.words, c.state) : NamedPartFileName(c.words);
}

// A shortened word ends in "-" and 8 hex digits.
bool EndsInHash(const std::string& name, size_t start) {
  if (name.size() != start + 9 || name[start] != '-') return false;
  return name.find_first_not_of("0123456789abcdef", start + 1) == std::string::npos;
}

TEST(PartFileNameTest, NamesTheFolderWouldDropOrMisreadAreRewritten) {
  for (const NameCase& c : NameCases()) {
    SCOPED_TRACE(c.what);
    const PartFileName file = FileNameOf(c);
    if (file.name.size() > c.name.size()) {
      EXPECT_TRUE(file.name.starts_with(c.name)) << file.name;
      EXPECT_TRUE(EndsInHash(file.name, c.name.size())) << file.name;
    } else {
      EXPECT_EQ(file.name, c.name);
    }
    EXPECT_EQ(file.change, c.change);
    EXPECT_EQ(file.group, file.name.substr(0, file.name.find('_')));
    // What the folder keeps: no hidden name, a file name of at most 255 bytes with its drawn
    // preview's "_p", whole characters, and a choice read as a group's state.
    EXPECT_FALSE(file.name.starts_with('.'));
    EXPECT_LE(file.name.size() + std::string_view("_p.png").size(), kMaxFileNameBytes);
    EXPECT_TRUE(IsUtf8(file.name));
    if (c.choice) {
      EXPECT_EQ(RoleOfPartFileName(file.name), PartNameRole::kOtherState);
    }
  }
}

TEST(PartFileNameTest, LongNamesStayDistinctAndAGroupKeepsOneGroupWord) {
  const std::string start(300, 'x');
  const PartFileName first = ChoiceFileName("hat", start + "first");
  const PartFileName second = ChoiceFileName("hat", start + "second");
  EXPECT_NE(first.name, second.name);
  const PartFileName named_first = NamedPartFileName("hat_" + start + "first");
  const PartFileName named_second = NamedPartFileName("hat_" + start + "second");
  EXPECT_NE(named_first.name, named_second.name);

  // Every choice of a group with a long group word has one group word, whatever its state.
  const std::string group = Repeated("帽", 70);  // 210 bytes
  const PartFileName short_state = ChoiceFileName(group, "red");
  const PartFileName long_state = ChoiceFileName(group, std::string(240, 'b'));
  EXPECT_EQ(short_state.group, long_state.group);
  EXPECT_NE(short_state.group, group);
  EXPECT_EQ(short_state.name, short_state.group + "_red");
  EXPECT_EQ(NamedPartFileName(group + "_red").name, short_state.name);
  EXPECT_LE(long_state.name.size() + std::string_view("_p.png").size(), kMaxFileNameBytes);

  // Two groups emptied by the rules do not fall back to one name.
  EXPECT_NE(ChoiceFileName(".", "a").name, ChoiceFileName("..", "a").name);
}

}  // namespace
