// Presses in the status strip and the bottom bar, the status area's keys and cursor, and
// the window's zoom.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "app_globals.h"
#include "book_control.h"
#include "error_alerts.h"
#include "event_keys.h"
#include "field_editing.h"
#include "command_dispatch.h"
#include "cursor_stack.h"
#include "document_keys.h"
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layouts_menu.h"
#include "popup_menus.h"
#include "menu_rules.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "port_stack.h"
#include "preferences.h"
#include "script_engine.h"
#include "scroll_rules.h"
#include "status_counters.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_time.h"
#include "status_area.h"
#include "status_area_format.h"
#include "status_regions.h"
#include "tb_events.h"
#include "tb_menus.h"
#include "tb_window_record.h"
#include "window_content.h"
#include "window_frame_state.h"
#include "window_scroll_bars.h"
#include "zoom_rules.h"
#include "tb_desktop.h"

namespace {

// These are indices into StatusRegions, one table for all windows that holds a single window's
// places at a time. LayoutBottomBar moves the bottom bar's entries to the given window, so it has
// to run before one of these regions is hit-tested or its corner is read.
constexpr int16_t kZoomBox = 23, kZoomOut = 24, kZoomIn = 25, kStatusSwitch = 26;
constexpr int16_t kModePopUp = 27, kPartLabelSwitch = 28;
constexpr int16_t kModePopUpMenuId = 10200;
constexpr int16_t kEscapeKey = 0x1B, kEnterChar = 3, kReturnChar = 13;
constexpr int16_t kNumberBox = 12, kUpperPage = 13, kLowerPage = 14, kKnob = 15, kTrack = 16;
constexpr int16_t kFindButton = 29, kOmitBox = 30, kSymbolsArrow = 32, kContinueButton = 34;
constexpr int16_t kCancelButton = 35;
constexpr uint32_t kFlashTicks = 5;
// Tool n has region 36 + n - 1, so the eight tools take regions 36 to 43 and must stay
// consecutive.
constexpr int16_t kFirstToolRegion = 36, kToolCount = 8;
constexpr int16_t kFieldTool = 18, kPartTool = 19;
constexpr uint8_t kHandCursor = 11, kDragCursor = 12;

// Shared by all windows: the tool left last and when a tool button was last released.
int16_t gPreviousTool = 0;
// Belongs to gPreviousTool: the two are saved and restored together, so a tool gone back to keeps
// its lock.
Boolean gPreviousToolLocked = 0;
// In ticks; 0 means no tool button has been released yet, which keeps the first press from
// counting as a double click.
uint32_t gLastToolClick = 0;
// The knob follows the mouse this far outside the track; beyond it shows the start again.
constexpr int16_t kDragSideways = 100, kDragVertical = 13;

// Null for a null file or a file without a window. Callers that draw, track or pop up a menu test
// for it and do nothing.
HWND WindowOf(FileRecord* file) {
  return file && file->window ? static_cast<HWND>(file->window->window) : nullptr;
}

// Left and top belong to the rectangle, right and bottom do not: with left 10 and right 20, h 10
// to 19 is inside. Regions that share an edge therefore never both take a press, and an empty
// rectangle takes none. The keyboard paths rely on the top left corner being inside.
bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// Worked out afresh at each use, since the preference that raises the cap can change between two
// calls.
int16_t ZoomLimit() { return MaximumZoom((PreferenceFlags & kPrefExpand) != 0, ML_ScreenDpi()); }

// Follows the press until the button comes up: true when it is released inside the region.
// A press that reaches us with the button already up counts as released where it was made.
bool TrackPress(FileRecord* file, const Rect& region, Point start) {
  HWND window = WindowOf(file);
  // The top bit of GetAsyncKeyState, seen here as a negative value, means the button is down.
  if (!window || GetAsyncKeyState(VK_LBUTTON) >= 0) return Inside(region, start);
  POINT p{start.h, start.v};
  while (GetAsyncKeyState(VK_LBUTTON) < 0) {
    // Paint messages alone are dispatched while the press is followed, so windows keep redrawing
    // but no other input starts a second action in the middle of this one.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    Sleep(10);
  }
  // The last place polled decides, so sliding off the control before letting go calls the press
  // off. If the button came up before the first poll, p still holds the start.
  return Inside(region, Point{int16_t(p.x), int16_t(p.y)});
}

// Builds a temporary Windows menu from the application's own mode menu, so texts, absent items and
// enabled states agree with the menu bar, and sends the choice through DoMenuCommand like an
// ordinary menu choice.
void ModePopUp(FileRecord* file) {
  const int16_t menuId = StatusModeMenuId(file);
  MenuHandle mode = MenuTable[menuId];
  HWND window = WindowOf(file);
  if (!mode || !window) return;
  HMENU menu = CreatePopupMenu();
  for (int16_t item = 1; item <= 4; ++item) {
    // A skipped item leaves a gap in the numbering: the ids below carry the original item number,
    // not the place in the pop-up.
    if (ML_IsItemAbsent(mode, item)) continue;
    Str255 text;
    ModeItemText(menuId, item, text);
    // Str255 holds its length in byte 0 and has no terminator. At most 255 characters plus the
    // zero fit exactly.
    char shown[256];
    std::memcpy(shown, text + 1, text[0]);
    shown[text[0]] = 0;
    UINT flags = MF_STRING | (ItemEnabled(mode, item) ? MF_ENABLED : MF_GRAYED);
    // Modes count from 0 and menu items from 1: mode 0 checks item 1.
    if (item == file->mode + 1) flags |= MF_CHECKED;
    // The id keeps the item in its low four bits, which is what the mask after the menu reads
    // back. Items 1 to 4 fit there; an item above 15 would run into the menu number.
    AppendMenuA(menu, flags, UINT(kModePopUpMenuId) << 4 | UINT(item), shown);
  }
  const Rect& r = StatusRegions[kModePopUp];
  // With TPM_BOTTOMALIGN the menu opens upwards from the control's top edge, as the bar lies at
  // the window's bottom.
  POINT at{r.left, r.top};
  ClientToScreen(window, &at);
  const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_BOTTOMALIGN,
                                          at.x, at.y, 0, window, nullptr));
  DestroyMenu(menu);
  const int16_t item = int16_t(chosen & 0xF);
  // Zero means the menu was closed without a choice. Choosing the mode already on does nothing.
  if (chosen && item != file->mode + 1) DoMenuCommand(file, menuId, item);
}

