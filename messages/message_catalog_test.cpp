#include "messages/message_catalog.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/system_reason.h"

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

// Reasons made below the fronts come out in Japanese with the values they were made with; a
// system's own text stays as it is.
TEST(MessageCatalogTest, RendersMadeReasonsInJapanese) {
  const struct {
    MadeText made;
    std::string_view japanese;
  } cases[] = {
      {MadeText("not a PNG file"), "PNG ファイルではありません"},
      {MadeText("IHDR chunk length is {length}, not 13", {MadeValue("length", "9")}),
       "IHDR チャンクの長さが 13 ではなく 9 です"},
      {MadeText("the name is not valid UTF-8 (byte 0x{byte} at offset {offset})",
                {MadeValue("byte", "FF"), MadeValue("offset", "3")}),
       "名前が正しい UTF-8 ではありません (位置 3 のバイト 0xFF)"},
      {MadeText::Shown("Numerical argument out of domain"), "Numerical argument out of domain"},
      {MadeText(), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RenderMadeText(Language::kJapanese, c.made), c.japanese) << c.made.English();
    EXPECT_EQ(RenderMadeText(Language::kEnglish, c.made), c.made.English());
  }
}

// A made text is rendered from its id, and so is every made value inside it; shown values and
// the system's own text stay as they are.
TEST(MessageCatalogTest, RendersAMadeTextWithItsMadeValuesInTheLanguage) {
  const MadeText truncated(
      "truncated {field} at offset {offset} (needs {count} bytes, {left} left)",
      {MadeValue("field", MadeText("layer and mask info")), MadeValue("offset", "156"),
       MadeValue("count", "40"), MadeValue("left", "12")});
  EXPECT_EQ(
      RenderMadeText(Language::kJapanese, truncated),
      "レイヤーとマスクの情報 の途中でファイルが切れています (位置 156 で 40 バイト要るところ、"
      "残りは 12 バイトです)");
  EXPECT_EQ(RenderMadeText(Language::kEnglish, truncated), truncated.English());
  const MadeText named("layer \"{name}\"", {MadeValue("name", "width")});
  EXPECT_EQ(RenderMadeText(Language::kJapanese, named), "レイヤー「width」");
  EXPECT_EQ(
      RenderMadeText(Language::kJapanese, MadeText::Shown("Numerical argument out of domain")),
      "Numerical argument out of domain");
}

// Each reason the system gives for a listed code reads in Japanese from the catalogue.
TEST(MessageCatalogTest, TheListedSystemReasonsHaveJapaneseTexts) {
  for (const int code : {ENOENT, EACCES, EPERM, ENOSPC, EROFS, ENAMETOOLONG, EISDIR, ENOTDIR,
                         EEXIST, EBUSY, EIO, EMFILE, ENFILE}) {
    const MadeText reason = SystemReason(code);
    EXPECT_FALSE(reason.shown()) << code;
    EXPECT_NE(RenderMadeText(Language::kJapanese, reason), reason.English()) << reason.English();
  }
}

}  // namespace
