#pragma once

#include <string>

// The boxes of the window's commands as data, and what each front end shows them with.

enum class MessageIcon { kNone, kQuestion, kError };

// An OK-only message box.
struct ShellMessage {
  std::string caption;
  std::string text;
  MessageIcon icon = MessageIcon::kNone;
  // Shown collapsed below the text, where the box offers it (empty: nothing to offer).
  std::string details;

  bool operator==(const ShellMessage&) const = default;
};

// A question with a question-mark icon and two buttons: yes_button is the default button,
// no_button the one that Escape and the close box choose.
struct ShellQuestion {
  std::string caption;
  std::string text;
  std::string yes_button;
  std::string no_button;

  bool operator==(const ShellQuestion&) const = default;
};

class GenerateDialogs {
 public:
  virtual ~GenerateDialogs() = default;

  // Asks modally; true only when the user chose yes_button.
  virtual bool AskYesNo(const ShellQuestion& question) = 0;

  // Shows the box modally until the user closes it.
  virtual void ShowMessage(const ShellMessage& message) = 0;
};