// Shared by the three zoom controls. ZoomControlAction works on a copy of the zoom state, and
// nothing is stored until it accepts the action and the field editor has closed; false leaves both
// zoom and remembered zoom as they were.
bool ZoomPress(FileRecord* file, ZoomControl control, Boolean fromKeyboard) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state) return false;
  // A stored zoom of 0 stands for 100 percent.
  ZoomState zoom{file->zoom ? file->zoom : int16_t(100), state->rememberedZoom,
                 (FrameViewOptions(file) & kViewZoomLocked) != 0, ZoomLimit()};
  ZoomState next = zoom;
  if (!ZoomControlAction(control, fromKeyboard, &next)) return false;
  // Asked after the action is known to be possible, so a refused zoom press does not end an edit.
  if (!DeactivateFieldEditor(file, 1)) return false;
  state->rememberedZoom = next.rememberedZoom;
  SetWindowZoom(file, next.zoom);
  return true;
}


Boolean StatusShown(FileRecord* file) { return (FrameViewOptions(file) & kViewStatusShown) != 0; }

// Redraws the bevel's edge alone; the button's face and label stay as they are.
void DrawPressed(FileRecord* file, int16_t region, bool pressed) {
  HWND window = WindowOf(file);
  if (!window) return;
  HDC dc = GetDC(window);
  RECT r{StatusRegions[region].left, StatusRegions[region].top, StatusRegions[region].right,
         StatusRegions[region].bottom};
  DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  ReleaseDC(window, dc);
}

// A button reached from the keyboard is drawn pressed for 5 ticks first.
void Flash(FileRecord* file, int16_t region) {
  DrawPressed(file, region, true);
  const uint32_t until = TickCount() + kFlashTicks;
  while (TickCount() < until) Sleep(5);
  DrawPressed(file, region, false);
}

