/*
 * Runs the main window on Win32. The constructor registers the class once and creates the frame
 * with this as its creation parameter, which WindowProc stores in GWLP_USERDATA on WM_NCCREATE so
 * that later messages reach HandleMessage. Controls are created unsized and placed by LayOut from
 * their 96-dpi places, again on each WM_DPICHANGED. Clicks, drops, creation and destruction run
 * through RunGuarded, which shows any failure in a box over the window. The edit box's text is the
 * folder each run hands to the GenerateSession.
 */
#include "win/main_form.h"

#include <commctrl.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "base/windows_text.h"
#include "shell/folder_of_item.h"
#include "shell/form_layout.h"
#include "shell/generate_command.h"
#include "shell/program_folder.h"
#include "shell/run_guarded.h"
#include "shell/shell_texts.h"
#include "win/folder_browser.h"
#include "win/form_font.h"
#include "win/resource_ids.h"
#include "win/win_dialogs.h"

namespace {

// Also the class name drop_on_window looks up with FindWindowW, together with the caption.
constexpr wchar_t kWindowClass[] = L"TMainForm";

// A fixed dialog frame: caption and close box, no resizing, no minimise or maximise box.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Control ids stay clear of IDOK and IDCANCEL, which the dialog keyboard sends for Enter and
// Escape.
constexpr int kPathEditId = 100;
constexpr int kReferButtonId = 101;
constexpr int kExecuteButtonId = 102;

// Converts 96-dpi pixels to the monitor's: 20 at 144 dpi is MulDiv(20, 144, 96) = 30, rounded
// rather than cut.
int Scale(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), 96); }

std::wstring WindowText(HWND window) {
  // One more for the terminating zero GetWindowTextW writes; the string is then cut to the count
  // it returns, so an empty box gives an empty string.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) throw std::runtime_error(WindowsErrorText(GetLastError()));
    // GetModuleFileNameW returns the full buffer size when it had to truncate, so only a shorter
    // length is a whole path; otherwise the buffer doubles, 260, 520 and so on.
    if (length < path.size()) {
      path.resize(length);
      return WideToUtf8(path);
    }
    path.resize(path.size() * 2);  // cut short: try a longer buffer
  }
}

// The items a drop carries, in its order.
std::vector<std::string> DroppedItemsOf(HDROP drop) {
  std::vector<std::string> items;
  // The index 0xFFFFFFFF asks for the number of items; the length an item reports leaves out its
  // terminating zero, hence the + 1 below.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    std::wstring item(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
    item.resize(DragQueryFileW(drop, index, item.data(), static_cast<UINT>(item.size())));
    items.push_back(WideToUtf8(item));
  }
  return items;
}

ATOM RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW form_class{};
  form_class.cbSize = sizeof form_class;
  form_class.lpfnWndProc = procedure;
  form_class.hInstance = instance;
  // The program's own icon; a test program built without the resources gets the system's.
  form_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP_ICON));
  if (form_class.hIcon == nullptr) form_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  form_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one stands for that colour's brush, here the dialog face colour.
  form_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form_class.lpszClassName = kWindowClass;
  return RegisterClassExW(&form_class);
}

}  // namespace

TMainForm::TMainForm(HINSTANCE instance) {
  // Static, so the class is registered on the first construction only; a failed registration stays
  // 0 and every later construction throws too.
  static const ATOM form_class = RegisterFormClass(instance, WindowProc);
  if (form_class == 0) throw std::runtime_error(WindowsErrorText(GetLastError()));
  const std::wstring caption = Utf8ToWide(shell_texts::kAppTitle);
  // The size follows in LayOut, once the window knows the dpi of its monitor.
  CreateWindowExW(kExStyle, kWindowClass, caption.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  kFormClientWidth, kFormClientHeight, nullptr, nullptr, instance, this);
  // window_ is set by WindowProc during WM_NCCREATE, before CreateWindowExW returns, so it is
  // tested instead of the return value.
  if (!window_) throw std::runtime_error(WindowsErrorText(GetLastError()));
  CreateControls();
  LayOut(GetDpiForWindow(window_), true);
  // After LayOut, so that the final, dpi-scaled frame is centred.
  CentreOnScreen();
  // Explorer's drops arrive as WM_DROPFILES, also when they land on a control of the window.
  DragAcceptFiles(window_, TRUE);
  // FormCreate puts the program's folder in the box; wWinMain may then replace it with
  // SetFolderFromItem.
  RunGuarded([this] { FormCreate(); });
}

