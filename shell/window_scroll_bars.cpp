// The document window's scroll bars and grow box: creation, layout, ranges, bar actions
// and scrolling the content by moving what is drawn.
#include "window_scroll_bars.h"

#include <windows.h>

#include "app_globals.h"
#include "big_ctl.h"
#include "container_input.h"
#include "content_view.h"
#include "cursor_stack.h"
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "menu_rules.h"
#include "pending_services.h"
#include "port_stack.h"
#include "script_engine.h"
#include "scroll_rules.h"
#include "status_area.h"
#include "status_regions.h"
#include "tb_controls.h"
#include "tb_time.h"
#include "tb_window_record.h"
#include "window_content.h"
#include "window_frame_state.h"

const char kGrowBoxClass[] = "ZTDB3GROW";

int16_t DragScrollInset = 11;
uint32_t DragScrollDelay = 12;     // 200 ms
uint32_t DragScrollInterval = 3;   // 50 ms

namespace {

// The system scroll bar's own window procedure, taken by RegisterGrowBoxClass before it registers
// the class. GrowBoxProc forwards to it, so no grow box window can exist while this is still null.
WNDPROC gScrollBarProc = nullptr;

// The auto-scroll under way: when it started, when it scrolls next, its direction.
struct AutoScroll {
  // nextTick counts in TickCount ticks, 60 to the second. A zero direction means that no
  // auto-scroll is under way, so clearing the whole struct ends one. There is one such state for
  // the program, not one per window.
  uint32_t startTick, nextTick;
  uint8_t direction;
} gAutoScroll;

// Integer division truncates: 200 ms gives 12 ticks and 50 ms gives 3, while anything under 17 ms
// gives 0, which makes the next scroll due at once.
uint32_t MsToTicks(uint32_t ms) { return ms * 60 / 1000; }

HWND WindowOf(FileRecord* file) {
  return file && file->window ? static_cast<HWND>(file->window->window) : nullptr;
}

Boolean StatusShown(FileRecord* file) { return (FrameViewOptions(file) & kViewStatusShown) != 0; }

// The grow box paints itself and leaves every other message to the scroll bar procedure. Whether
// it draws a grip or a plain button face is asked at each paint, so a change between maximised and
// restored shows as soon as the box is invalidated.
LRESULT CALLBACK GrowBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    if (WantSizeGrip(hwnd))
      DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    else
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // BeginPaint and EndPaint validate the update region; without the pair Windows would keep
    // sending WM_PAINT.
    EndPaint(hwnd, &ps);
    return 0;
  }
  return CallWindowProcA(gScrollBarProc, hwnd, message, wParam, lParam);
}

Boolean RegisterGrowBoxClass() {
  WNDCLASSA existing;
  HINSTANCE self = GetModuleHandleA(nullptr);
  // A second window finds the class registered and stops here, with gScrollBarProc still set from
  // the first call.
  if (GetClassInfoA(self, kGrowBoxClass, &existing)) return 1;
  WNDCLASSA wc;
  // The class starts as a copy of the system's scroll bar class, so it keeps the extra window
  // bytes that the scroll bar procedure relies on. Only the procedure, owner, name and global flag
  // are changed.
  if (!GetClassInfoA(nullptr, "scrollbar", &wc)) return 0;
  gScrollBarProc = wc.lpfnWndProc;
  wc.lpfnWndProc = GrowBoxProc;
  wc.hInstance = self;
  wc.lpszClassName = kGrowBoxClass;
  wc.style &= ~UINT(CS_GLOBALCLASS);
  return RegisterClassA(&wc) != 0;
}

// Tolerates a control that could not be created, and turns a negative size into 0, as happens when
// the window is narrower than the parts left of the horizontal bar.
void Place(void* control, int x, int y, int w, int h) {
  if (control) MoveWindow(static_cast<HWND>(control), x, y, w > 0 ? w : 0, h > 0 ? h : 0, TRUE);
}

// The file's scroll position is horizontal, then vertical; the focus origin takes it. A list
// places its rows from the top record and the top row's offset itself, so its origin does
// not move down with the bar.
void RememberScrollPosition(FileRecord* file, const WindowFrameState* state) {
  const bool rowsPlaced = (file->mode == kBrowseMode || file->mode == kFindMode) && ListViewShown(file);
  // The stored position has 16 bits while the vertical bar has 32, so a value such as 40000 is
  // held at 32767 here. The exact value stays in lastVertical.
  const int32_t v = rowsPlaced ? 0 : state->lastVertical;
  file->scrollPosition = {state->lastHorizontal, int16_t(v > 0x7FFF ? 0x7FFF : v)};
}

}  // namespace

