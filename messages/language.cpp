#include "messages/language.h"

#include <string_view>

namespace {

// "ja", "ja_JP", "ja_JP.UTF-8", "ja@...": the language code, not a longer word.
bool IsJapanese(std::string_view locale) {
  return locale.starts_with("ja") &&
         (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
}

bool IsEnglish(std::string_view locale) {
  return locale.starts_with("en") &&
         (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
}

// The C locale (also as "C.UTF-8") and POSIX, where gettext ignores LANGUAGE.
bool IsPlainLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX";
}

}  // namespace

Language LanguageOfLocale(const LocaleVariables& variables) {
  const std::string& locale = !variables.lc_all.empty()        ? variables.lc_all
                              : !variables.lc_messages.empty() ? variables.lc_messages
                                                               : variables.lang;
  if (!IsPlainLocale(locale)) {
    // The first language of the list that has a catalogue wins; the others are skipped.
    std::string_view list = variables.language;
    while (!list.empty()) {
      const size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      if (IsJapanese(entry)) return Language::kJapanese;
      if (IsEnglish(entry) || entry == "C") return Language::kEnglish;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
  }
  return IsJapanese(locale) ? Language::kJapanese : Language::kEnglish;
}

Language LanguageOfWindowsLangId(unsigned short lang_id) {
  constexpr unsigned kPrimaryJapanese = 0x11;  // LANG_JAPANESE
  return (lang_id & 0x3FFU) == kPrimaryJapanese ? Language::kJapanese : Language::kEnglish;
}
