#include "shell/form_face.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The face the window was laid out with wins; else the first Japanese UI face installed, those of
// Windows before those of Linux; else none, and the front end takes its toolkit's own.
TEST(ChooseFormFace, TakesTheFirstInstalledFaceOfTheList) {
  const struct {
    std::set<std::string> installed;
    std::string family;  // empty: none
    bool shift_jis;
  } cases[] = {
      {{"ＭＳ Ｐゴシック", "MS PGothic", "Meiryo UI"}, "ＭＳ Ｐゴシック", true},
      {{"IPAPGothic", "Meiryo UI"}, "Meiryo UI", false},
      {{"Noto Sans CJK JP", "MS UI Gothic"}, "MS UI Gothic", true},
      {{"VL PGothic", "Noto Sans CJK JP"}, "Noto Sans CJK JP", false},
      {{"DejaVu Sans"}, "", false},
      {{}, "", false},
  };
  for (const auto& test : cases) {
    const std::optional<FormFace> face = ChooseFormFace(
        [&test](const char* candidate) { return test.installed.count(candidate) > 0; });
    ASSERT_EQ(face.has_value(), !test.family.empty()) << test.family;
    if (!face) continue;
    EXPECT_EQ(face->family, test.family);
    EXPECT_EQ(face->shift_jis, test.shift_jis) << test.family;
  }
}

}  // namespace