void CreateWindowScrollBars(FileRecord* file) {
  HWND window = WindowOf(file);
  if (!window || !FrameStateOf(file)) return;
  // The reset comes before the handles are stored, since it would otherwise work on a state that
  // already holds the new bars.
  ResetFrameState(file);
  WindowFrameState* state = FrameStateOf(file);
  HINSTANCE self = GetModuleHandleA(nullptr);
  // The bars start with no size and without WS_VISIBLE; LayoutScrollBars later gives them their
  // place and shows them.
  state->horizontalBar =
      CreateWindowExA(0, "scrollbar", "", WS_CHILD | SBS_HORZ, 0, 0, 0, 0, window,
                      reinterpret_cast<HMENU>(intptr_t(kHorizontalBarId)), self, nullptr);
  state->verticalBar =
      CreateWindowExA(0, "scrollbar", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, window,
                      reinterpret_cast<HMENU>(intptr_t(kVerticalBarId)), self, nullptr);
  if (RegisterGrowBoxClass())
    state->growBox = CreateWindowExA(0, kGrowBoxClass, "", WS_CHILD | SBS_SIZEGRIP, 0, 0, 0, 0,
                                     window, nullptr, self, nullptr);
  if (state->verticalBar) AttachBigCtl(state->verticalBar);
  // The present flags make WindowContentRect reserve room for a bar and LayoutScrollBars show it.
  // A bar that failed to be created therefore takes no space from the content.
  state->horizontalPresent = state->horizontalBar != nullptr;
  state->verticalPresent = state->verticalBar != nullptr;
  // The records' view reads its offsets from the bars and leaves their strips to them.
  ContentView* view = ContentViewOf(file);
  view->horizontalScrollBar = state->horizontalBar;
  view->verticalScrollBar = state->verticalBar;
  file->zoom = 100;
}

// Gives an empty rectangle when the file has no window or frame state. The 3 pixel left margin
// applies to list views without a status area; a shown status area takes precedence.
void WindowContentRect(FileRecord* file, Rect* content) {
  *content = {};
  HWND window = WindowOf(file);
  const WindowFrameState* state = FrameStateOf(file);
  if (!window || !state) return;
  RECT client;
  GetClientRect(window, &client);
  content->right = int16_t(client.right);
  content->bottom = int16_t(client.bottom);
  if (StatusShown(file))
    content->left = int16_t(StatusWidth + 1);
  else if ((file->mode == kBrowseMode || file->mode == kFindMode) && ListViewShown(file))
    content->left = 3;
  // The content overlaps the bar's first pixel column. With a client width of 600 and a BarHeight
  // of 16 the bar starts at 584 and the content's right edge is 585.
  if (state->verticalPresent) content->right = int16_t(content->right - (BarHeight - 1));
  if (state->horizontalPresent) content->bottom = int16_t(content->bottom - (BarHeight - 1));
}

int16_t HorizontalScrollValue(FileRecord* file) {
  const WindowFrameState* state = FrameStateOf(file);
  return state && state->horizontalBar ? GetCtlValue(state->horizontalBar) : 0;
}

int32_t VerticalScrollValue(FileRecord* file) {
  const WindowFrameState* state = FrameStateOf(file);
  return state && state->verticalBar ? GetBigCtlValue(state->verticalBar) : 0;
}

int32_t ScrollMaximum(FileRecord* file, Boolean vertical) {
  const WindowFrameState* state = FrameStateOf(file);
  if (!state) return 0;
  if (vertical) return state->verticalBar ? GetBigCtlMax(state->verticalBar) : 0;
  return state->horizontalBar ? GetCtlMax(state->horizontalBar) : 0;
}

