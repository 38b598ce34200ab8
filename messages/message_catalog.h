#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/made_text.h"
#include "base/placeholders.h"
#include "messages/language.h"
#include "messages/translate.h"

// A value for a named placeholder: {"file", "chara/base.png"} fills "{file}".
using MessageArg = PlaceholderValue;

// The text with every "{name}" of args replaced by its value; other braces stay as they are.
// Values are not searched again, so a file name holding "{file}" stays as it is.
std::string FormatMessage(std::string_view text, std::initializer_list<MessageArg> args);

// Translate and FormatMessage in one: Message(language, "cannot read {file}: {reason}",
// {{"file", path}, {"reason", why}}).
std::string Message(Language language, std::string_view msgid,
                    std::initializer_list<MessageArg> args = {});

// A text made below the fronts, in language: its message id and those of its made values
// translated, then filled with its values.
std::string RenderMadeText(Language language, const MadeText& made);