// The one test for both the click and the keyboard path: a script must be paused and must not have
// switched user abort off.
bool ScriptAllowsCancel() { return ScriptEngine.paused && !ScriptEngine.userAbortOff; }

// One routine for two buttons: a paused script makes it Continue, otherwise it is Find and needs
// Find mode. The pause is tested first, so Continue wins when a script pauses in Find mode.
void PressFindOrContinue(FileRecord* file, Boolean fromKeyboard) {
  if (!ScriptEngine.paused && file->mode != kFindMode) return;
  if (fromKeyboard) Flash(file, ScriptEngine.paused ? kContinueButton : kFindButton);
  // The edit is committed before the find or the script goes on, so both see what was typed.
  // Results 0 and 1 let it proceed; after another result the alert is shown and the user stays
  // where they were.
  const int16_t error = CommitFieldEdit(1, 0, 0);
  if (error) ShowErrorAlert(error);
  if (error != 0 && error != 1) return;
  if (ScriptEngine.paused)
    ResumeScript();
  else
    PerformFind(file);
}

void PressCancel(FileRecord* file, Boolean fromKeyboard) {
  if (!ScriptAllowsCancel()) return;
  if (fromKeyboard) Flash(file, kCancelButton);
  // The script is halted first; the mode command then runs as if item 1 of the Mode menu had been
  // chosen.
  HaltScript();
  DoMenuCommand(file, kModeMenuId, 1);
}

// Item ids are the symbol numbers themselves, starting at 1, so a result of 0 can only mean that
// nothing was chosen.
void SymbolsPopUp(FileRecord* file) {
  HWND window = WindowOf(file);
  if (!window) return;
  HMENU menu = CreatePopupMenu();
  for (int16_t item = 1; item <= kSymbolCount; ++item) {
    Str255 text;
    GetIndString(text, kSymbolsList, item);
    char shown[256];
    std::memcpy(shown, text + 1, text[0]);
    shown[text[0]] = 0;
    AppendMenuA(menu, MF_STRING, UINT(item), shown);
  }
  const Rect& arrow = StatusRegions[kSymbolsArrow];
  POINT at{arrow.right + 2, arrow.top + 1};
  ClientToScreen(window, &at);
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, at.x, at.y, 0, window,
                                    nullptr);
  DestroyMenu(menu);
  if (chosen > 0) PasteSymbol(file, int16_t(chosen));
}

// Presses on Find, Omit, Continue and Cancel, and the Symbols arrow; true when one took it.
bool ModeButtonClick(FileRecord* file, Point point) {
  const bool paused = ScriptEngine.paused;
  const bool find = file->mode == kFindMode;
  int16_t region = 0;
  // While a script is paused in Find mode, Find gives way to Continue, but Omit and the Symbols
  // arrow still answer.
  if (find && !paused && Inside(StatusRegions[kFindButton], point)) region = kFindButton;
  if (find && Inside(StatusRegions[kOmitBox], point)) region = kOmitBox;
  if (paused && Inside(StatusRegions[kContinueButton], point)) region = kContinueButton;
  if (ScriptAllowsCancel() && Inside(StatusRegions[kCancelButton], point)) region = kCancelButton;
  // The arrow opens its menu on the press itself, without tracking and without closing the field
  // editor, because PasteSymbol needs the field being edited.
  if (find && Inside(StatusRegions[kSymbolsArrow], point)) {
    SymbolsPopUp(file);
    return true;
  }
  if (!region) return false;
  // Other editing ends without commit; a field being edited stays active.
  if (!DeactivateFieldEditor(file, 0)) return true;
  if (!TrackPress(file, StatusRegions[region], point)) return true;
  switch (region) {
    case kOmitBox:
      SetRequestOmit(file, 1, 0);
      InvalidateStatusArea(file);
      break;
    case kCancelButton:
      PressCancel(file, 0);
      break;
    default:
      PressFindOrContinue(file, 0);
      break;
  }
  return true;
}

