// The procedures of the floating Size palette ("ZTDBFLOAT") and the value-list pop-up
// ("ZTDB3POPUPLIST"); the frame's is frame_window.cpp, the documents'
// document_window_proc.cpp.
#include <windows.h>

#include "app_globals.h"
#include "command_dispatch.h"
#include "dialogs.h"
#include "document_keys.h"
#include "document_tables.h"
#include "pending_services.h"
#include "popup_list_keys.h"
#include "port_stack.h"
#include "tb_events.h"
#include "tb_time.h"
#include "tb_window_record.h"
#include "tb_windows.h"
#include "window_procedures.h"

namespace {

constexpr int16_t kSizePaletteMenu = 24;  // its item 1 hides the palette
constexpr uint8_t kPaletteEditKind = 4;

// Finds the window record by its handle, or nil when the window is not in the list. Callers must
// allow for nil.
WindowRecord* ListedRecordOf(HWND hwnd) {
  for (WindowRecord* r = ML_FirstWindow(); r; r = GetNextWindowPtr(r))
    if (r->window == hwnd) return r;
  return nullptr;
}

HWND EditOwnerWindow() {
  return EditOwner && EditOwner->window ? static_cast<HWND>(EditOwner->window->window) : nullptr;
}

// Covers keys that produce no usable WM_CHAR; 0 means the palette ignores the key here.
int16_t PaletteKeyCode(WPARAM vk) {
  switch (vk) {
    case VK_LEFT:
      return kLeftArrowKey;
    case VK_RIGHT:
      return kRightArrowKey;
    case VK_UP:
      return kUpArrowKey;
    case VK_DOWN:
      return kDownArrowKey;
    case VK_DELETE:
      return kDeleteKey;
    default:
      return 0;
  }
}

}  // namespace

LRESULT CALLBACK FloatingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    uint32_t filtered = message;
    // The filter sees the message first. If it sets its copy to 0 it has dealt with the message,
    // and its result is returned unchanged.
    intptr_t result = ModalFrameMessageFilter(hwnd, MdiClientWindow, &filtered, wParam, lParam, 2);
    if (filtered == 0) return result;
  }
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  switch (message) {
    case WM_ACTIVATEAPP:
      // When the program becomes active, the frame is brought to the top without being moved,
      // resized or activated.
      if (wParam && FrameWindow)
        SetWindowPos(static_cast<HWND>(FrameWindow), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
      return 0;
    case WM_CLOSE:
      // Hides the palette through its menu command. Passed on to DefWindowProc, WM_CLOSE would
      // destroy the window.
      DoMenuCommand(nullptr, kSizePaletteMenu, 1);
      return 0;
    case WM_LBUTTONDOWN: {
      // With the mouse captured, the button's release arrives here even outside the palette.
      SetCapture(hwnd);
      WindowRecord* record = ListedRecordOf(hwnd);
      if (record) SetCurrentPort(&record->port);
      EventRecord event{kMouseDownEvent, 0, TickCount(), {0, 0}, 0};
      // The mouse position is a signed 16-bit value in client coordinates, and the port's origin
      // turns it into port coordinates. A low word of 0xFFFB is -5, which with an origin of 20
      // gives 15; without the cast to short it would count as 65531.
      event.where.h = int16_t(short(LOWORD(lParam)) + (record ? record->port.origin.h : 0));
      event.where.v = int16_t(short(HIWORD(lParam)) + (record ? record->port.origin.v : 0));
      SizePaletteMouseDown(&event);
      return 0;
    }
    case WM_LBUTTONUP:
      ReleaseCapture();
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        DeactivateFieldEditor(EditOwner, 0);
      } else if (int16_t key = PaletteKeyCode(wParam); key && EditKind == kPaletteEditKind) {
        SizePaletteKey(key, 0);
      }
      return 0;
    case WM_CHAR:
      // Characters go to the palette while it is being edited. A Tab is also accepted when no text
      // edit is active, so the keyboard can get into the palette.
      if (EditKind == kPaletteEditKind || (wParam == '\t' && ActiveTextEdit == nullptr)) {
        int16_t key = wParam == '\r' ? kEnterKey : int16_t(wParam & 0xFF);
        SizePaletteKey(key, shift ? kShiftModifier : 0);
      }
      return 0;
    case WM_PAINT: {
      GrafPtr saved = nullptr;
      GetCurrentPort(&saved);
      WindowRecord* record = ListedRecordOf(hwnd);
      // The port has not been changed yet, so nothing needs restoring; DefWindowProc then
      // validates the update region.
      if (!record) break;
      SetCurrentPort(&record->port);
      BeginUpdate(record);
      DrawSizePalette();
      EndUpdate(record);
      SetCurrentPort(saved);
      return 0;
    }
    case WM_MOUSEMOVE:
      ML_FixCursor();
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK PopupListWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN: {
      // The mapping only decides what the key means. The pop-up is ended here, and a follow-up key
      // may then go to the field.
      PopupKeyResult r = MapPopupListKey(int16_t(wParam), int32_t(lParam),
                                         GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                                         TickCount());
      if (!r.handled) return 0;
      // The field's window is read before the pop-up ends the edit state around it.
      HWND field = EditOwnerWindow();
      EndValueListPopup(&r.event, r.dismiss);
      // Posted rather than sent, so the field gets the Tab after this procedure has finished with
      // the pop-up.
      if (field && r.followUp == PopupKeyFollowUp::kNextField)
        PostMessageA(field, WM_KEYDOWN, VK_TAB, 0);
      if (field && r.followUp == PopupKeyFollowUp::kPassOn)
        PostMessageA(field, WM_KEYDOWN, wParam, lParam);
      return 1;
    }
    case WM_COMMAND:
    case WM_LBUTTONDBLCLK: {
      HWND field = EditOwnerWindow();
      // A choice by mouse carries no key, so a plain mouse-down event at 0, 0 stands for it.
      EventRecord choice{kMouseDownEvent, 0, TickCount(), {0, 0}, 0};
      EndValueListPopup(&choice, 0);
      // The Tab moves on from the field, as the next-field keys do above.
      if (field) PostMessageA(field, WM_KEYDOWN, VK_TAB, 0);
      return 0;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}
