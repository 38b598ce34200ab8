#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "shell/generate_session.h"

// The one window: the folder box, the browse button and the generate button, as a fixed-size
// dialog frame laid out at 96 dpi and scaled to the monitor it is on. It holds the generate
// session (the catalogue) for the whole run and hands each click to the toolkit-neutral shell.
class TMainForm {
 public:
  // Creates the window, centred on its screen but not yet shown, and runs FormCreate.
  explicit TMainForm(HINSTANCE instance);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  void Show(int show_command) const;

  // Puts the folder that item stands for into PathEdit: a folder itself, a file the folder that
  // holds it, a layered painting itself (PathTextOfItem). For the program's first argument (also
  // what Explorer passes when a folder is dropped on the program file) and for an item dropped on
  // the window.
  void SetFolderFromItem(const std::string& item);

  // Runs the box's folder or painting with the song, writes its page and opens it in the system's
  // browser (ExecuteWithSong), guarded: for a song dropped on the window or given on the command
  // line after the folder or painting.
  void RunSong(const std::string& song);

  // For the message loop: true when msg was used up here. Tab and Shift+Tab move between the
  // controls; Enter and Escape do nothing, since the window has no default or cancel button.
  bool TakeKeyboardMessage(MSG& msg) const;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls();
  // Places the controls and sets the font for dpi; resizes the window too when resize_window.
  void LayOut(UINT dpi, bool resize_window);
  void CentreOnScreen() const;
  // Runs an event handler guarded (shell/run_guarded.h), the error box over the window.
  void RunGuarded(const std::function<void()>& handler);

  void FormCreate();
  void FormDestroy();
  void ReferButtonClick();
  void ExecuteButtonClick();
  // Takes the first of the files and folders dropped on the window, from Explorer or another
  // file manager, into PathEdit, and runs a song among them (RunSong).
  void TakeDroppedItems(HDROP drop);

  HWND window_ = nullptr;
  HWND PathEdit = nullptr;
  HWND ReferButton = nullptr;
  HWND ExecuteButton = nullptr;
  HWND focus_ = nullptr;  // the control to give the focus back to when the window is activated
  HFONT font_ = nullptr;
  GenerateSession session_;
};
