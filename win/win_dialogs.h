#pragma once

#include <windows.h>

#include "shell/generate_command.h"

// An OK-only system message box over owner, with the caption and text as given (an empty
// caption leaves the title bar empty). With details, a task dialog of the same caption, text,
// icon and OK button instead, the details collapsed below the text until the user expands them.
void ShowShellMessage(HWND owner, const ShellMessage& message);

// A task dialog with the question-mark icon and exactly the two given buttons, whatever the
// system's language: yes_button is the default, no_button answers Escape and the close box too.
// True only for yes_button.
bool AskShellQuestion(HWND owner, const ShellQuestion& question);

// Answers the generate command's questions with modal boxes over the window.
class WinGenerateDialogs : public GenerateDialogs {
 public:
  explicit WinGenerateDialogs(HWND owner) : owner_(owner) {}

  bool AskYesNo(const ShellQuestion& question) override {
    return AskShellQuestion(owner_, question);
  }
  void ShowMessage(const ShellMessage& message) override { ShowShellMessage(owner_, message); }

 private:
  HWND owner_;
};