// The knob follows the mouse while the button is down; the number it stands for is shown.
int32_t DragKnob(FileRecord* file, int32_t current, int32_t count, Point start) {
  HWND window = WindowOf(file);
  const Rect& track = StatusRegions[kTrack];
  // The range is the distance the knob can travel, less than the track by whatever BookKnobRange
  // allows for; offsets run from 0 to range.
  const int16_t range = BookKnobRange(int16_t(track.bottom - track.top), StatusScale);
  const int16_t startOffset = BookKnobOffset(range, current, count);
  int32_t shown = current;
  while (window && GetAsyncKeyState(VK_LBUTTON) < 0) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    const bool nearTrack = p.x >= track.left - kDragSideways && p.x < track.right + kDragSideways &&
                      p.y >= track.top - kDragVertical && p.y < track.bottom + kDragVertical;
    // Moves by the distance from the press, so the knob does not jump to the pointer: grabbed at v
    // 50 with offset 20, the mouse at v 65 gives offset 35. The sum is kept in 32 bits and clamped
    // before it is narrowed for BookNumberAtOffset.
    int32_t offset = startOffset + (p.y - start.v);
    if (offset < 0) offset = 0;
    if (offset > range) offset = range;
    const int32_t number = nearTrack ? BookNumberAtOffset(int16_t(offset), range, count) : current;
    // Redrawn only when the number changes, which avoids flicker while the mouse rests or moves
    // within one number.
    if (number != shown) {
      shown = number;
      DrawBook(file, shown, count, 1);
    }
    YieldToNetwork();
    Sleep(10);
  }
  // The last draw shows the knob released. Nothing has been gone to yet: the caller takes the
  // number returned and goes there once, not at each step of the drag.
  DrawBook(file, shown, count, 0);
  return shown;
}

// "Field" and "Part" are not chosen but dragged onto the layout, with the drag pointer.
bool DraggableToolClick(FileRecord* file, Point point) {
  const bool field = Inside(StatusRegions[kFieldTool], point);
  if (!field && !Inside(StatusRegions[kPartTool], point)) return false;
  PushCursor(kDragCursor);
  if (field) {
    // PlaceNewFieldObject is given screen coordinates, whereas PlaceNewPart gets the window's
    // point and how far below the tool's top it was pressed: v 210 on a tool with top 200 gives
    // 10.
    POINT global{point.h, point.v};
    ClientToScreen(WindowOf(file), &global);
    PlaceNewFieldObject(Point{int16_t(global.x), int16_t(global.y)});
  } else {
    PlaceNewPart(file, point, int16_t(point.v - StatusRegions[kPartTool].top));
  }
  PopCursor();
  return true;
}

// The dragged tools are tried first, as they never become the current tool. For the others the
// choice is made on release inside the button; a press let go elsewhere is used up and changes
// nothing.
bool ToolPanelClick(FileRecord* file, Point point) {
  if (DraggableToolClick(file, point)) return true;
  WindowFrameState* state = FrameStateOf(file);
  for (int16_t tool = 1; tool <= kToolCount; ++tool) {
    const Rect& button = StatusRegions[kFirstToolRegion + tool - 1];
    if (!Inside(button, point)) continue;
    if (!TrackPress(file, button, point)) return true;
    const uint32_t now = TickCount();
    // The unsigned difference stays right when the tick counter wraps around. Whether a second
    // click in time locks the tool is decided by ToolLockedByClick, with the lock preference.
    const bool within = gLastToolClick != 0 && now - gLastToolClick <= GetDblTime();
    const Boolean locked = ToolLockedByClick(tool, state->tool, state->toolLocked,
                                             (PreferenceFlags & kPrefLockTools) != 0, within);
    // Saved only on a real change. The second click of a double click finds the tool already
    // current and must not overwrite the one to go back to.
    if (tool != state->tool) {
      gPreviousTool = state->tool;
      gPreviousToolLocked = state->toolLocked;
    }
    state->tool = tool;
    state->toolLocked = locked;
    gLastToolClick = now;
    InvalidateStatusArea(file);
    return true;
  }
  return false;
}

