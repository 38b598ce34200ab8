/*
 * Picks the user's language: on Windows from the user-interface language id, elsewhere from
 * LANGUAGE, LC_ALL, LC_MESSAGES and LANG, passing unset ones as empty strings.
 */
#include "messages/user_language.h"

#ifdef _WIN32
#include <windows.h>

Language UserLanguage() { return LanguageOfWindowsLangId(GetUserDefaultUILanguage()); }
#else
#include <cstdlib>

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

Language UserLanguage() {
  return LanguageOfLocale(
      {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")});
}
#endif
