/*
 * Checks the JSON string writer against a table of inputs and expected output, and checks the
 * base64 writer against the RFC 4648 test vectors and two binary inputs.
 */
#include "preview/page_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Json(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

std::string Base64(std::string_view bytes) {
  std::string out;
  AppendBase64(out, bytes);
  return out;
}

// Malformed input never passes through: each byte that does not start a well-formed character
// becomes one U+FFFD, as the overlong and surrogate cases show.
TEST(JsonStringTest, EscapesWhatCouldEndAScriptElementAndKeepsTheRest) {
  const struct {
    std::string_view text;
    std::string_view json;
  } cases[] = {
      {"", R"("")"},
      {"sample/base.png", R"("sample/base.png")"},
      {"</script>", R"("\u003c/script>")"},
      {"<!--", R"("\u003c!--")"},
      {"a&amp;b > c", R"("a&amp;b > c")"},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"tab\tline\nreturn\r\x01\x7f", R"("tab\u0009line\u000areturn\u000d\u0001\u007f")"},
      {"瞬き(暗)", "\"瞬き(暗)\""},
      {"\xE2\x80\xA8|\xE2\x80\xA9|\xE2\x80\xA7", "\"\\u2028|\\u2029|\xE2\x80\xA7\""},
      {"😀", "\"😀\""},
      // Not UTF-8: a stray byte, a cut sequence, an overlong "/", a surrogate, above U+10FFFF.
      {"\xFF", R"("\ufffd")"},
      {"\xE3\x81", R"("\ufffd\ufffd")"},
      {"\xC0\xAF", R"("\ufffd\ufffd")"},
      {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
      {"\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
  };
  // Streaming the input after a failed check names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(Json(c.text), c.json) << c.text;
}

TEST(Base64Test, MatchesTheStandardVectors) {
  // The last case is given an explicit length so that its trailing zero byte is part of the input;
  // a view built from the literal alone would stop before it.
  const struct {
    std::string_view bytes;
    std::string_view base64;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\x89PNG\r\n\x1a\n", "iVBORw0KGgo="},
      {std::string_view("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64(c.bytes), c.base64) << c.bytes;
}

}  // namespace
