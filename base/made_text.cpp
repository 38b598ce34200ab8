/*
 * Keeps a text as a message id and named values, and makes the string only when asked. Text
 * translates this id and each made value's id, nested to any depth, then fills the placeholders
 * once. A text made by Shown carries a reserved id that translate never sees. Equality follows
 * made values down to their contents.
 */
#include "base/made_text.h"

#include <utility>

#include "base/placeholders.h"

namespace {

// The placeholder of the shown texts: no catalogue has an entry for it.
constexpr std::string_view kShownText = "{text}";

}  // namespace

MadeText::MadeText(std::string msgid, std::vector<MadeValue> values)
    : msgid_(std::move(msgid)), values_(std::move(values)) {}

MadeText MadeText::Shown(std::string text) {
  return MadeText(std::string(kShownText), {MadeValue("text", std::move(text))});
}

bool MadeText::shown() const { return msgid_ == kShownText; }

std::string MadeText::Text(
    const std::function<std::string_view(std::string_view msgid)>& translate) const {
  // Holds the value strings that the string_views in filled point to; it is completed before
  // filled is built so that none of them moves.
  std::vector<std::string> texts;
  texts.reserve(values_.size());
  for (const MadeValue& value : values_) {
    texts.push_back(value.made ? value.made->Text(translate) : value.shown);
  }
  std::vector<PlaceholderValue> filled;
  filled.reserve(values_.size());
  for (size_t i = 0; i < values_.size(); ++i) filled.push_back({values_[i].name, texts[i]});
  const std::string_view text = msgid_ == kShownText ? std::string_view(msgid_) : translate(msgid_);
  return FillPlaceholders(text, filled);
}

std::string MadeText::English() const {
  return Text([](std::string_view msgid) { return msgid; });
}

bool MadeText::operator==(const MadeText& other) const {
  return msgid_ == other.msgid_ && values_ == other.values_;
}

MadeValue::MadeValue(std::string value_name, std::string shown_text)
    : name(std::move(value_name)), shown(std::move(shown_text)) {}

MadeValue::MadeValue(std::string value_name, MadeText made_text)
    : name(std::move(value_name)), made(std::make_shared<const MadeText>(std::move(made_text))) {}

bool MadeValue::operator==(const MadeValue& other) const {
  if (name != other.name || shown != other.shown || (made == nullptr) != (other.made == nullptr)) {
    return false;
  }
  // Two null made values are equal here; two set ones compare their texts, not their pointers.
  return made == nullptr || *made == *other.made;
}
