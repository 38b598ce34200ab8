#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "messages/language.h"
#include "messages/translate.h"

// A value for a named placeholder: {"file", "chara/base.png"} fills "{file}".
struct MessageArg {
  std::string_view name;
  std::string_view value;
};

// The text with every "{name}" of args replaced by its value; other braces stay as they are.
// Values are not searched again, so a file name holding "{file}" stays as it is.
std::string FormatMessage(std::string_view text, std::initializer_list<MessageArg> args);

// Translate and FormatMessage in one: Message(language, "cannot read {file}: {reason}",
// {{"file", path}, {"reason", why}}).
std::string Message(Language language, std::string_view msgid,
                    std::initializer_list<MessageArg> args = {});