// Hides the controls, moves them, recomputes the ranges for the new size and shows them again. The
// bottom bar is laid out before the controls and drawn after them.
void LayoutScrollBars(FileRecord* file, Boolean redraw) {
  HWND window = WindowOf(file);
  WindowFrameState* state = FrameStateOf(file);
  if (!window || !state) return;
  // A playing movie's controller would stand where the bars move from.
  HideActiveMovieController(file);
  RECT client;
  GetClientRect(window, &client);
  const int w = client.right, h = client.bottom;
  for (void* control : {state->horizontalBar, state->verticalBar, state->growBox})
    if (control) ShowWindow(static_cast<HWND>(control), SW_HIDE);
  LayoutBottomBar(file);
  const int popUp = StatusRegions[27].right - StatusRegions[27].left;
  int barLeft = StatusWidth + popUp;
  if (file->mode == kLayoutMode) barLeft += StatusRegions[28].right - StatusRegions[28].left;
  // The extra pixel makes neighbours overlap by one. For a 600 by 400 client and a BarHeight of
  // 16, the vertical bar runs from 0 to 385 while the horizontal bar and grow box start at 384.
  Place(state->verticalBar, w - BarHeight, 0, BarHeight, h - BarHeight + 1);
  Place(state->horizontalBar, barLeft, h - BarHeight, w - BarHeight - barLeft + 1, BarHeight);
  Place(state->growBox, w - BarHeight, h - BarHeight, BarHeight, BarHeight);
  // Taken before UpdateScrollRanges, which may lower a position to a new maximum. Scrolled to 400
  // of 400, a window that grows by 100 pixels ends at 300 of 300, and its content must be drawn
  // again.
  const int16_t oldH = HorizontalScrollValue(file);
  const int32_t oldV = VerticalScrollValue(file);
  const int32_t oldHMax = ScrollMaximum(file, 0), oldVMax = ScrollMaximum(file, 1);
  UpdateScrollRanges(file);
  if (state->horizontalPresent && state->horizontalBar)
    ShowWindow(static_cast<HWND>(state->horizontalBar), SW_SHOWNA);
  if (state->verticalPresent && state->verticalBar)
    ShowWindow(static_cast<HWND>(state->verticalBar), SW_SHOWNA);
  if (state->growBox) {
    // A disabled grow box gets no mouse input, so a maximised window cannot be sized by it.
    EnableWindow(static_cast<HWND>(state->growBox), WantSizeGrip(state->growBox));
    ShowWindow(static_cast<HWND>(state->growBox), SW_SHOWNA);
    InvalidateRect(static_cast<HWND>(state->growBox), nullptr, TRUE);
  }
  const bool changed = oldH != HorizontalScrollValue(file) || oldV != VerticalScrollValue(file) ||
                       oldHMax != ScrollMaximum(file, 0) || oldVMax != ScrollMaximum(file, 1);
  if (changed && redraw) InvalidateWindowContent(file);
  // The size of this layout becomes the old size for InvalidateResizedEdges. That call has to come
  // before the next layout, or it would compare the new size with itself.
  state->lastWidth = int16_t(w);
  state->lastHeight = int16_t(h);
  DrawBottomBar(file);
}

void InvalidateResizedEdges(FileRecord* file) {
  HWND window = WindowOf(file);
  WindowFrameState* state = FrameStateOf(file);
  if (!window || !state) return;
  RECT client;
  GetClientRect(window, &client);
  const int oldW = state->lastWidth, oldH = state->lastHeight;
  // Both are zero until the first layout has run, when nothing old lies in the window to erase.
  if (oldW == 0 && oldH == 0) return;
  RECT r;
  // When neither side shrank, the left part of the old bottom bar is erased: growing from 600 by
  // 400 to 700 by 500 with a BarHeight of 16 invalidates rows 384 to 399. When a side shrank, the
  // square of the old grow box is invalidated instead.
  if (client.right >= oldW && client.bottom >= oldH) {
    int end = StatusRegions[27].right;
    if (file->mode == kLayoutMode) end += StatusRegions[28].right - StatusRegions[28].left;
    r = RECT{0, oldH - BarHeight, end, oldH};
  } else {
    r = RECT{oldW - BarHeight, oldH - BarHeight, oldW, oldH};
  }
  InvalidateRect(window, &r, TRUE);
}

void EnableScrollBars(FileRecord* file, Boolean active) {
  const WindowFrameState* state = FrameStateOf(file);
  if (!state) return;
  auto enable = [](void* control, bool on) {
    if (control) EnableWindow(static_cast<HWND>(control), on);
  };
  if (!active) {
    enable(state->horizontalBar, 0);
    enable(state->verticalBar, 0);
    enable(state->growBox, 0);
    return;
  }
  // A bar with nothing to scroll stays disabled in an active window too. A nonzero value also
  // enables it, so that a displaced content can be scrolled back.
  enable(state->horizontalBar, ScrollMaximum(file, 0) != 0 || HorizontalScrollValue(file) != 0);
  enable(state->verticalBar, ScrollMaximum(file, 1) != 0 || VerticalScrollValue(file) != 0);
  enable(state->growBox, state->growBox && WantSizeGrip(state->growBox));
}

