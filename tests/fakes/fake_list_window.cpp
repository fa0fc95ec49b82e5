// The list control's window services natively: no windows, a recording port, scroll
// bars as plain values, and the mouse a test scripts.
#include "list_window_fakes.h"

#include <cstring>
#include <string>

#include "list_control.h"
#include "list_window_services.h"
#include "tb_port_log.h"

namespace {
FakeListWindowState gState;
int gWindow;  // the one item window's identity
struct FakeBar {
  int32_t page = 0, maximum = 0, value = 0;
};
}  // namespace

FakeListWindowState& FakeListWindow() { return gState; }
void ResetFakeListWindow() { gState = FakeListWindowState{}; }

void* ListItemWindow(void*, int16_t) { return &gWindow; }
Rect ListWindowClientRect(void*) { return gState.clientRect; }
void ListMoveWindow(void*, const Rect*) {}
// Only the far edges move: a client rectangle at left 10, top 20 sized 100 by 50 ends at right
// 110, bottom 70.
void ListSizeWindow(void*, int16_t width, int16_t height) {
  gState.clientRect.right = int16_t(gState.clientRect.left + width);
  gState.clientRect.bottom = int16_t(gState.clientRect.top + height);
}
bool ListWindowVisible(void*) { return gState.visible; }
bool ListWindowHasFocus(void*) { return gState.focused; }
bool ListWindowEnabled(void*) { return gState.enabled; }
void ListAttachWindow(void*, ListHandle) {}
void ListDetachWindow(void*) {}
bool ListOpenWindowPort(WindowRecord* port, void* window) {
  port->window = window;
  return ML_OpenPort(&port->port, nullptr, kScreenPortKind, &gState.clientRect) != 0;
}
void ListCloseWindowPort(WindowRecord* port) { ML_ClosePort(&port->port); }

// The caller owns the bar until ListDisposeScrollBar deletes it. The other scroll calls cast
// without checking, so they must be given a pointer from here.
void* ListNewScrollBar(void*, bool) { return new FakeBar; }
void ListDisposeScrollBar(void* bar, bool) { delete static_cast<FakeBar*>(bar); }
void ListSetScrollRange(void* bar, bool, int32_t page, int32_t maximum) {
  auto* b = static_cast<FakeBar*>(bar);
  b->page = page;
  b->maximum = maximum;
  // A shrinking range pulls the value down with it: value 8 under a new maximum of 5 becomes 5.
  if (b->value > maximum) b->value = maximum;
}
int32_t ListGetScrollValue(void* bar, bool) { return static_cast<FakeBar*>(bar)->value; }
void ListSetScrollValue(void* bar, bool, int32_t value) {
  auto* b = static_cast<FakeBar*>(bar);
  // Kept within 0 to the maximum: with a maximum of 10, -3 gives 0 and 12 gives 10.
  b->value = value < 0 ? 0 : (value > b->maximum ? b->maximum : value);
}
int32_t ListGetScrollMaximum(void* bar, bool) { return static_cast<FakeBar*>(bar)->maximum; }
int32_t ListScrollValueFromPosition(void* bar, int32_t position) {
  auto* b = static_cast<FakeBar*>(bar);
  // Positions count as scroll values, clamped the same way, and the bar's own value is left alone.
  return position >= b->maximum ? b->maximum : (position > 0 ? position : 0);
}
int16_t ListScrollBarWidth() { return 16; }
int16_t ListScrollBarHeight() { return 16; }

// Each call takes one scripted point and makes it the current one, so a tracking loop must call
// this before ListMouseInWindow. An empty script means the button is up, and the current point
// then stays at the last one taken: two queued points give true, true, false.
bool ListStillDown() {
  if (gState.mouse.empty()) return false;
  gState.current = gState.mouse.front();
  gState.mouse.erase(gState.mouse.begin());
  return true;
}
Point ListMouseInWindow(void*) { return gState.current; }
bool ListPaintPending(void*) { return false; }
void ListInvalidate(void*, const Rect*) {}

RGBColor ListSystemColour(int16_t index) {
  switch (index) {
    case kListColourWindow: return RGBColor{0xFFFF, 0xFFFF, 0xFFFF};
    case kListColourGrayText: return gState.grayText;
    default: return RGBColor{0, 0, 0};
  }
}
uint32_t ListDoubleClickTicks() { return gState.doubleClickTicks; }
bool ListLargeImages() { return gState.largeImages; }
void ListDrawItemFrame(const ListRecord*, bool popupFrame) {
  tb::PortRecord().push_back(popupFrame ? "ListFrame popup" : "ListFrame sunken");
}
// No key is ever queued, and the two outputs are left unwritten, so the caller must go by the
// result.
bool ListTakeQueuedKey(void*, int16_t*, uint32_t*) { return false; }
