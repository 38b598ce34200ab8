/*
 * Checks that made texts fill both nested made values and plain values, and that only message ids
 * pass through translation. It also checks that shown texts and inserted values are never scanned
 * again, and that FileError keeps its made reason beside the English.
 */
#include "base/made_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/file_error.h"

namespace {

TEST(MadeText, FillsItsValuesAndTheMadeValuesInside) {
  const MadeText truncated(
      "truncated {field} at offset {offset}",
      {MadeValue("field", MadeText("layer and mask info")), MadeValue("offset", "156")});
  EXPECT_EQ(truncated.English(), "truncated layer and mask info at offset 156");
  // Each message id goes through the translation, the shown values do not.
  const std::string upper = truncated.Text([](std::string_view msgid) {
    // The outer id maps to "cut {field} @{offset}" and the inner one to "LMI", while "156" never
    // reaches the lambda, giving "cut LMI @156".
    return msgid == "layer and mask info" ? std::string_view("LMI")
                                          : std::string_view("cut {field} @{offset}");
  });
  EXPECT_EQ(upper, "cut LMI @156");
}

TEST(MadeText, ShownTextsStayAsTheyAreBracesToo) {
  // "{text}" and "a {field} b" look like placeholders yet come back unchanged, even with a
  // translate that replaces every id.
  for (const std::string text : {"No such file or directory", "{text}", "a {field} b", ""}) {
    const MadeText shown = MadeText::Shown(text);
    EXPECT_EQ(shown.English(), text);
    EXPECT_EQ(shown.Text([](std::string_view) { return std::string_view("translated"); }), text);
  }
}

TEST(MadeText, AValueHoldingAPlaceholderIsNotFilledAgain) {
  const MadeText made("{file}: {name}", {MadeValue("file", "{name}"), MadeValue("name", "x")});
  // The value "{name}" of file is inserted verbatim and is not filled again with "x".
  EXPECT_EQ(made.English(), "{name}: x");
}

TEST(FileError, KeepsTheMadeReasonAndItsEnglish) {
  const MadeText reason("unknown version {version}", {MadeValue("version", "3")});
  const FileError error("a.psd", reason);
  EXPECT_EQ(error.made_reason(), reason);
  EXPECT_EQ(error.reason(), "unknown version 3");
  EXPECT_EQ(std::string(error.what()), "a.psd: unknown version 3");
  const FileError shown("b.png", std::string("Permission denied"));
  EXPECT_EQ(shown.made_reason(), MadeText::Shown("Permission denied"));
}

}  // namespace