// Tests from the most particular part to the least: number box, knob, track, then the two pages.
// The position comes from StatusBookPosition, so the same code serves records, requests, Preview
// pages and layouts.
bool BookClick(FileRecord* file, Point point) {
  if (!StatusShown(file) || !Inside(StatusRegions[17], point)) return false;
  int32_t current, count;
  StatusBookPosition(file, &current, &count);
  if (Inside(StatusRegions[kNumberBox], point)) {
    // A second press in the box while a number is being typed leaves the entry as it is.
    if (!EnteringBookNumber(file)) BeginBookNumberEntry(file, current);
    return true;
  }
  const Rect& track = StatusRegions[kTrack];
  // With a single record, request, page or layout the knob has nowhere to go, and the track takes
  // no press.
  if (count > 1 && Inside(track, point)) {
    const int16_t range = BookKnobRange(int16_t(track.bottom - track.top), StatusScale);
    const int16_t offset = BookKnobOffset(range, current, count);
    // The table keeps the knob at the track's start, so a copy is moved by the current offset
    // before the hit test. Changing the table entry itself would add the offset again at each
    // press.
    Rect knob = StatusRegions[kKnob];
    knob.top = int16_t(knob.top + offset);
    knob.bottom = int16_t(knob.bottom + offset);
    int32_t number;
    if (Inside(knob, point)) {
      number = DragKnob(file, current, count, point);
    } else {
      // A press beside the knob goes straight to the number at that height. The point is inside
      // the track, so the offset cannot be negative, but below the knob's travel it is cut to
      // range, which is the end of the book.
      int32_t at = point.v - track.top;
      if (at > range) at = range;
      number = BookNumberAtOffset(int16_t(at), range, count);
    }
    GoToStatusNumber(file, number, current, count);
    return true;
  }
  // The upper page answers only when there is something before the current number, the lower one
  // only when something follows.
  if (current > 1 && Inside(StatusRegions[kUpperPage], point)) {
    if (TrackPress(file, StatusRegions[kUpperPage], point)) StepBook(file, 0);
    return true;
  }
  if (current < count && Inside(StatusRegions[kLowerPage], point)) {
    if (TrackPress(file, StatusRegions[kLowerPage], point)) StepBook(file, 1);
    return true;
  }
  return false;
}

}  // namespace

// Also the entry for keys and script steps, which pass a control's top left corner with
// fromKeyboard set; no button is down then, so tracking is skipped. The answer is true as soon as
// a control was hit, whether or not it did anything.
Boolean BottomBarClick(FileRecord* file, Point point, Boolean fromKeyboard) {
  if (!file || !FrameStateOf(file)) return 0;
  LayoutBottomBar(file);
  const int16_t order[] = {kZoomBox, kZoomOut, kZoomIn, kStatusSwitch, kModePopUp, kPartLabelSwitch};
  for (int16_t region : order) {
    if (!Inside(StatusRegions[region], point)) continue;
    // Outside Layout mode the part label switch is not there, so the press is left to the caller.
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
        // A locked status switch still uses up the press but does not toggle.
        if (!(FrameViewOptions(file) & kViewStatusLocked)) ShowStatusArea(file, 1, 0);
        break;
      case kModePopUp:
        ModePopUp(file);
        break;
      default:
        TogglePartLabelOrientation(file);
        break;
    }
    return 1;
  }
  return 0;
}

void LayoutPopUpClick(FileRecord* file) {
  HWND window = WindowOf(file);
  MenuHandle menu = window ? PrepareLayoutsMenu(file) : nullptr;
  if (!menu) return;
  Rect region;
  LayoutPopUpRegion(file, &region);
  POINT at{region.right + 1, region.top + 1};
  ClientToScreen(window, &at);
  const uint32_t chosen = DoPopUpMenu(0, window, 0, 2, int16_t(at.x), int16_t(at.y), menu);
  // The low word of the answer is the item, which is the layout's number in the menu. Closing the
  // menu or choosing the current layout changes nothing.
  int32_t position = int32_t(chosen & 0xFFFF);
  if (chosen == 0 || position == file->currentLayoutNumber) return;
  unsigned char key[256];
  // The key is a length byte and its characters, hence the + 1; 256 bytes hold the longest one. It
  // starts as the current layout's key, and LayoutNameByNumber is then given it with the number.
  std::memcpy(key, file->currentLayoutKey, size_t(file->currentLayoutKey[0]) + 1);
  LayoutNameByNumber(key, &position, file);
  GoToLayout(file, key);
  DrawStatusLayoutPopup(file);
}

