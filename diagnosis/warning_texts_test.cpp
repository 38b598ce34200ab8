#include "diagnosis/warning_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "messages/translate.h"

namespace {

TEST(WarningTextsTest, FillsEveryPlaceholderByName) {
  EXPECT_EQ(MessageText(MessageId::kDroppedBlinkPreview, Language::kEnglish,
                        {{"set", "dark blink"}, {"file", "eye_dark_p.png"}}),
            "eye_dark_p.png previews the dark blink, but the dark blink set is incomplete, so it "
            "has no trigger");
  // An argument may hold braces of its own: it is not read as a template.
  EXPECT_EQ(MessageText(MessageId::kNotUsed, Language::kEnglish,
                        {{"file", "{x}.png"}, {"reason", "{reason}"}}),
            "{x}.png is not used: {reason}");
  EXPECT_EQ(
      MessageText(MessageId::kNotUsed, Language::kJapanese, {{"file", "x.png"}, {"reason", "?"}}),
      "x.png は使われていません: ?");
}

TEST(WarningTextsTest, EveryTemplateIsWellFormed) {
  // Rendered without arguments, a template loses its placeholders; a stray or unclosed brace, or
  // an id without a template, would show.
  for (int id = 0; id <= static_cast<int>(MessageId::kVariationLayer); ++id) {
    const std::string text = MessageText(static_cast<MessageId>(id), Language::kEnglish);
    EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << id << ": " << text;
  }
}

// Every template is a msgid of the catalogues: Japanese has its own text for it, with the same
// placeholders, and so do the list joints.
TEST(WarningTextsTest, EveryTemplateHasAJapaneseTextWithTheSamePlaceholders) {
  const auto sorted = [](std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  };
  std::vector<std::string_view> msgids = {", "};
  for (int id = 0; id <= static_cast<int>(MessageId::kVariationLayer); ++id) {
    msgids.push_back(TemplateOf(static_cast<MessageId>(id)));
  }
  for (const std::string_view msgid : msgids) {
    const std::string_view japanese = Translate(Language::kJapanese, msgid);
    EXPECT_NE(japanese, msgid) << "no Japanese text for \"" << msgid << "\"";
    EXPECT_EQ(sorted(PlaceholderNames(japanese)), sorted(PlaceholderNames(msgid))) << msgid;
    EXPECT_EQ(Translate(Language::kEnglish, msgid), msgid);
  }
}

TEST(WarningTextsTest, JoinsListsTheWayOfTheLanguage) {
  constexpr Language kEn = Language::kEnglish;
  EXPECT_EQ(JoinWithAnd({}, kEn), "");
  EXPECT_EQ(JoinWithAnd({"open"}, kEn), "open");
  EXPECT_EQ(JoinWithAnd({"open", "thin"}, kEn), "open and thin");
  EXPECT_EQ(JoinWithAnd({"open", "thin", "close"}, kEn), "open, thin and close");
  EXPECT_EQ(JoinWithCommas({"a.png", "b.png"}, kEn), "a.png, b.png");
  EXPECT_EQ(JoinWithAnd({"開き", "半目", "閉じ"}, Language::kJapanese), "開き、半目と閉じ");
  EXPECT_EQ(JoinWithCommas({"a.png", "b.png"}, Language::kJapanese), "a.png、b.png");
}

}  // namespace
