// The document window procedure ("ZTDB3DOC", MDI children of the frame): the messages it
// handles itself, and the routing of keys and presses into the program's events.
#include <windows.h>

#include "app_globals.h"
#include "container_services.h"
#include "dialogs.h"
#include "document_keys.h"
#include "document_tables.h"
#include "document_window_rules.h"
#include "document_windows.h"
#include "edit_session.h"
#include "file_record.h"
#include "frame_queries.h"
#include "frame_work.h"
#include "system_command_help.h"
#include "help.h"
#include "palette_menus.h"
#include "popup_menus.h"
#include "pending_services.h"
#include "port_stack.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_events.h"
#include "tb_system.h"
#include "tb_time.h"
#include "tb_window_record.h"
#include "window_procedures.h"
#include "window_scroll_bars.h"
#include "window_search.h"

namespace {

// Receives the messages of each document window and acts on them, hands them to the MDI default
// procedure, or turns them into the program's own key and mouse calls. HandleMessage first offers
// a message to the modal filter, then looks up the window's record and file, either of which can
// be null. Keys go on through KeyDown, presses through MouseEvent to DocumentMouseDown, and
// changes of the active window through MdiActivate. Script state, help mode and the record's
// visible flag decide whether a message is acted on, so their tests must come before the work they
// guard.
constexpr UINT kHaltScriptMessage = 0x402;
// Set while a press handled by MouseEvent holds the capture. A press handled inside another one
// clears it, and the outer one then skips its release.
Boolean gMouseCaptured = 0;

// Finds nothing until WM_CREATE has stored the handle, so earlier messages run with a null record.
// The test of kind passes over a handle left in a freed slot.
WindowRecord* RecordOf(HWND hwnd) {
  if (!WindowTable || !hwnd) return nullptr;
  for (int16_t i = 0; i < kDocumentSlots; ++i)
    if (WindowTable[i].kind == kWindowKindDocument && WindowTable[i].window == hwnd)
      return &WindowTable[i];
  return nullptr;
}

// A window without a record counts as hidden too, so callers that return on true may use the
// record afterwards.
bool CreatedHidden(WindowRecord* window) {
  const DocumentWindowState* state = WindowStateOf(FileRecordOfWindow(window));
  return !window || (state && state->createdHidden);
}

HWND Client() { return static_cast<HWND>(MdiClientWindow); }

LRESULT Default(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefMDIChildProcA(hwnd, message, wParam, lParam);
}

// UpdateWindow sends WM_PAINT directly when an update region stands, so the paint is handled
// before the caller goes on to the click.
void MoveAndPaintUpdate(HWND hwnd, WindowRecord* window) {
  ML_MoveUpdateRgn(window);
  UpdateWindow(hwnd);
}

// Takes the cases by priority: a running script, then help, then the document. Nearly every path
// returns 0 to keep the key from the default procedure; the key that turns help mode on is the
// exception.
LRESULT KeyDown(HWND hwnd, WindowRecord* window, WPARAM wParam, LPARAM lParam) {
  FileRecord* file = FileRecordOfWindow(window);
  if (ScriptEngine.running) {
    // A key while a script runs ends an object's in-place session, so the script goes on.
    constexpr uint16_t kOleActiveInPlace = kEditOleLoaded | kEditOleInPlace;
    // Comparing with the whole mask demands both bits; a test for nonzero would pass with either
    // one.
    if ((Edit.flags & kOleActiveInPlace) == kOleActiveInPlace) {
      DeactivateFieldEditor(file, 1);
      return 0;
    }
    if (wParam == VK_ESCAPE && !ScriptEngine.userAbortOff)
      PostMessageA(static_cast<HWND>(FrameWindow), kHaltScriptMessage, 0, 0);
    return 0;
  }
  if (wParam == VK_F1 || (wParam == VK_ESCAPE && HelpMode)) {
    if (wParam == VK_ESCAPE) {
      MSG pending;
      // Escape's WM_CHAR is already queued by TranslateMessage. Left there, it would arrive after
      // help mode ends as typed character 27.
      PeekMessageA(&pending, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE);
    }
    const Boolean before = HelpMode;
    HandleHelpKey(int16_t(wParam), GetKeyState(VK_SHIFT) < 0, FrameWindow);
    // Only the key that entered context-help mode goes on.
    if (!before && HelpMode) return Default(hwnd, WM_KEYDOWN, wParam, lParam);
    return 0;
  }
  if (!file || IsIconic(hwnd) || SystemDialogOpen) return 0;
  int16_t key = int16_t(wParam);
  Boolean functionKey = 0;
  int32_t param = int32_t(lParam);
  if (!MapDocumentKey(&key, &functionKey, &param)) return 0;
  SetCurrentFile(file);
  const bool control = GetKeyState(VK_CONTROL) < 0;
  switch (key) {
    case kHomeKey:
    case kEndKey:
      ScrollBarAction(file, 1, key);
      return 0;
    case kPageUpKey:
      ScrollBarAction(file, control ? 0 : 1, 22);
      return 0;
    case kPageDownKey:
      ScrollBarAction(file, control ? 0 : 1, 23);
      return 0;
    default:
      DocumentKeyEvent(functionKey, key, param, file);
      return 0;
  }
}

void SystemMenuItem(HMENU menu, UINT command, bool enabled) {
  EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// Windows also asks this on plain mouse movement, so the button is read separately through
// GetAsyncKeyState. The default answer is obtained first and returned unless the chosen route
// replaces it with HTNOWHERE.
LRESULT HitTest(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT hit = Default(hwnd, WM_NCHITTEST, wParam, lParam);
  WindowRecord* front = FrontDocumentWindow();
  HWND frontWindow = front ? static_cast<HWND>(front->window) : nullptr;
  RECT r{};
  if (frontWindow) GetWindowRect(frontWindow, &r);
  // The casts to short keep the sign for monitors left of or above the main one: 0xFFF6 is -10,
  // not 65526.
  const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
  HitTestFacts facts{};
  facts.frontExists = frontWindow != nullptr;
  facts.self = hwnd == frontWindow;
  facts.outside = frontWindow && !PtInRect(&r, p);
  facts.leftDown = GetAsyncKeyState(VK_LBUTTON) < 0;
  facts.scriptPaused = ScriptEngine.paused;
  facts.dragUnderWay = DragUnderWay();
  facts.popUpTracked = PopUpMenuInProgress;
  facts.scriptRunning = ScriptEngine.running;
  facts.modelessDialog = ModelessDialog != nullptr;
  switch (DocumentHitTestRoute(facts, TickCount())) {
    case HitTestRoute::kNowhere:
      return HTNOWHERE;
    case HitTestRoute::kDefaultNoMinimise:
      return hit == HTMINBUTTON ? HTNOWHERE : hit;
    case HitTestRoute::kCommit: {
      const bool refused = !DeactivateFieldEditor(FileRecordOfWindow(front), 1);
      // Taken after the commit, so the time the commit needed lies before the tick, and taken even
      // when the commit was refused.
      LastOutsidePressTick = TickCount();
      return refused ? HTNOWHERE : hit;
    }
    case HitTestRoute::kTakeTick:
      LastOutsidePressTick = TickCount();
      return hit;
    case HitTestRoute::kDefault:
      break;
  }
  return hit;
}

// Windows sends this to the losing window and then to the gaining one. Going from A to B, A's call
// sets ActiveDocumentWindow to null and B's call sets it to B.
LRESULT MdiActivate(HWND hwnd, WindowRecord* window, WPARAM wParam, LPARAM lParam) {
  if (CreatedHidden(window)) return 0;
  HWND losing = reinterpret_cast<HWND>(wParam);
  HWND gaining = reinterpret_cast<HWND>(lParam);
  switch (DocumentActivationStep(window, RecordOf(losing))) {
    case ActivationStep::kReactivateLoser:
      // Posted, so that the activation under way finishes before the losing window is asked
      // forward again.
      PostMessageA(Client(), WM_MDIACTIVATE, WPARAM(losing), 0);
      return 0;
    case ActivationStep::kIgnored:
    case ActivationStep::kRefused:
      return 0;
    case ActivationStep::kProceed:
      break;
  }
  const bool gains = gaining == hwnd;
  ActiveDocumentWindow = gains ? window : nullptr;
  // Minimising clears the visible flag, so a minimised window needs the second test to be
  // activated at all.
  if (window && (window->visible || (IsWindowVisible(hwnd) && IsIconic(hwnd)))) {
    ActivateDocumentWindow(window, gains ? 1 : 0);
    if (gains) SetFocus(hwnd);
  }
  return 0;
}

void MouseEvent(HWND hwnd, WindowRecord* window, bool right, WPARAM wParam, LPARAM lParam) {
  FileRecord* file = FileRecordOfWindow(window);
  if (!file) return;
  // The focus comes first because the point is shifted further down by the origin of CurrentPort.
  FocusFileWindow(file, 1);
  EventRecord event{kMouseDownEvent, 0, TickCount(), {0, 0}, 0};
  // The mouse path gives Control as the command modifier, unlike the key path.
  if (wParam & MK_CONTROL) event.modifiers |= kCommandModifier;
  if (wParam & MK_SHIFT) event.modifiers |= kShiftModifier;
  // The mouse message carries no flag for Alt, so its state is asked for separately.
  if (GetAsyncKeyState(VK_MENU) < 0) event.modifiers |= kOptionModifier;
  // A right press travels the same path as a left one and differs by this modifier.
  if (right) event.modifiers |= kControlModifier;
  SetCapture(hwnd);
  gMouseCaptured = 1;
  Point where{int16_t(short(LOWORD(lParam))), int16_t(short(HIWORD(lParam)))};
  // Client coordinates become port coordinates: h = 20 with an origin of 300 gives 320. Without a
  // port the point stays as it came.
  if (CurrentPort) {
    where.h = int16_t(where.h + CurrentPort->origin.h);
    where.v = int16_t(where.v + CurrentPort->origin.v);
  }
  event.where = where;
  DocumentMouseDown(window, &event);
  if (gMouseCaptured) {
    ReleaseCapture();
    gMouseCaptured = 0;
  }
}

LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    uint32_t filtered = message;
    // The filter sets the number to 0 when it has dealt with the message, and its result is then
    // the answer.
    intptr_t result = ModalFrameMessageFilter(hwnd, MdiClientWindow, &filtered, wParam, lParam, 1);
    if (filtered == 0) return result;
  }
  if (Edit.flags & kEditMovieLoaded) IdleActiveMovie();  // the edited field's movie plays on
  WindowRecord* window = RecordOf(hwnd);
  FileRecord* file = FileRecordOfWindow(window);
  switch (message) {
    case WM_CHILDACTIVATE: {
      if (CreatedHidden(window) || ScriptEngine.paused) return 0;
      LRESULT result = Default(hwnd, message, wParam, lParam);
      // Set when a close command passes, and used up by the next child activation that gets this
      // far. WM_NCACTIVATE with TRUE has that window's title bar drawn as active.
      if (DocumentClosingFlag) {
        DocumentClosingFlag = 0;
        if (IsIconic(hwnd)) PostMessageA(hwnd, WM_MDIACTIVATE, WPARAM(hwnd), 0);
        PostMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
      }
      return result;
    }
    case WM_SYSCOMMAND: {
      // Windows uses the low four bits itself, so 0xF012 has to be read as 0xF010.
      const uint16_t command = uint16_t(wParam & 0xFFF0);
      if (TakeSystemCommandRoute(
              RouteSystemCommand(command, FrameHelpFacts{HelpMode, F1HelpState, ScriptEngine.running})))
        return 0;
      if (ValueListPopupOpen()) EndValueListPopup();
      if (SystemCommandRefused(file, command)) return 0;
      if (command == kScClose) DocumentClosingFlag = 1;
      // The flags change only once nothing can refuse the command, and before the default
      // procedure runs, since the size and paint messages it causes test them.
      if (window && command == kScRestore) window->visible = 1;
      if (window && command == kScMinimize) window->visible = 0;
      return Default(hwnd, message, wParam, lParam);
    }
    case WM_CLOSE:
      if (ModelessDialog) return 0;
      if (ScriptEngine.paused && ScriptEngine.userAbortOff) {
        SysBeep(1);
        return 0;
      }
      // The message does not go on to the default procedure, which would destroy the window;
      // closing is left to this command.
      CloseWindowCommand(file);
      return 0;
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // For an MDI child the creation parameter is an MDICREATESTRUCT, and its lParam carries the
      // WindowRecord. RecordOf cannot supply it yet, because the handle is stored just below.
      const auto* mdi = static_cast<const MDICREATESTRUCTA*>(create->lpCreateParams);
      auto* record = mdi ? reinterpret_cast<WindowRecord*>(mdi->lParam) : nullptr;
      if (record) {
        record->window = hwnd;
        RECT r;
        GetClientRect(hwnd, &r);
        const Rect bounds{0, 0, int16_t(r.right), int16_t(r.bottom)};
        ML_OpenPort(&record->port, GetDC(hwnd), kScreenPortKind, &bounds);
        if (HPALETTE palette = static_cast<HPALETTE>(ProgramPalette())) {
          SelectPalette(static_cast<HDC>(record->port.dc), palette, FALSE);
          RealizePalette(static_cast<HDC>(record->port.dc));
        }
        record->eraseSuppressed = 0;
        ML_MoveUpdateRgn(record);
      }
      return Default(hwnd, message, wParam, lParam);
    }
    case WM_ERASEBKGND:
      if (window && window->visible) {
        // Answering 0 reports the background as not erased. UpdateDocumentWindow sets the flag
        // back to 0 after a full paint.
        if (window->eraseSuppressed) return 0;
        // The port's clip would keep the erase out of parts of the window; the next focus
        // selects it again.
        if (window->port.dc) SelectClipRgn(static_cast<HDC>(window->port.dc), nullptr);
      }
      return Default(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
      return KeyDown(hwnd, window, wParam, lParam);
    case WM_CHAR:
      if (!IsIconic(hwnd) && !ScriptEngine.running && !SystemDialogOpen && file)
        DocumentKeyEvent(0, int16_t(wParam & 0xFF), int32_t(lParam), file);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (HelpMode) {
        SetContextHelpMode(0);
        return 0;
      }
      if (ValueListPopupOpen()) EndValueListPopup();
      if (file) HandleScrollMessage(file, message == WM_VSCROLL, wParam, lParam);
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (ClickIgnoreCount != 0) return 0;
      // In context-help mode a press on the title bar or a border only ends the mode.
      if (message == WM_NCLBUTTONDOWN && HelpMode && !IsClientHitCode(int16_t(wParam))) {
        SetContextHelpMode(0);
        return 0;
      }
      // Moving and sizing still work beside a modeless dialog. A close is turned down under
      // WM_CLOSE.
      if (ModelessDialog && (wParam == HTSYSMENU || wParam == HTMINBUTTON)) return 0;
      return Default(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (ClickIgnoreCount != 0) return 0;
      // In help mode the press asks about the place clicked and never reaches the document.
      if (HelpMode) {
        DocumentHelpClick(Point{int16_t(short(LOWORD(lParam))), int16_t(short(HIWORD(lParam)))}, window);
        return 0;
      }
      if (ValueListPopupOpen()) EndValueListPopup();
      MoveAndPaintUpdate(hwnd, window);
      MouseEvent(hwnd, window, false, wParam, lParam);
      return 0;
    case WM_CONTEXTMENU: {
      // Only the keyboard's request (no position) is the window's own to answer.
      if (lParam != LPARAM(-1)) return Default(hwnd, message, wParam, lParam);
      if (ValueListPopupOpen()) EndValueListPopup();
      // The point is packed the way a mouse message carries it, so MouseEvent adds the port's
      // origin as for a real press. The 0 means neither Shift nor Control.
      Point where{};
      if (file && KeyboardContextPoint(file, &where))
        MouseEvent(hwnd, window, true, 0, MAKELPARAM(uint16_t(where.h), uint16_t(where.v)));
      return 0;
    }
    case WM_RBUTTONDOWN:
      if (ClickIgnoreCount != 0) return 0;
      if (ValueListPopupOpen()) EndValueListPopup();
      MouseEvent(hwnd, window, true, wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      if (CreatedHidden(window)) return 0;
      ActiveDocumentWindow = window;
      if (window->visible &&
          !(file->pendingWork & kPendingCloseNow)) {
        MoveAndPaintUpdate(hwnd, window);
        ActivateDocumentWindow(window, 1);
      }
      return Default(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
      return HitTest(hwnd, wParam, lParam);
    case WM_MDIACTIVATE:
      return MdiActivate(hwnd, window, wParam, lParam);
    case WM_PAINT:
      // A window marked invisible is left to the default procedure, which validates the region; a
      // region left standing would bring WM_PAINT back without end.
      if (window && window->visible) {
        UpdateDocumentWindow(window, 0);
        return 0;
      }
      return Default(hwnd, message, wParam, lParam);
    case WM_GETMINMAXINFO:
      if (!(window && window == ActiveDocumentWindow && IsZoomed(hwnd)))
        AdjustMinTrackSize(reinterpret_cast<void*>(lParam), 0);
      return Default(hwnd, message, wParam, lParam);
    case WM_QUERYOPEN:
      // Windows asks this before opening a minimised window, so the flag is set even when no
      // restore command came through WM_SYSCOMMAND.
      if (window) window->visible = 1;
      return Default(hwnd, message, wParam, lParam);
    case WM_SIZE:
      if (window) {
        // The port follows the client area, at the origin it has.
        GrafPort& port = window->port;
        // With portRect.left at 300 and a client width of 640, right becomes 940, so a scrolled
        // port keeps its place.
        port.portRect.right = int16_t(port.portRect.left + LOWORD(lParam));
        port.portRect.bottom = int16_t(port.portRect.top + HIWORD(lParam));
        if (file) ComputeContentRect(file);
      }
      // Minimising is left out, as there is no content area to lay out then.
      if (window && window->visible && (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)) {
        InvalidateResizedEdges(file);
        LayoutScrollBars(file, 0);
      }
      // Posted, so the menus are adjusted after this size change has been handled.
      PostMessageA(static_cast<HWND>(FrameWindow), kAdjustAllMenusMessage, 0, 0);
      return Default(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
      ML_FixCursor();
      // The pointer is the front window's, whichever window the mouse is over.
      AdjustDocumentCursor(FrontNonFloatingWindow());
      return 0;
    case WM_MENUSELECT:
      if (HIWORD(wParam) & MF_SYSMENU) HighlightedMenuItem = kSystemMenuItem;
      return Default(hwnd, message, wParam, lParam);
    case WM_MEASUREITEM:
      if (MeasureOwnerDrawnMenuItem(reinterpret_cast<void*>(lParam))) return TRUE;
      return Default(hwnd, message, wParam, lParam);
    case WM_DRAWITEM:
      if (DrawOwnerDrawnMenuItem(reinterpret_cast<void*>(lParam))) return TRUE;
      return Default(hwnd, message, wParam, lParam);
    case WM_INITMENUPOPUP:
      // The high word is nonzero for the window menu; other pop-ups take the default path.
      if (HIWORD(lParam)) return AdjustSystemMenu(reinterpret_cast<HMENU>(wParam), hwnd);
      return Default(hwnd, message, wParam, lParam);
    case WM_MOVE: {
      LRESULT result = Default(hwnd, message, wParam, lParam);
      if (window) ML_MoveUpdateRgn(window);
      return result;
    }
    default:
      return Default(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Sets the window menu's items by script state each time the menu opens. While a script runs or is
// paused, moving on to the next window is grayed.
LRESULT AdjustSystemMenu(HMENU menu, HWND hwnd) {
  if (ScriptEngine.running) {
    SystemMenuItem(menu, SC_NEXTWINDOW, false);
  } else if (ScriptEngine.paused) {
    SystemMenuItem(menu, SC_MINIMIZE, false);
    SystemMenuItem(menu, SC_NEXTWINDOW, false);
  } else {
    // Enabled explicitly, because a gray set during a script stays in the menu until it is
    // changed.
    SystemMenuItem(menu, SC_NEXTWINDOW, true);
    SystemMenuItem(menu, SC_MINIMIZE, !IsIconic(hwnd));
    // A maximised window can be restored, but not moved, sized or maximised again.
    if (IsZoomed(hwnd)) {
      SystemMenuItem(menu, SC_RESTORE, true);
      SystemMenuItem(menu, SC_SIZE, false);
      SystemMenuItem(menu, SC_MOVE, false);
      SystemMenuItem(menu, SC_MAXIMIZE, false);
    }
  }
  return 1;
}

LRESULT CALLBACK DocumentWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Lives until the call returns, so it spans every early return in HandleMessage; a message
  // handled inside another gets its own guard.
  WindowProcDepthGuard depth;
  return HandleMessage(hwnd, message, wParam, lParam);
}