int32_t ScrollPageSize(FileRecord* file, Boolean vertical) {
  Rect area;
  WindowContentRect(file, &area);
  // The visible area is found by the same two calls as in UpdateScrollRanges, so the page and the
  // maximum rest on the same size.
  Point origin{};
  GetWindowAreaRect(file, &area, &origin, 4);
  int32_t page = vertical ? area.bottom - area.top : area.right - area.left;
  // A list view pages by whole record rows.
  if (vertical && (file->mode == kBrowseMode || file->mode == kFindMode)) RoundToRowHeight(file, &page);
  return page > 0 ? page : 0;
}

void UpdateScrollRanges(FileRecord* file, const int16_t* hpos, const int32_t* vpos) {
  if (!FrameStateOf(file) || !WindowOf(file)) return;
  SetCurrentFile(file);
  int32_t width = 0, height = 0;
  GetContentExtent(file, &width, &height);
  Rect area;
  WindowContentRect(file, &area);
  Point origin{};
  GetWindowAreaRect(file, &area, &origin, 4);
  // The maximum is the part of the content that does not fit: a width of 1000 in an area of 600
  // gives 400, the position at which the right edge of the content meets that of the area. A
  // negative result becomes 0 in SetScrollRanges.
  SetScrollRanges(file, width - (area.right - area.left), height - (area.bottom - area.top), hpos,
                  vpos);
}

// Sets maxima and positions without moving pixels or invalidating; a caller that needs the content
// redrawn compares the values before and after, as LayoutScrollBars does. The horizontal range
// ends at 32767 because that control takes 16-bit values.
void SetScrollRanges(FileRecord* file, int32_t hmax, int32_t vmax, const int16_t* hpos,
                     const int32_t* vpos) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state) return;
  if (hmax < 0) hmax = 0;
  if (hmax > 0x7FFF) hmax = 0x7FFF;
  if (vmax < 0) vmax = 0;
  if (state->horizontalBar) {
    // The old position is read before the maximum changes and written after it, so the control's
    // own range cannot interfere with the value kept.
    int32_t h = hpos ? *hpos : GetCtlValue(state->horizontalBar);
    if (h > hmax) h = hmax;
    if (h < 0) h = 0;
    SetCtlMax(state->horizontalBar, int16_t(hmax));
    SetCtlValue(state->horizontalBar, int16_t(h));
  }
  if (state->verticalBar) {
    int32_t v = vpos ? *vpos : GetBigCtlValue(state->verticalBar);
    if (v > vmax) v = vmax;
    if (v < 0) v = 0;
    SetBigCtlMax(state->verticalBar, vmax);
    SetBigCtlValue(state->verticalBar, v);
  }
  // Read back from the bars, so the remembered state matches what the controls hold, and is 0 for
  // a missing bar.
  state->lastHorizontal = HorizontalScrollValue(file);
  state->lastVertical = VerticalScrollValue(file);
  RememberScrollPosition(file, state);
}

void ResetScrollPositions(FileRecord* file) {
  const int16_t h = 0;
  const int32_t v = 0;
  // Zeros are passed by address because a null pointer would keep the present positions.
  UpdateScrollRanges(file, &h, &v);
}

