#include "messages/message_catalog.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageCatalogTest, FormatFillsNamedPlaceholders) {
  const struct {
    std::string_view text;
    std::string expected;
  } cases[] = {
      {"cannot read {file}: {reason}", "cannot read a{b}.png: {file}"},
      {"{file} and {file}", "a{b}.png and a{b}.png"},
      {"no placeholder", "no placeholder"},
      {"{unknown} stays", "{unknown} stays"},
      {"{ file} {File} {} {file", "{ file} {File} {} {file"},
      {"{{file}}", "{a{b}.png}"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The values hold braces and a placeholder: they are never searched themselves.
    EXPECT_EQ(FormatMessage(c.text, {{"file", "a{b}.png"}, {"reason", "{file}"}}), c.expected)
        << c.text;
  }
}

TEST(MessageCatalogTest, PlaceholderNamesInOrder) {
  EXPECT_EQ(PlaceholderNames("{kept} and {word}: only {kept}, {x_1} {X} {a b}"),
            (std::vector<std::string>{"kept", "word", "kept", "x_1"}));
  EXPECT_TRUE(PlaceholderNames("no {} names {").empty());
}

TEST(MessageCatalogTest, TranslatesByTheEnglishText) {
  EXPECT_EQ(Message(Language::kJapanese, "{file} is not used: {reason}",
                    {{"file", "eye_x.png"}, {"reason", "..."}}),
            "eye_x.png は使われていません: ...");
  EXPECT_EQ(Message(Language::kEnglish, "{file} is not used: {reason}",
                    {{"file", "eye_x.png"}, {"reason", "..."}}),
            "eye_x.png is not used: ...");
  EXPECT_EQ(Translate(Language::kJapanese, "mouth shape a"), "口の形 a");
  // A text without an entry is shown as it is, in English.
  EXPECT_EQ(Translate(Language::kJapanese, "no such message"), "no such message");
  EXPECT_EQ(Translate(Language::kJapanese, ""), "");
}

}  // namespace
