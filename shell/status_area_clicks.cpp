// Presses in the status strip and the bottom bar, the status area's keys and cursor, and
// the window's zoom.
#include <windows.h>

#include <cstdint>

#include "app_globals.h"
#include "command_dispatch.h"
#include "document_keys.h"
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "menu_rules.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "port_stack.h"
#include "preferences.h"
#include "script_engine.h"
#include "status_area.h"
#include "status_regions.h"
#include "tb_events.h"
#include "tb_menus.h"
#include "tb_window_record.h"
#include "window_frame_state.h"
#include "window_scroll_bars.h"
#include "zoom_rules.h"

namespace {

constexpr int16_t kZoomBox = 23, kZoomOut = 24, kZoomIn = 25, kStatusSwitch = 26;
constexpr int16_t kModePopUp = 27, kPartLabelSwitch = 28;
constexpr int16_t kModePopUpMenuId = 10200;
constexpr int16_t kEscapeKey = 0x1B;

HWND WindowOf(FileRecord* file) {
  return file && file->window ? static_cast<HWND>(file->window->window) : nullptr;
}

bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

int16_t ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return int16_t(dpi);
}

int16_t ZoomLimit() { return MaximumZoom((PreferenceFlags & kPrefExpand) != 0, ScreenDpi()); }

// Follows the press until the button comes up: true when it is released inside the region.
// A press that reaches us with the button already up counts as released where it was made.
bool TrackPress(FileRecord* file, const Rect& region, Point start) {
  HWND window = WindowOf(file);
  if (!window || GetAsyncKeyState(VK_LBUTTON) >= 0) return Inside(region, start);
  POINT p{start.h, start.v};
  while (GetAsyncKeyState(VK_LBUTTON) < 0) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    Sleep(10);
  }
  return Inside(region, Point{int16_t(p.x), int16_t(p.y)});
}

void ModePopUp(FileRecord* file) {
  MenuHandle mode = MenuTable[kModeMenuId];
  HWND window = WindowOf(file);
  if (!mode || !window) return;
  HMENU menu = CreatePopupMenu();
  for (int16_t item = 1; item <= 4; ++item) {
    if (ML_IsItemAbsent(mode, item)) continue;
    Str255 text;
    GetItem(mode, item, text);
    char shown[256];
    int n = 0;
    for (int i = 1; i <= text[0] && text[i] != '\t'; ++i)
      if (text[i] != '&') shown[n++] = char(text[i]);
    shown[n] = 0;
    UINT flags = MF_STRING | (ItemEnabled(mode, item) ? MF_ENABLED : MF_GRAYED);
    if (item == file->mode + 1) flags |= MF_CHECKED;
    AppendMenuA(menu, flags, UINT(kModePopUpMenuId) << 4 | UINT(item), shown);
  }
  const Rect& r = StatusRegions[kModePopUp];
  POINT at{r.left, r.top};
  ClientToScreen(window, &at);
  const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_BOTTOMALIGN,
                                          at.x, at.y, 0, window, nullptr));
  DestroyMenu(menu);
  const int16_t item = int16_t(chosen & 0xF);
  if (chosen && item != file->mode + 1) DoMenuCommand(file, kModeMenuId, item);
}

bool ZoomPress(FileRecord* file, ZoomControl control, Boolean fromKeyboard) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state) return false;
  ZoomState zoom{file->zoom ? file->zoom : int16_t(100), state->rememberedZoom,
                 (FrameViewOptions(file) & kViewZoomLocked) != 0, ZoomLimit()};
  ZoomState next = zoom;
  if (!ZoomControlAction(control, fromKeyboard, &next)) return false;
  if (!DeactivateFieldEditor(file, 1)) return false;
  state->rememberedZoom = next.rememberedZoom;
  SetWindowZoom(file, next.zoom);
  return true;
}

}  // namespace