// Every scroll by bar, thumb, auto-scroll or into-view call ends here. The bars and the remembered
// position change first, then the pixels move, so that the paint of the uncovered strip already
// uses the new position.
void ScrollWindowBy(FileRecord* file, int32_t dh, int32_t dv) {
  HWND window = WindowOf(file);
  WindowFrameState* state = FrameStateOf(file);
  if (!window || !state) return;
  const int16_t h = HorizontalScrollValue(file);
  const int32_t v = VerticalScrollValue(file);
  // At position 90 of 100, a delta of 30 becomes 10. When nothing is left on both axes, the
  // function returns without touching the bars or the screen.
  dh = ClipScrollDelta(dh, h, ScrollMaximum(file, 0));
  dv = ClipScrollDelta(dv, v, ScrollMaximum(file, 1));
  if (dh == 0 && dv == 0) return;
  if (state->horizontalBar) SetCtlValue(state->horizontalBar, int16_t(h + dh));
  if (state->verticalBar) SetBigCtlValue(state->verticalBar, v + dv);
  state->lastHorizontal = HorizontalScrollValue(file);
  state->lastVertical = VerticalScrollValue(file);
  RememberScrollPosition(file, state);
  // The drawn pixels move; only the strip they uncover is drawn.
  Rect content;
  WindowContentRect(file, &content);
  const RECT r{content.left, content.top, content.right, content.bottom};
  // A content rectangle has 16-bit edges, so a shift this large already leaves none of the old
  // pixels in view and the whole rectangle is invalidated.
  const int sdh = dh > 0x7FFF ? 0x7FFF : dh < -0x7FFF ? -0x7FFF : int(dh);
  const int sdv = dv > 0x7FFF ? 0x7FFF : dv < -0x7FFF ? -0x7FFF : int(dv);
  HideActiveMovieController(file);
  // The signs are reversed because a higher bar value moves the content up or left. The rectangle
  // serves as both scroll area and clip, which keeps the status area and the bars still.
  ScrollWindowEx(window, -sdh, -sdv, &r, &r, nullptr, nullptr, SW_INVALIDATE);
  RestoreActiveObjectAfterScroll(file);
  if (!ScrollDrawsAtOnce(file)) return;  // a later paint draws it
  PushCursor(kWaitCursor);
  // Paints synchronously, before the next scroll step can move pixels that are not yet drawn.
  UpdateWindow(window);
  PopCursor();
}

void ScrollBarAction(FileRecord* file, Boolean vertical, int16_t part) {
  if (!FrameStateOf(file)) return;
  const ScrollDeltas d = ScrollBarPartDeltas(vertical, part, ScrollPageSize(file, vertical),
                                             ScrollMaximum(file, 0), ScrollMaximum(file, 1));
  // For the vertical bar both deltas are passed on; for the horizontal bar the vertical delta is
  // dropped.
  if (vertical)
    ScrollWindowBy(file, d.dh, d.dv);
  else
    ScrollWindowBy(file, d.dh, 0);
}

void ThumbTrack(FileRecord* file, Boolean vertical, int16_t position) {
  const WindowFrameState* state = FrameStateOf(file);
  if (!state) return;
  if (vertical) {
    int32_t value = 0;
    // The message carries a 16-bit thumb position, which BigCtl turns into the 32-bit value. The
    // horizontal position is already the value. Both become a distance from the present value, so
    // that ScrollWindowBy can clip it.
    BigCtlValueFromPos(state->verticalBar, position, &value);
    ScrollWindowBy(file, 0, value - VerticalScrollValue(file));
  } else {
    ScrollWindowBy(file, position - HorizontalScrollValue(file), 0);
  }
}

void HandleScrollMessage(FileRecord* file, Boolean vertical, uintptr_t wParam, intptr_t) {
  const int request = LOWORD(wParam);
  // The final SB_THUMBPOSITION usually repeats the last tracked position; its delta is then 0 and
  // ScrollWindowBy does nothing.
  if (request == SB_THUMBTRACK || request == SB_THUMBPOSITION) {
    ThumbTrack(file, vertical, int16_t(HIWORD(wParam)));
    return;
  }
  const int16_t part = ScrollPartOfRequest(request);
  if (part) ScrollBarAction(file, vertical, part);
}

Boolean WantSizeGrip(void* growBox) {
  if (!growBox || !HasNewShell) return 0;
  HWND parent = GetParent(static_cast<HWND>(growBox));
  return parent && !IsZoomed(parent);
}

void AdjustMinTrackSize(void* minMaxInfo, Boolean quadrupleHeight) {
  auto* info = static_cast<MINMAXINFO*>(minMaxInfo);
  if (!info) return;
  const int popUp = StatusRegions[27].right - StatusRegions[27].left;
  // Windows has filled in its default minimum before sending the message, and that default goes
  // into the calculation. The pop-up's width is the one LayoutScrollBars uses to place the
  // horizontal bar.
  info->ptMinTrackSize.x = MinimumTrackWidth(info->ptMinTrackSize.x, GetSystemMetrics(SM_CXHSCROLL),
                                             GetSystemMetrics(SM_CXHTHUMB), BarHeight, StatusWidth,
                                             popUp);
  info->ptMinTrackSize.y = MinimumTrackHeight(info->ptMinTrackSize.y, quadrupleHeight, BarHeight,
                                              StatusRegions[13].bottom);
}

void ScrollPointIntoView(Point point) {
  Rect r{point.h, point.v, point.h, point.v};
  ScrollRectIntoView(&r, 0);
}

