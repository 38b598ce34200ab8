#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MadeText;

// Marks a message id of the catalogue that is not made into a MadeText where it stands (a word in
// a table), so that the catalogue check finds it; gives msgid itself.
constexpr const char* CatalogueId(const char* msgid) { return msgid; }

// One named value of a made text.
struct MadeValue {
  MadeValue(std::string value_name, std::string shown_text);
  MadeValue(std::string value_name, MadeText made_text);

  bool operator==(const MadeValue& other) const;

  std::string name;
  std::string shown;                     // the value as it is shown, when made is null
  std::shared_ptr<const MadeText> made;  // or the made text it is
};

// A text made below the fronts, kept as the catalogue's message id (the English source text with
// "{name}" placeholders) and the values that fill it, so that each front shows it in its user's
// language. A value is shown as it is (a number, a file or layer name) or is itself a made text
// (a word such as the name of a part of a file).
class MadeText {
 public:
  MadeText() = default;
  explicit MadeText(std::string msgid, std::vector<MadeValue> values = {});

  // A text no catalogue holds (a system's own words), shown as it is in every language.
  static MadeText Shown(std::string text);

  const std::string& msgid() const { return msgid_; }
  const std::vector<MadeValue>& values() const { return values_; }
  bool empty() const { return msgid_.empty(); }
  // Whether this is a text no catalogue holds, made by Shown.
  bool shown() const;

  // The text with each message id (this one and its values') given by translate, then filled.
  std::string Text(const std::function<std::string_view(std::string_view msgid)>& translate) const;
  // The text in English, as made: for logs and for tests that compare English.
  std::string English() const;

  bool operator==(const MadeText& other) const;

 private:
  std::string msgid_;
  std::vector<MadeValue> values_;
};
