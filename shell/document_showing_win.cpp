// Opened document windows on screen, and what opening posts to the frame.
#include <windows.h>

#include "app_globals.h"
#include "document_showing.h"
#include "file_record.h"
#include "tb_window_record.h"

namespace {
// Puts document windows on screen through Win32 and the MDI client, finding each handle through
// the file's WindowRecord. A file without a window makes the showing and moving functions do
// nothing. The functions that show a window set its visible flag first, so the flag already holds
// when the messages sent by those calls arrive. Requests to the frame are posted, so they wait
// until its queue is read.
HWND Client() { return static_cast<HWND>(MdiClientWindow); }
HWND Frame() { return static_cast<HWND>(FrameWindow); }
HWND WindowOf(FileRecord* file) {
  return file && file->window ? static_cast<HWND>(file->window->window) : nullptr;
}
// In front of the other document windows, and the MDI client's active one.
void Activate(HWND w) {
  SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (Client()) SendMessageA(Client(), WM_MDIACTIVATE, WPARAM(w), 0);
}
}  // namespace

void ShowOpenedWindow(FileRecord* file, uint8_t mode) {
  HWND w = WindowOf(file);
  if (!w) return;
  file->window->visible = 1;
  if (mode == 1 || mode == 2) {
    ShowWindow(w, SW_SHOWMINNOACTIVE);
    return;
  }
  ShowWindow(w, SW_SHOW);
  Activate(w);
}

void BringWindowForward(FileRecord* file) {
  HWND w = WindowOf(file);
  if (!w) return;
  file->window->visible = 1;
  ShowWindow(w, SW_SHOW);
  // SW_SHOW leaves a minimised window minimised, so the MDI client has to restore it.
  if (IsIconic(w) && Client()) SendMessageA(Client(), WM_MDIRESTORE, WPARAM(w), 0);
  Activate(w);
}

void PostFrameCommand(uint16_t commandId) {
  if (Frame()) PostMessageA(Frame(), WM_COMMAND, WPARAM(commandId), 0);
}

void PostFrameClose() {
  if (Frame()) PostMessageA(Frame(), WM_CLOSE, 0, 0);
}

Boolean FrameIsIconic() { return Frame() && IsIconic(Frame()); }

void MaximizeDocumentWindow(FileRecord* file) {
  HWND w = WindowOf(file);
  if (!w || !Client()) return;
  file->window->visible = 1;
  SendMessageA(Client(), WM_MDIMAXIMIZE, WPARAM(w), 0);
}

void MoveDocumentWindow(FileRecord* file, const Rect& bounds) {
  HWND w = WindowOf(file);
  if (!w) return;
  // The call wants a size, not a corner: left 10 and right 110 give a width of 100.
  SetWindowPos(w, nullptr, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

Boolean KeyEventWaiting() {
  MSG message;
  return PeekMessageA(&message, nullptr, WM_KEYFIRST, 0x108, PM_NOREMOVE) != 0;
}

void GetDocumentWindowPlacement(FileRecord* file, Rect* bounds, Boolean* minimised,
                                Boolean* maximised) {
  *bounds = Rect{0, 0, 0, 0};
  HWND w = WindowOf(file);
  *minimised = w && IsIconic(w);
  *maximised = w && IsZoomed(w);
  // The outputs were already filled, so the caller gets an empty rectangle and two zeros.
  if (!w) return;
  RECT r{};
  if (*minimised || *maximised) {
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement needs the structure's length set beforehand.
    placement.length = sizeof placement;
    GetWindowPlacement(w, &placement);
    r = placement.rcNormalPosition;
  } else {
    GetWindowRect(w, &r);
    // GetWindowRect answers in screen coordinates. With the client area's corner at (100, 80), a
    // window at (130, 120) becomes (30, 40).
    MapWindowPoints(nullptr, Client(), reinterpret_cast<POINT*>(&r), 2);
  }
  *bounds = Rect{int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom)};
}