// The bottom bar is asked before the strip's bounds are tested, so its controls answer wherever
// they lie. Within the strip the layout pop-up comes first, then the parts of the current mode.
// Nothing is taken while a script is running.
void StatusAreaClick(FileRecord* file, Point point) {
  if (!file || ScriptEngine.running) return;
  LayoutBottomBar(file);
  if (BottomBarClick(file, point, 0)) return;
  Rect strip;
  StatusStripRect(file, &strip);
  if (point.h < 0 || point.h >= strip.right || point.v < 0 || point.v >= strip.bottom) return;
  Rect popUp;
  LayoutPopUpRegion(file, &popUp);
  if (Inside(popUp, point)) {
    LayoutPopUpClick(file);
    return;
  }
  if (file->mode == kLayoutMode) {
    if (BookClick(file, point)) return;
    // In Layout mode the book is tried before this commit, the tools and the format panel after
    // it: an edit that cannot be closed keeps the tool from changing under it.
    if (!DeactivateFieldEditor(file, 1)) return;
    if (ToolPanelClick(file, point)) return;
    FormatPanelClick(file, point);
    return;
  }
  if (ModeButtonClick(file, point)) return;
  BookClick(file, point);
}

void SelectLayoutTool(FileRecord* file, int16_t tool, Boolean lock) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state) return;
  // ChooseLayoutTool sees the window's tool together with the previous one, which all windows
  // share, and all four values are written back, since going back may change both.
  ToolChoice choice{state->tool, state->toolLocked, gPreviousTool, gPreviousToolLocked};
  ChooseLayoutTool(&choice, tool, lock, (PreferenceFlags & kPrefLockTools) != 0);
  state->tool = choice.current;
  state->toolLocked = choice.currentLocked;
  gPreviousTool = choice.previous;
  gPreviousToolLocked = choice.previousLocked;
  InvalidateStatusArea(file);
}

void PerformFindButton(FileRecord* file) {
  if (file) PressFindOrContinue(file, 1);
}

void CancelPausedScriptButton(FileRecord* file) {
  if (file) PressCancel(file, 1);
}

// Works out the new scroll position from the old zoom before storing the new one. An out-of-range
// percent is brought into range, not refused. It does not touch the remembered zoom or the field
// editor; ZoomPress and ScriptSetZoom see to those.
void SetWindowZoom(FileRecord* file, int16_t percent) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state || !file->window) return;
  if (percent < kMinimumZoom) percent = kMinimumZoom;
  const int16_t limit = ZoomLimit();
  if (percent > limit) percent = limit;
  // Zero stands for 100 here too, and must not reach the division by old below.
  const int16_t old = file->zoom ? file->zoom : int16_t(100);
  int16_t h;
  int32_t v;
  if (file->mode == kLayoutMode) {
    Rect content;
    WindowContentRect(file, &content);
    Point centre{0, 0};  // the layout's origin while no insertion point is kept
    LayoutInsertionPoint(file, &centre);
    h = CentredScrollPosition(centre.h, int16_t(content.right - content.left), old, percent);
    v = CentredScrollPosition(centre.v, int16_t(content.bottom - content.top), old, percent);
  } else {
    h = KeptScrollPosition(HorizontalScrollValue(file), old, percent);
    // Goes through the unzoomed position: 300 at 150 percent is 200, which at 200 percent becomes
    // 400. The product is taken in 64 bits because a long list's scroll value times 100 can pass
    // 32 bits.
    v = int32_t(int64_t(VerticalScrollValue(file)) * 100 / old * percent / 100);
  }
  if (h < 0) h = 0;
  if (v < 0) v = 0;
  // The new zoom is stored before the scroll ranges are updated and the content is redrawn, so
  // both work at the new size.
  file->zoom = percent;
  UpdateScrollRanges(file, &h, &v);
  state->zoomChanged = 1;
  // The tab-order numbers sit on the objects: they move with the zoom.
  if (file->mode == kLayoutMode && TabOrderModeOn()) DrawTabOrderMarks(file, 1);
  InvalidateWindowContent(file);
  DrawBottomBar(file);
}