// Works on CurrentFile, so the caller must have made the right window's file current. Once either
// axis is out of view, both deltas are computed, including that of an axis that passed its test.
void ScrollRectIntoView(const Rect* rect, Boolean onlyWhenHidden) {
  FileRecord* file = CurrentFile;
  if (!rect || !FrameStateOf(file)) return;
  Rect content;
  WindowContentRect(file, &content);
  const int32_t width = content.right - content.left, height = content.bottom - content.top;
  const int32_t h = HorizontalScrollValue(file), v = VerticalScrollValue(file);
  const bool hVisible = SpanVisible(rect->left, rect->right, h, width, onlyWhenHidden);
  const bool vVisible = SpanVisible(rect->top, rect->bottom, v, height, onlyWhenHidden);
  if (hVisible && vVisible) return;
  int32_t dh = IntoViewDelta(rect->left, rect->right, h, width, kIntoViewMargin);
  int32_t dv = IntoViewDelta(rect->top, rect->bottom, v, height, kIntoViewMargin);
  ScrollWindowBy(file, dh, dv);
}

void LoadDragScrollSettings() {
  DragScrollInset = int16_t(GetProfileIntA("windows", "DragScrollInset", 11));
  DragScrollDelay = MsToTicks(GetProfileIntA("windows", "DragScrollDelay", 200));
  DragScrollInterval = MsToTicks(GetProfileIntA("windows", "DragScrollInterval", 50));
}

// Either pointer may be null to leave that axis out.
void ScrollLimits(FileRecord* file, int32_t* dh, int32_t* dv) {
  if (dh) *dh = ClipScrollDelta(*dh, HorizontalScrollValue(file), ScrollMaximum(file, 0));
  if (dv) *dv = ClipScrollDelta(*dv, VerticalScrollValue(file), ScrollMaximum(file, 1));
}

Boolean AutoScrollDeltas(FileRecord* file, Point point, int32_t* dh, int32_t* dv) {
  *dh = *dv = 0;
  HWND window = WindowOf(file);
  if (!window) return 0;
  Rect content;
  WindowContentRect(file, &content);
  // The zone is the quiet middle of the content; a point between it and the window's edge asks for
  // scrolling.
  const Rect zone = AutoScrollZone(content, DragScrollInset, StatusShown(file));
  RECT client;
  GetClientRect(window, &client);
  const bool inWindow = point.h >= 0 && point.h < client.right && point.v >= 0 &&
                        point.v < client.bottom;
  const bool inZone = point.h >= zone.left && point.h < zone.right && point.v >= zone.top &&
                      point.v < zone.bottom;
  if (!inWindow || inZone) return 0;
  const bool underWay = gAutoScroll.direction != 0;
  const int16_t pace = AutoScrollPace(underWay, TickCount(), gAutoScroll.nextTick);
  *dh = AutoScrollDelta(DistanceBeyond(point.h, zone.left, int16_t(zone.right - 1)), pace);
  *dv = AutoScrollDelta(DistanceBeyond(point.v, zone.top, int16_t(zone.bottom - 1)), pace);
  // This test precedes the clipping, so the result can be 1 with both deltas 0 when the content is
  // already at its limit.
  if (*dh == 0 && *dv == 0) return 0;
  ScrollLimits(file, dh, dv);
  return 1;
}

Boolean DragUnderWay() { return gAutoScroll.direction != 0; }

// Meant to be called repeatedly during a drag; a call scrolls once at most. With the defaults, a
// start at tick 1000 scrolls at the first call from 1012 on, and the next scroll is due 3 ticks
// after that one.
void AutoScrollStep(FileRecord* file, int32_t dh, int32_t dv) {
  const uint8_t direction = AutoScrollDirection(dh, dv);
  const uint32_t now = TickCount();
  auto start = [&] {
    gAutoScroll = {now, now + DragScrollDelay, direction};
  };
  if (gAutoScroll.direction == 0) {
    if (direction != 0) start();
    return;
  }
  if (direction == 0) {
    gAutoScroll = {};
    return;
  }
  // A new direction begins the delay again, so crossing a corner does not scroll at once the other
  // way.
  if (direction != gAutoScroll.direction) {
    start();
    return;
  }
  if (now >= gAutoScroll.nextTick) {
    ScrollWindowBy(file, dh, dv);
    gAutoScroll.nextTick = now + DragScrollInterval;
  }
}
