#include "win/win_dialogs.h"

#include <commctrl.h>

#include <string>

#include "base/windows_text.h"

namespace {

// The width of a box with details, in dialog units (about 1.5 pixels each at 96 dpi).
constexpr UINT kDetailsWidth = 360;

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

// The system icon of the same box, for a task dialog; none for kNone.
HICON SystemIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kQuestion:
      return LoadIconW(nullptr, IDI_QUESTION);
    case MessageIcon::kError:
      return LoadIconW(nullptr, IDI_ERROR);
    case MessageIcon::kNone:
      break;
  }
  return nullptr;
}

}  // namespace

void ShowShellMessage(HWND owner, const ShellMessage& message) {
  const std::wstring caption = Utf8ToWide(message.caption);
  const std::wstring text = Utf8ToWide(message.text);
  if (message.details.empty()) {
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | IconStyle(message.icon));
    return;
  }
  // A message box cannot hold details; a task dialog keeps them behind its expand control. The
  // final line break would show as an empty line below them.
  std::wstring details = Utf8ToWide(message.details);
  while (!details.empty() && details.back() == L'\n') details.pop_back();

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner;
  // Like the message box: Escape and the close box close it too.
  config.dwFlags = TDF_USE_HICON_MAIN | TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  // An empty title, not none: without one the dialog would show the program's file name.
  config.pszWindowTitle = caption.c_str();
  config.hMainIcon = SystemIcon(message.icon);
  config.pszContent = text.c_str();
  config.pszExpandedInformation = details.c_str();
  // Wide enough for a typical warning line; the dialog would otherwise fit the short text above.
  config.cxWidth = kDetailsWidth;
  if (SUCCEEDED(TaskDialogIndirect(&config, nullptr, nullptr, nullptr))) return;
  // Only without the common controls 6 (a damaged manifest): the details below the text rather
  // than lost.
  MessageBoxW(owner, (text + L"\n\n" + details).c_str(), caption.c_str(),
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
