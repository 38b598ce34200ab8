#include "diagnosis/warning_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WarningTextsTest, FillsEveryPlaceholderByName) {
  EXPECT_EQ(MessageText(MessageId::kDroppedBlinkPreview,
                        {{"set", "dark blink"}, {"file", "eye_dark_p.png"}}),
            "eye_dark_p.png previews the dark blink, but the dark blink set is incomplete, so it "
            "has no trigger");
  // An argument may hold braces of its own: it is not read as a template.
  EXPECT_EQ(MessageText(MessageId::kNotUsed, {{"file", "{x}.png"}, {"reason", "{reason}"}}),
            "{x}.png is not used: {reason}");
}

TEST(WarningTextsTest, EveryTemplateIsWellFormed) {
  // Rendered without arguments, a template loses its placeholders; a stray or unclosed brace, or
  // an id without a template, would show.
  for (int id = 0; id <= static_cast<int>(MessageId::kVariationLayer); ++id) {
    const std::string text = MessageText(static_cast<MessageId>(id));
    EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << id << ": " << text;
  }
}

TEST(WarningTextsTest, JoinsListsTheEnglishWay) {
  EXPECT_EQ(JoinWithAnd({}), "");
  EXPECT_EQ(JoinWithAnd({"open"}), "open");
  EXPECT_EQ(JoinWithAnd({"open", "thin"}), "open and thin");
  EXPECT_EQ(JoinWithAnd({"open", "thin", "close"}), "open, thin and close");
  EXPECT_EQ(JoinWithCommas({"a.png", "b.png"}), "a.png, b.png");
}

}  // namespace
