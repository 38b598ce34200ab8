#include "win/win_dialogs.h"

#include <commctrl.h>

#include "base/windows_text.h"

namespace {

UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kQuestion:
      return MB_ICONQUESTION;
    case MessageIcon::kError:
      return MB_ICONERROR;
    case MessageIcon::kNone:
      break;
  }
  return 0;
}

}  // namespace

void ShowShellMessage(HWND owner, const ShellMessage& message) {
  MessageBoxW(owner, Utf8ToWide(message.text).c_str(), Utf8ToWide(message.caption).c_str(),
              MB_OK | IconStyle(message.icon));
}

bool AskShellQuestion(HWND owner, const ShellQuestion& question) {
  const std::wstring caption = Utf8ToWide(question.caption);
  const std::wstring text = Utf8ToWide(question.text);
  const std::wstring yes = Utf8ToWide(question.yes_button);
  const std::wstring no = Utf8ToWide(question.no_button);
  // A message box would label its buttons in the system's language; a task dialog takes ours.
  // The no button has the cancel id, so that Escape chooses it also where the dialog does not
  // honour TDF_ALLOW_DIALOG_CANCELLATION (Wine).
  const TASKDIALOG_BUTTON buttons[] = {{IDYES, yes.c_str()}, {IDCANCEL, no.c_str()}};

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  config.dwFlags = TDF_USE_HICON_MAIN | TDF_ALLOW_DIALOG_CANCELLATION;
  config.pszWindowTitle = caption.c_str();
  config.hMainIcon = LoadIconW(nullptr, IDI_QUESTION);
  config.pszContent = text.c_str();
  config.cButtons = ARRAYSIZE(buttons);
  config.pButtons = buttons;
  config.nDefaultButton = IDYES;

  int chosen = 0;
  if (SUCCEEDED(TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) return chosen == IDYES;
  // Only without the common controls 6 (a damaged manifest): still ask, in the system's words.
  return MessageBoxW(owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}
