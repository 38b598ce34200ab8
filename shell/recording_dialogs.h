#pragma once

#include <vector>

#include "shell/dialogs.h"

// For tests of the window's commands: answers every question with `answer` and records what the
// command asked and showed.
class RecordingDialogs : public GenerateDialogs {
 public:
  explicit RecordingDialogs(bool answer = true) : answer_(answer) {}

  bool AskYesNo(const ShellQuestion& question) override {
    questions.push_back(question);
    return answer_;
  }
  void ShowMessage(const ShellMessage& message) override { messages.push_back(message); }

  std::vector<ShellQuestion> questions;
  std::vector<ShellMessage> messages;

 private:
  bool answer_;
};