void ScriptSetZoom(FileRecord* file, int16_t zoom, Boolean lock) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state) return;
  // The lock is set before the zoom step, since ZoomPress reads it from the view options when it
  // builds its state.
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
    // Remembers the zoom as SetWindowZoom stored it, which may have been cut to the limit, not the
    // number the step asked for.
    state->rememberedZoom = file->zoom;
    return;
  }
  // Reached when the zoom is already right or the edit could not be closed; the lock may still
  // have changed, so the bar is redrawn.
  DrawBottomBar(file);
}

// Function keys come first, then Find mode's command keys, then a book number being typed, and
// last Escape and Enter. The order matters: during number entry Escape and Enter belong to the
// number unless BookNumberKey passes them on.
void StatusAreaKey(FileRecord* file, int16_t key, uint16_t modifiers) {
  if (!file || !FrameStateOf(file)) return;
  LayoutBottomBar(file);
  if (modifiers & kFunctionKeyModifier) {
    if (key == kVkF2 && StatusShown(file)) LayoutPopUpClick(file);
    if (key == kVkF3) {
      const Rect& r = StatusRegions[(modifiers & kShiftModifier) ? kZoomOut : kZoomIn];
      BottomBarClick(file, Point{r.left, r.top}, 1);
    }
    return;
  }
  // Characters come in the low byte of the key message (Escape with its key code above).
  key = int16_t(key & 0xFF);
  WindowFrameState* state = FrameStateOf(file);
  const bool shown = StatusShown(file);
  if (file->mode == kFindMode && shown && (modifiers & kCommandModifier)) {
    if (key == 'o' || key == 'O') {
      // The key is used up even when the editor refuses to close.
      if (DeactivateFieldEditor(file, 0)) {
        SetRequestOmit(file, 1, 0);
        InvalidateStatusArea(file);
      }
      return;
    }
    if (key == 'm' || key == 'M') {
      SymbolsPopUp(file);
      return;
    }
  }
  int32_t current, count;
  StatusBookPosition(file, &current, &count);
  if (EnteringBookNumber(file)) {
    switch (BookNumberKey(state->numberText, key)) {
      case BookKeyResult::kEdited:
        InvalidateStatusArea(file);
        return;
      case BookKeyResult::kRefused:
        SysBeep(1);
        return;
      case BookKeyResult::kCancel:
        EndBookNumberEntry(file);
        return;
      case BookKeyResult::kGo: {
        // The number is read out before the entry is ended, as it lives in the entry's own text.
        // Zero goes nowhere; in Preview and Layout mode GoToStatusNumber cuts a number past the
        // end to the count.
        const int32_t number = TypedBookNumber(state->numberText);
        EndBookNumberEntry(file);
        if (number > 0) GoToStatusNumber(file, number, current, count);
        return;
      }
      case BookKeyResult::kNotMine:
        break;
    }
  }
  if (key == kEscapeKey) {
    if (shown) BeginBookNumberEntry(file, current);
    return;
  }
  // Does nothing unless a script is paused or the window is in Find mode.
  if (key == kEnterChar || key == kReturnChar) PerformFindButton(file);
}

void StatusAreaCursor(Point point, FileRecord* file) {
  const WindowFrameState* state = FrameStateOf(file);
  // Starts empty, so without a file no point is inside and the arrow is set.
  Rect strip{};
  if (file) StatusStripRect(file, &strip);
  uint8_t kind = kArrowCursor;
  if (state && Inside(strip, point)) {
    if (EnteringBookNumber(file) && Inside(StatusRegions[kNumberBox], point))
      kind = kIBeamCursor;
    else if (file->mode == kLayoutMode &&
             (Inside(StatusRegions[kFieldTool], point) || Inside(StatusRegions[kPartTool], point)))
      kind = kHandCursor;  // "Field" and "Part" are dragged onto the layout
  }
  SetCursorKind(kind);
}
