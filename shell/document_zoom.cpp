// The Toggle Window step's two window changes: the zoomed (standard) size and minimising.
#include <windows.h>

#include "content_view.h"
#include "document_tables.h"
#include "document_windows.h"
#include "edit_session.h"
#include "file_record.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "port_stack.h"
#include "script_engine.h"
#include "standard_size.h"
#include "tb_window_record.h"
#include "window_scroll_bars.h"
#include "window_search.h"

void ComputeZoomRect(FileRecord* file, Rect* rect, const Rect* bounds) {
  if (!file || !rect || !bounds) return;
  int32_t width = 0, height = 0;
  GetContentExtent(file, &width, &height);
  // A list view in Browse or Find replaces the measured height with a fixed one; the measured
  // width stays.
  if ((file->mode == kBrowseMode || file->mode == kFindMode) && ListViewShown(file))
    height = kListViewZoomHeight;
  Rect content{};
  WindowContentRect(file, &content);
  // The space around the content is the window's size less the content's: 640 wide with 600 of
  // content leaves 40. It must be taken while rect still holds the present window, before
  // StandardWindowRect changes it.
  const int16_t nonContentWidth = int16_t((rect->right - rect->left) - (content.right - content.left));
  const int16_t nonContentHeight = int16_t((rect->bottom - rect->top) - (content.bottom - content.top));
  StandardWindowRect(rect, *bounds, width, height, nonContentWidth, nonContentHeight);
}

void MinimizeDocumentWindow(WindowRecord* window) {
  FileRecord* file = FileRecordOfWindow(window);
  if (!file || !window->window) return;
  // Only an editor owned by this file has to finish. If it refuses, nothing has changed yet: the
  // window, the menus and the script's file stay as they were.
  if (EditOwner == file && !DeactivateFieldEditor(file, 1)) return;
  HWND hwnd = static_cast<HWND>(window->window);
  // A script's next step must find the window minimised already.
  if (ScriptEngine.running)
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  else
    PostMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  AdjustMenus(nullptr, 0);
  WindowRecord* front = FrontDocumentWindow();
  // Without a front document window the script engine is left with no active file.
  ScriptEngine.activeFile = front ? FileRecordOfWindow(front) : nullptr;
}