TMainForm::~TMainForm() {
  // WM_DESTROY clears window_, so a window the user has already closed is not destroyed a second
  // time.
  if (window_) DestroyWindow(window_);
  if (font_) DeleteObject(font_);
}

void TMainForm::Show(int show_command) const {
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
}

bool TMainForm::TakeKeyboardMessage(MSG& msg) const {
  // Messages for other windows go back to the loop for TranslateMessage and DispatchMessageW.
  if (!window_ || (msg.hwnd != window_ && !IsChild(window_, msg.hwnd))) return false;
  if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) &&
      (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
    // Enter in the folder box runs 実行, as a click would; on a button (not even a focused one)
    // and Escape anywhere, no key runs a command.
    const bool repeated = (msg.lParam & (1 << 30)) != 0;  // a held key: one run only
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == PathEdit && !repeated) {
      PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kExecuteButtonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(ExecuteButton));
    }
    // Taken here so that IsDialogMessageW never turns them into IDOK or IDCANCEL commands.
    return true;
  }
  // IsDialogMessageW moves the focus with Tab among the WS_TABSTOP controls, in creation order.
  return IsDialogMessageW(window_, &msg);
}

LRESULT CALLBACK TMainForm::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // lpCreateParams is the this given to CreateWindowExW; messages that arrive before WM_NCCREATE
    // find no form and go to DefWindowProcW.
    auto* form = static_cast<TMainForm*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wparam, lparam);
  return form->HandleMessage(message, wparam, lparam);
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == kReferButtonId) {
        RunGuarded([this] { ReferButtonClick(); });
      } else if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == kExecuteButtonId) {
        RunGuarded([this] { ExecuteButtonClick(); });
      }
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        // Remembers the focused control when the window is deactivated, so WM_SETFOCUS can give it
        // back on return; before any deactivation the edit box gets the focus.
        if (HWND focus = GetFocus(); focus && IsChild(window_, focus)) focus_ = focus;
      }
      break;
    case WM_SETFOCUS:
      SetFocus(focus_ ? focus_ : PathEdit);
      return 0;
    case WM_DROPFILES:
      // wparam is the HDROP, which TakeDroppedItems frees with DragFinish.
      RunGuarded([this, wparam] { TakeDroppedItems(reinterpret_cast<HDROP>(wparam)); });
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another scale: take the size Windows proposes, lay out anew.
      const RECT* proposed = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, proposed->left, proposed->top,
                   proposed->right - proposed->left, proposed->bottom - proposed->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      // HIWORD holds the new dpi; no resize, since the proposed rectangle already suits it.
      LayOut(HIWORD(wparam), false);
      return 0;
    }
    case WM_DESTROY: {
      RunGuarded([this] { FormDestroy(); });
      // With the user data cleared, later messages such as WM_NCDESTROY go to DefWindowProcW, and
      // the null window_ keeps the destructor from destroying again.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      // GetMessageW then returns 0 and ends the loop in wWinMain.
      PostQuitMessage(0);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

void TMainForm::CreateControls() {
  const HINSTANCE instance =
      reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
  // Controls start at zero size and position; LayOut places them. A failure throws out of the
  // constructor.
  const auto create = [&](DWORD ex_style, const wchar_t* control_class, const char* text,
                          DWORD style, int id) {
    const HWND control =
        CreateWindowExW(ex_style, control_class, Utf8ToWide(text).c_str(),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!control) throw std::runtime_error(WindowsErrorText(GetLastError()));
    return control;
  };
  // Created in tab order.
  PathEdit = create(WS_EX_CLIENTEDGE, WC_EDITW, "", ES_AUTOHSCROLL, kPathEditId);
  ReferButton = create(0, WC_BUTTONW, shell_texts::kReferCaption, BS_PUSHBUTTON, kReferButtonId);
  ExecuteButton =
      create(0, WC_BUTTONW, shell_texts::kExecuteCaption, BS_PUSHBUTTON, kExecuteButtonId);
}

void TMainForm::LayOut(UINT dpi, bool resize_window) {
  if (resize_window) {
    RECT frame = {0, 0, Scale(kFormClientWidth, dpi), Scale(kFormClientHeight, dpi)};
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The new font is given to every control before the old one is deleted, so no control is left
  // holding a deleted font.
  const HFONT old_font = font_;
  font_ = CreateFormFont(dpi);
  for (const auto& [control, place] :
       {std::pair{PathEdit, kPathEditPlace}, std::pair{ReferButton, kReferButtonPlace},
        std::pair{ExecuteButton, kExecuteButtonPlace}}) {
    SetWindowPos(control, nullptr, Scale(place.left, dpi), Scale(place.top, dpi),
                 Scale(place.width, dpi), Scale(place.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  if (old_font) DeleteObject(old_font);
}

void TMainForm::CentreOnScreen() const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // The primary monitor stands in when the window lies on none.
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT frame;
  GetWindowRect(window_, &frame);
  const LONG width = frame.right - frame.left;
  const LONG height = frame.bottom - frame.top;
  const RECT& screen = monitor.rcMonitor;
  // For example a 1920-pixel-wide screen and a 400-pixel frame give a left edge of 760.
  SetWindowPos(window_, nullptr, screen.left + (screen.right - screen.left - width) / 2,
               screen.top + (screen.bottom - screen.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMainForm::RunGuarded(const std::function<void()>& handler) {
  ::RunGuarded(handler,
               [this](const ShellMessage& message) { ShowShellMessage(window_, message); });
}

void TMainForm::FormCreate() {
  SetWindowTextW(PathEdit, Utf8ToWide(FolderOfProgram(ProgramPath())).c_str());
}

void TMainForm::SetFolderFromItem(const std::string& item) {
  SetWindowTextW(PathEdit, Utf8ToWide(PathTextOfItem(item)).c_str());
}

void TMainForm::TakeDroppedItems(HDROP drop) {
  HandedItems handed;
  {
    // The drop's memory is the receiver's to free, whatever happens to the items.
    const std::unique_ptr<std::remove_pointer_t<HDROP>, decltype(&DragFinish)> finish(drop,
                                                                                      DragFinish);
    // DragFinish runs at the end of this block, also when reading the items throws, and before the
    // song's run, which can take long.
    handed = DroppedItems(DroppedItemsOf(drop));
  }
  if (handed.item) SetFolderFromItem(*handed.item);
  if (handed.song) RunSong(*handed.song);
}

void TMainForm::RunSong(const std::string& song) {
  // song is captured by reference; the handler runs within this call, while the caller's string
  // lives.
  RunGuarded([this, &song] {
    WinGenerateDialogs dialogs(window_);
    // The session takes the box's current text and calls back with the page it wrote, which
    // ShellExecuteW opens with the system's handler.
    session_.ExecuteWithSong(WideToUtf8(WindowText(PathEdit)), song, dialogs,
                             [this](const std::string& page) {
                               ShellExecuteW(window_, L"open", Utf8ToWide(page).c_str(), nullptr,
                                             nullptr, SW_SHOWNORMAL);
                             });
  });
}

void TMainForm::FormDestroy() { session_.ReleaseCatalogue(); }

void TMainForm::ReferButtonClick() {
  const std::optional<std::string> folder =
      BrowseForFolder(window_, shell_texts::kFolderPrompt, WideToUtf8(WindowText(PathEdit)));
  // Cancel leaves the box as it was.
  if (folder) SetWindowTextW(PathEdit, Utf8ToWide(*folder).c_str());
}

void TMainForm::ExecuteButtonClick() {
  WinGenerateDialogs dialogs(window_);
  // The session reads the folder from the box at the moment of the click and asks its questions
  // through dialogs over the window.
  session_.Execute(WideToUtf8(WindowText(PathEdit)), dialogs);
}
