/*
 * Shows one of the program's menus as a pop-up and returns the choice. DoPopUpMenu either hands
 * the menu to the toolbox's pop-up or puts it and its submenus in the menu list, tracks the native
 * menu, has PopUpChoice translate the command and takes the insertions out again. PopUpMenuInPort
 * only finds the owner window from the current port. Once the menu is known not to be null,
 * PopUpMenuInProgress is set, and both paths clear it before returning.
 */
#include "popup_menus.h"

#include <windows.h>

#include <vector>

#include "app_globals.h"
#include "document_tables.h"
#include "popup_choice.h"

Rect PopUpExclusionRect = {0, 0, 0, 0};
Boolean PopUpMenuInProgress = 0;

namespace {

constexpr int kExclusionMargin = 50;

// Menus put into the menu list for the time of the pop-up, to be taken out again.
struct Prepared {
  std::vector<int16_t> inserted;
};

// Every submenu the menu opens must be in the menu list for the native pop-up to show
// it; a menu already there (the bar's, the attribute menus) stays where it is.
void Prepare(MenuHandle menu, Prepared* p, int depth) {
  // The depth limit ends the recursion even if a submenu leads back to a menu above it.
  if (!menu || depth > 8) return;
  const int16_t id = GetMenuID(menu);
  const int16_t kind = PopUpMenuKind(id);
  // Only menus inserted here are recorded, so Undo leaves alone those that were in the list
  // before. Kind 1 menus are not inserted, but their submenus are still visited.
  if (kind != 1 && ML_GetMHandle(id) != menu) {
    M_InsertMenu(menu, -1);
    p->inserted.push_back(id);
  }
  const int16_t count = CountMItems(menu);
  for (int16_t item = 1; item <= count; ++item) {
    int16_t cmd = 0, mark = 0;
    GetItemCmd(menu, item, &cmd);
    // Command 27 marks an item that opens a submenu; its mark is then the submenu's menu id.
    if (cmd != 27) continue;
    GetItemMark(menu, item, &mark);
    MenuHandle sub = ML_GetMHandle(mark);
    if (sub) Prepare(sub, p, depth + 1);
    SetItemMark(menu, item, mark);
    SetItemCmd(menu, item, cmd);
  }
}

void Undo(const Prepared& p, MenuHandle menu, uint16_t flags) {
  // Taken out in reverse order, so submenus go before the menu that opens them.
  for (auto it = p.inserted.rbegin(); it != p.inserted.rend(); ++it) ML_DeleteMenu(*it);
  if (flags & kPopUpRecalcSize) RecalcMenuSize(menu);
}

// The menu's current item: the checked one, else the first.
int16_t CurrentItem(MenuHandle menu) {
  const int16_t count = CountMItems(menu);
  for (int16_t item = 1; item <= count; ++item) {
    int16_t cmd = 0, mark = 0;
    GetItemCmd(menu, item, &cmd);
    GetItemMark(menu, item, &mark);
    // The mark of a submenu item is a menu id and not a check, so such items are passed over.
    if (cmd != 27 && mark != 0) return item;
  }
  return 1;
}

// Takes a stray command of the pop-up from the frame's queue.
void DropStrayCommands(HWND frame) {
  MSG msg;
  // Looks before removing, so a genuine command at the head of the queue stays there and ends the
  // loop.
  while (PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) &&
         LOWORD(msg.wParam) == 0xFFFF)
    PeekMessageA(&msg, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE);
}

}  // namespace

uint32_t DoPopUpMenu(int32_t passOn, void* owner, uint16_t flags, int16_t button, int16_t left,
                     int16_t top, MenuHandle menu) {
  if (!menu) return 0;
  PopUpMenuInProgress = 1;
  HWND captured = GetCapture();
  DWORD pid = 0;
  if (captured) GetWindowThreadProcessId(captured, &pid);
  if (captured && pid == GetCurrentProcessId()) ReleaseCapture();

  const int16_t id = GetMenuID(menu);
  const int16_t kind = PopUpMenuKind(id);
  if (UsesToolboxPopUp(kind, WindowsVersion)) {
    const uint32_t chosen = ML_PopUpMenuSelect(menu, top, left, owner, FrameWindow, button,
                                               passOn, flags);
    PopUpMenuInProgress = 0;
    return chosen;
  }
  Prepared prepared;
  Prepare(menu, &prepared, 0);

  // The owner is used only when there is no frame window.
  HWND frame = static_cast<HWND>(FrameWindow ? FrameWindow : owner);
  TPMPARAMS params{};
  params.cbSize = sizeof params;
  bool exclude = true;
  if (flags & kPopUpUseExclusionRect) {
    params.rcExclude = {PopUpExclusionRect.left, PopUpExclusionRect.top, PopUpExclusionRect.right,
                        PopUpExclusionRect.bottom};
  } else if (IsWindows95) {
    exclude = false;
  } else {
    // A square of 100 pixels around the point: 200, 120 gives 150, 70 to 250, 170.
    params.rcExclude = {left - kExclusionMargin, top - kExclusionMargin, left + kExclusionMargin,
                        top + kExclusionMargin};
  }
  UINT track = TPM_LEFTALIGN | TPM_RETURNCMD;
  if (button != 2) track |= TPM_RIGHTBUTTON;
  int y = top;
  // Raises the menu until the current item lies at the point: with rows of 20 pixels and item 3
  // current, y moves up by 40. Windows 95 aligns the menu's bottom edge with the point instead.
  if (flags & kPopUpCurrentItemAtPoint) {
    if (IsWindows95)
      track |= TPM_BOTTOMALIGN;
    else
      y -= GetSystemMetrics(SM_CYMENU) * (CurrentItem(menu) - 1);
  }
  HMENU native = static_cast<HMENU>(ML_GetMenuWindowsHandle(menu));
  UINT command = 0;
  if (native)
    command = UINT(TrackPopupMenuEx(native, track, left, y, frame, exclude ? &params : nullptr));
  // Stray commands are cleared before PopUpChoice, which may run the font dialog.
  if (frame) DropStrayCommands(frame);
  const uint32_t result = PopUpChoice(kind, id, command);
  Undo(prepared, menu, flags);
  PopUpMenuInProgress = 0;
  return result;
}

uint32_t PopUpMenuInPort(uint16_t flags, int16_t button, int32_t, int16_t left, int16_t top,
                         MenuHandle menu) {
  HWND owner = CurrentPort && CurrentPort->dc ? WindowFromDC(static_cast<HDC>(CurrentPort->dc))
                                              : nullptr;
  return DoPopUpMenu(0, owner, flags, button, left, top, menu);
}

void RecalcMenuSize(MenuHandle menu) { ML_CalcMenuSize(menu, 0); }

void SetSizeItemStyle(int16_t, int16_t, MenuHandle) {}
