/*
 * Checks the language choice against tables of cases: each row of locale variables goes through
 * LanguageOfLocale and must give the expected language, and Windows language ids go through
 * LanguageOfWindowsLangId. A failing row is named by its four printed variables.
 */
#include "messages/language.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageTest, LocaleVariablesInGettextsOrder) {
  const struct {
    // Aggregate initialization fills the members in declaration order, so each row reads LANGUAGE,
    // LC_ALL, LC_MESSAGES, LANG.
    LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    Language expected;
  } cases[] = {
      {{"", "", "", ""}, Language::kEnglish},
      {{"", "", "", "ja_JP.UTF-8"}, Language::kJapanese},
      {{"", "", "", "ja"}, Language::kJapanese},
      {{"", "", "", "en_US.UTF-8"}, Language::kEnglish},
      {{"", "", "", "de_DE.UTF-8"}, Language::kEnglish},
      {{"", "", "", "jam_JM"}, Language::kEnglish},  // another language whose code starts "ja"
      {{"", "", "", "C"}, Language::kEnglish},
      // LC_ALL before LC_MESSAGES before LANG.
      {{"", "C", "ja_JP.UTF-8", "ja_JP.UTF-8"}, Language::kEnglish},
      {{"", "ja_JP.UTF-8", "C", "C"}, Language::kJapanese},
      {{"", "", "ja_JP.UTF-8", "en_US.UTF-8"}, Language::kJapanese},
      {{"", "", "en_US.UTF-8", "ja_JP.UTF-8"}, Language::kEnglish},
      // LANGUAGE overrides the locale, unless the locale is C or POSIX.
      {{"ja", "", "", "en_US.UTF-8"}, Language::kJapanese},
      {{"en", "", "", "ja_JP.UTF-8"}, Language::kEnglish},
      {{"fr:ja:en", "", "", "en_US.UTF-8"}, Language::kJapanese},  // French has no catalogue
      {{"fr", "", "", "ja_JP.UTF-8"}, Language::kJapanese},
      {{"ja", "", "", "C"}, Language::kEnglish},
      {{"ja", "C.UTF-8", "", "ja_JP.UTF-8"}, Language::kEnglish},
      {{"ja", "", "", "POSIX"}, Language::kEnglish},
      {{"ja", "", "", ""}, Language::kEnglish},
  };
  for (const auto& c : cases) {
    const LocaleVariables& v = c.variables;
    // The cases carry no names, so the failure message prints all four variables.
    EXPECT_EQ(LanguageOfLocale(v), c.expected)
        << "LANGUAGE=" << v.language << " LC_ALL=" << v.lc_all << " LC_MESSAGES=" << v.lc_messages
        << " LANG=" << v.lang;
  }
}

TEST(LanguageTest, WindowsLanguageIdByItsPrimaryLanguage) {
  // Only the low ten bits, the primary language, decide: 0x0411 & 0x3FF is 0x011, Japanese, while
  // 0x0412 gives 0x012, English.
  EXPECT_EQ(LanguageOfWindowsLangId(0x0411), Language::kJapanese);  // ja-JP
  EXPECT_EQ(LanguageOfWindowsLangId(0x0011), Language::kJapanese);  // ja, no region
  EXPECT_EQ(LanguageOfWindowsLangId(0x0409), Language::kEnglish);   // en-US
  EXPECT_EQ(LanguageOfWindowsLangId(0x0804), Language::kEnglish);   // zh-CN
  EXPECT_EQ(LanguageOfWindowsLangId(0x0412), Language::kEnglish);   // ko-KR
}

}  // namespace