Boolean BottomBarClick(FileRecord* file, Point point, Boolean fromKeyboard) {
  if (!file || !FrameStateOf(file)) return 0;
  LayoutBottomBar(file);
  const int16_t order[] = {kZoomBox, kZoomOut, kZoomIn, kStatusSwitch, kModePopUp, kPartLabelSwitch};
  for (int16_t region : order) {
    if (!Inside(StatusRegions[region], point)) continue;
    if (region == kPartLabelSwitch && file->mode != kLayoutMode) return 0;
    if (!fromKeyboard && !TrackPress(file, StatusRegions[region], point)) return 1;
    switch (region) {
      case kZoomBox:
        ZoomPress(file, ZoomControl::kBox, fromKeyboard);
        break;
      case kZoomOut:
        ZoomPress(file, ZoomControl::kOut, fromKeyboard);
        break;
      case kZoomIn:
        ZoomPress(file, ZoomControl::kIn, fromKeyboard);
        break;
      case kStatusSwitch:
        if (!(FrameViewOptions(file) & kViewStatusLocked)) ShowStatusArea(file, 1, 0);
        break;
      case kModePopUp:
        ModePopUp(file);
        break;
      default:
        break;  // the part-label orientation belongs to Layout mode
    }
    return 1;
  }
  return 0;
}

void StatusAreaClick(FileRecord* file, Point point) {
  if (!file || ScriptEngine.running) return;
  LayoutBottomBar(file);
  if (BottomBarClick(file, point, 0)) return;
  Rect strip;
  StatusStripRect(file, &strip);
  if (point.h < 0 || point.h >= strip.right || point.v < 0 || point.v >= strip.bottom) return;
  // The layout pop-up, the book and the mode's buttons take their presses once their owners
  // are there; the strip itself does nothing with a press.
}

void SetWindowZoom(FileRecord* file, int16_t percent) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state || !file->window) return;
  if (percent < kMinimumZoom) percent = kMinimumZoom;
  const int16_t limit = ZoomLimit();
  if (percent > limit) percent = limit;
  const int16_t old = file->zoom ? file->zoom : int16_t(100);
  int16_t h;
  int32_t v;
  if (file->mode == kLayoutMode) {
    Rect content;
    WindowContentRect(file, &content);
    const Point centre{0, 0};  // the layout's origin while no insertion point is kept
    h = CentredScrollPosition(centre.h, int16_t(content.right - content.left), old, percent);
    v = CentredScrollPosition(centre.v, int16_t(content.bottom - content.top), old, percent);
  } else {
    h = KeptScrollPosition(HorizontalScrollValue(file), old, percent);
    v = int32_t(int64_t(VerticalScrollValue(file)) * 100 / old * percent / 100);
  }
  if (h < 0) h = 0;
  if (v < 0) v = 0;
  file->zoom = percent;
  UpdateScrollRanges(file, &h, &v);
  state->zoomChanged = 1;
  InvalidateWindowContent(file);
  DrawBottomBar(file);
}

void ScriptSetZoom(FileRecord* file, int16_t zoom, Boolean lock) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state) return;
  SetFrameViewOption(file, kViewZoomLocked, lock);
  LayoutBottomBar(file);
  if (zoom == -1 || zoom == -2) {
    const Rect& r = StatusRegions[zoom == -1 ? kZoomIn : kZoomOut];
    BottomBarClick(file, Point{r.left, r.top}, 1);
    DrawBottomBar(file);
    return;
  }
  if (zoom != file->zoom && DeactivateFieldEditor(file, 1)) {
    SetWindowZoom(file, zoom);
    state->rememberedZoom = file->zoom;
    return;
  }
  DrawBottomBar(file);
}

void StatusAreaKey(FileRecord* file, int16_t key, uint16_t modifiers) {
  if (!file || !FrameStateOf(file)) return;
  LayoutBottomBar(file);
  if (modifiers & kFunctionKeyModifier) {
    if (key == kVkF3) {
      const Rect& r = StatusRegions[(modifiers & kShiftModifier) ? kZoomOut : kZoomIn];
      BottomBarClick(file, Point{r.left, r.top}, 1);
    }
    return;
  }
  WindowFrameState* state = FrameStateOf(file);
  if (key == kEscapeKey && (FrameViewOptions(file) & kViewStatusShown)) {
    state->enteringNumber = !state->enteringNumber;
    state->numberText[0] = 0;
    InvalidateStatusArea(file);
  }
}

void StatusAreaCursor(Point point, FileRecord* file) {
  const WindowFrameState* state = FrameStateOf(file);
  const bool overNumber = state && state->enteringNumber && Inside(StatusRegions[12], point);
  SetCursor(LoadCursorA(nullptr, overNumber ? IDC_IBEAM : IDC_ARROW));
}
