#pragma once

#include <string>

// The language every text a user reads is shown in, chosen once when a program starts.
enum class Language { kJapanese, kEnglish };

// The locale variables that choose the language of messages on POSIX systems, as set (empty when
// unset).
struct LocaleVariables {
  std::string language;  // LANGUAGE: a list of languages joined by ":"
  std::string lc_all;
  std::string lc_messages;
  std::string lang;
};

// The language the variables ask for, in gettext's order: LC_ALL, else LC_MESSAGES, else LANG
// names the locale; LANGUAGE overrides it unless that locale is C or POSIX. Japanese for a
// "ja..." locale, English for everything else.
Language LanguageOfLocale(const LocaleVariables& variables);

// The primary language of a Windows user-interface language id (LANGID): Japanese is 0x11.
Language LanguageOfWindowsLangId(unsigned short lang_id);
