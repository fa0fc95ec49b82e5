// The dialog manager: creation by number, the stack of nested dialogs, the modal loop,
// the dialog procedure of every dialog, the modal state that keeps the other windows
// quiet, disposal and alerts.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <new>
#include <vector>

#include "app_globals.h"
#include "clipboard_flavours.h"
#include "cursor_stack.h"
#include "dialog_fonts.h"
#include "dialog_records.h"
#include "document_tables.h"
#include "list_window.h"
#include "pending_services.h"
#include "port_stack.h"
#include "progress.h"
#include "script_engine.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_text.h"

// Runs numbered dialogs as ordinary Windows modeless windows and makes them behave modally.
// GetNewDialog disables the dialog below, creates the new window and links the two through a
// record in gDialogTable; ShowDialog fills in title, focus and default button. ModalDialog then
// pumps the thread's messages through StepOnce, while DialogProc leaves its findings in the shared
// ItemHit and DialogPainted for StepOnce to collect. DisposeDialog unwinds one level, so dialogs
// have to be disposed in the reverse order of their creation. ModalActivity carries activation and
// click state between DialogProc and ModalFrameMessageFilter.
DialogPtr CurrentDialog = nullptr;
int16_t ItemHit = 0;
int16_t AlertDepth = 0;
uint8_t ModalActivity = kActivityAppActive;
Boolean EnterPending = 0, EscapePending = 0, ItemHitsEnabled = 1, DialogPainted = 0,
        PopupDropped = 0;
Boolean NoDialogShown = 1;
Boolean SystemDialogOpen = 0;
void* SystemDialogWindow = nullptr;
ATOM ItemTypeAtom = 0, DlogVisibleAtom = 0, ItemEnableAtom = 0;

namespace {

constexpr int16_t kDoneList = 25000, kDoneItem = 1;
constexpr int16_t kCancelList = 11, kCancelItem = 3;
constexpr int16_t kCancelList2 = 60, kCancelItem2 = 71;
constexpr int16_t kProductList = 25002, kProductItem = 2;
constexpr int16_t kNoItemYet = 17229;  // 'CM': ModalDialogStep's "nothing"
constexpr uint32_t kSecondInstanceMessage = 0x5F7;

struct DialogPair {
  DialogRecord* record;
  HWND window;
};
std::vector<DialogPair> gDialogTable;
HWND gModelessStatus = nullptr;
// Counts down the allocations that may still succeed: at 0 AllocateDialogMemory returns null, and
// a negative value means no limit.
int32_t gAllocationsBeforeFailure = -1;

HWND Frame() { return static_cast<HWND>(FrameWindow); }

void BringToTopQuietly(HWND window) {
  if (window) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

// Tells a dialog that hangs on the frame from one opened on top of a system dialog; GetNewDialog,
// DisposeDialog and the raising code choose their window by this.
bool OwnedByFrame(HWND dialog) {
  return dialog && Frame() && GetWindow(dialog, GW_OWNER) == Frame();
}

// Title of a button without its first "&", in the Windows set.
void ButtonTitleWithoutAmpersand(HWND control, char* out, int size) {
  char text[256];
  int n = GetWindowTextA(control, text, sizeof text);
  int j = 0;
  bool dropped = false;
  for (int i = 0; i < n && j < size - 1; ++i) {
    // Drops just the first ampersand, so "&Don't Save" becomes "Don't Save" and "A && B" becomes
    // "A & B". Output stops at size - 1 characters to leave room for the terminator.
    if (text[i] == '&' && !dropped) {
      dropped = true;
      continue;
    }
    out[j++] = text[i];
  }
  out[j] = 0;
}

// A list string mapped to the Windows set as a C string.
void WindowsListString(int16_t list, int16_t item, char* out) {
  // The caller's buffer must hold 256 bytes: a Pascal string has up to 255 characters, and the
  // terminator comes on top.
  Str255 s;
  GetIndString(s, list, item);
  MapText(s + 1, s[0], 0);
  std::memcpy(out, s + 1, s[0]);
  out[s[0]] = 0;
}

bool TitleIs(HWND control, const char* title) {
  // An empty title matches nothing; otherwise a missing list string would pick the first button
  // without a caption.
  if (!control || title[0] == 0 || ItemKind(control) != kButtonItem) return false;
  char t[256];
  ButtonTitleWithoutAmpersand(control, t, sizeof t);
  return std::strcmp(t, title) == 0;
}

// Finds the button that stands for cancelling. The "done" title is looked for on items 1 to
// highest and wins over both cancel titles, which are tried on items 1 and 2 alone. The result 0
// means none, and StepOnce and ModalDialog then answer 1 instead.
int16_t FindCancelItem(HWND dialog, int16_t highest) {
  char done[256], cancel[256], cancel2[256];
  WindowsListString(kDoneList, kDoneItem, done);
  for (int16_t id = 1; id <= highest; ++id)
    if (TitleIs(GetDlgItem(dialog, id), done)) return id;
  WindowsListString(kCancelList, kCancelItem, cancel);
  WindowsListString(kCancelList2, kCancelItem2, cancel2);
  for (const char* title : {cancel, cancel2})
    for (int16_t id = 1; id <= 2; ++id)
      if (TitleIs(GetDlgItem(dialog, id), title)) return id;
  return 0;
}

// What GetNewDialog changed before the dialog existed, undone on each failure path.
struct CreationSteps {
  bool alertCounted = false;
  bool portPushed = false;
  HWND previous = nullptr;
  bool previousDisabled = false;
  bool statusDisabled = false;
  HWND systemDisabled = nullptr;
  bool previousParked = false;

  void Undo() {
    // Takes the steps back in reverse. A parked dialog is moved left by the same offset and hidden
    // again, because it was invisible before it was parked.
    if (previousParked) {
      RECT r;
      GetWindowRect(previous, &r);
      SetWindowPos(previous, nullptr, r.left - kParkingOffset, r.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    if (systemDisabled) EnableWindow(systemDisabled, TRUE);
    if (statusDisabled) EnableWindow(gModelessStatus, TRUE);
    if (previousDisabled) EnableWindow(previous, TRUE);
    CurrentDialog = previous;
    if (portPushed) PopPort();
    if (alertCounted) --AlertDepth;
  }
};

bool StepOnce(HWND dialog, int16_t* itemHit, bool* queueEmpty);

// Leaves each message to the default handling, so the probe window of AboveFileDialogTop does not
// touch the modal state that DialogProc keeps.
INT_PTR CALLBACK SilentDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

// Hands out zeroed memory, or null instead of an exception. GetNewDialog relies on the zeros: it
// does not set filter, failed, refCon or radioGroups itself. Free the block with ::operator
// delete.
void* AllocateDialogMemory(size_t size) {
  if (gAllocationsBeforeFailure == 0) return nullptr;
  if (gAllocationsBeforeFailure > 0) --gAllocationsBeforeFailure;
  void* p = ::operator new(size, std::nothrow);
  if (p) std::memset(p, 0, size);
  return p;
}

// With 2, the next two allocations succeed and those after them fail until another value is set; a
// negative value lifts the limit.
void FailDialogAllocationAfter(int32_t successes) { gAllocationsBeforeFailure = successes; }

DialogRecord* FindDialogRecord(HWND dialog) {
  if (!dialog) return nullptr;
  // Searched from the end, where the newest dialogs are. Windows that GetNewDialog did not
  // register give null, and so does a dialog still inside CreateDialogParamA.
  for (size_t i = gDialogTable.size(); i-- > 0;)
    if (gDialogTable[i].window == dialog) return gDialogTable[i].record;
  return nullptr;
}

bool ApplicationActive() {
  if (!(ModalActivity & kActivityAppActive)) return false;
  return !(Frame() && IsIconic(Frame()));
}

void InitDialogs() {
  CurrentDialog = nullptr;
  gModelessStatus = nullptr;
  ItemHit = AlertDepth = 0;
  EnterPending = EscapePending = PopupDropped = DialogPainted = 0;
  ItemHitsEnabled = 1;
  ModalActivity = kActivityAppActive;
  NoDialogShown = 1;
  gDialogTable.clear();
  for (Str255& p : GlobalParams) p[0] = 0;
  // Global atoms are reference counted, so one is added only while the variable is 0; a second
  // InitDialogs then takes no extra reference that TermDialogs would not release.
  if (!ItemTypeAtom) ItemTypeAtom = GlobalAddAtomA("ItemType");
  if (!DlogVisibleAtom) DlogVisibleAtom = GlobalAddAtomA("DlogVisible");
  if (!ItemEnableAtom) ItemEnableAtom = GlobalAddAtomA("ItemEnable");
  RegisterDialogClasses();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  // The list class lives in the resource library, with our window procedure.
  using RegisterListClassProc = WORD(WINAPI*)(WNDPROC);
  // The "@4" is the stdcall decoration for four bytes of arguments, here one 32-bit pointer.
  // Without the library or the export, the registration is skipped.
  if (ResourceInstance)
    if (auto reg = reinterpret_cast<RegisterListClassProc>(reinterpret_cast<void*>(
            GetProcAddress(static_cast<HMODULE>(ResourceInstance), "_RegisterListClass@4"))))
      reg(ListWindowProc);
  MakeDialogFonts();
}

void TermDialogs() {
  FreeDialogFonts();
  for (ATOM* a : {&ItemTypeAtom, &DlogVisibleAtom, &ItemEnableAtom}) {
    // Global atoms outlive the process unless deleted. The variable is zeroed afterwards so that
    // InitDialogs can add the atom again.
    if (*a) GlobalDeleteAtom(*a);
    *a = 0;
  }
}

// Centres on the primary screen and keeps the size: a 400 by 300 dialog on a 1024 by 768 screen
// lands at 312, 234. The flags change the vertical position only, and kDialogKeepTop wins over
// kDialogAboveFileDialog.
void CentreDialog(DialogPtr dialog, uint16_t flags) {
  if (!dialog) return;
  RECT r;
  GetWindowRect(dialog, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  int y;
  if (flags & kDialogKeepTop)
    y = r.top;
  else if (flags & kDialogAboveFileDialog)
    y = AboveFileDialogTop(dialog);
  else
    y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  MoveWindow(dialog, x, y, w, h, FALSE);
}

// Gives the top that puts the dialog 5 pixels above a centred reference window. With a reference
// top of 250, a dialog 200 high goes to 45; one 300 high would go to -55 and is held at 0.
int32_t AboveFileDialogTop(DialogPtr dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  int32_t referenceTop;
  if (IsWindows95) {
    RECT units = {0, 0, 264, 180};
    // Converts dialog units to pixels with the font of this dialog, so the reference height
    // follows that font.
    MapDialogRect(dialog, &units);
    referenceTop = (GetSystemMetrics(SM_CYSCREEN) - units.bottom) / 2;
  } else {
    HWND probe = CreateDialogParamA(static_cast<HINSTANCE>(ResourceInstance),
                                    MAKEINTRESOURCEA(4000), nullptr, SilentDialogProc, 0);
    if (!probe) return 0;
    // Flags of 0 take the plain centring branch, so this call cannot come back into
    // AboveFileDialogTop.
    CentreDialog(probe, 0);
    RECT p;
    GetWindowRect(probe, &p);
    referenceTop = p.top;
    DestroyWindow(probe);
  }
  int32_t top = referenceTop - (r.bottom - r.top) - 5;
  return top < 0 ? 0 : top;
}

INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);

// Where a dialog's template is: the resource library first, then the program itself (which
// keeps the templates the library lacks).
static HINSTANCE DialogTemplateModule(int16_t dialogId) {
  HINSTANCE library = static_cast<HINSTANCE>(ResourceInstance);
  // Resource type 5 is RT_DIALOG.
  if (library && FindResourceA(library, MAKEINTRESOURCEA(dialogId), MAKEINTRESOURCEA(5))) return library;
  HINSTANCE program = GetModuleHandleA(nullptr);
  if (program && FindResourceA(program, MAKEINTRESOURCEA(dialogId), MAKEINTRESOURCEA(5))) return program;
  // Neither module has the template, so the creation that follows fails and GetNewDialog takes its
  // undo path.
  return library;
}

// Creates a dialog and makes it the current one, or returns null with the dialog stack as it was.
// The order is: disable what lies below, create the window, allocate the record, enter it in the
// table, and only then change CurrentDialog. Each failure after the first change must destroy what
// exists so far and call steps.Undo.
DialogPtr GetNewDialog(int16_t dialogId, uint16_t flags) {
  const bool inactive = !ApplicationActive();
  // Checked before anything changes: a refused dialog leaves no trace.
  if (inactive && (flags & kDialogNilWhenInactive)) return nullptr;
  CreationSteps steps;
  if (flags & kDialogIsAlert) {
    ++AlertDepth;
    steps.alertCounted = true;
  }
  if (ScriptEngine.running && inactive && Frame()) {
    if (IsIconic(Frame()))
      ShowWindow(Frame(), SW_RESTORE);
    else
      BringToTopQuietly(Frame());
  }
  // A window still holding the mouse capture would go on receiving the mouse input meant for the
  // new dialog.
  if (GetCapture()) ReleaseCapture();
  GrafPtr savedPort = nullptr;
  GetCurrentPort(&savedPort);
  PushPort();
  steps.portPushed = true;

  HWND previous = CurrentDialog;
  steps.previous = previous;
  HWND previousFocus = nullptr;
  if (previous) {
    // Read before the dialog below is disabled and the new one takes the focus; DisposeDialog
    // gives the focus back to this window.
    previousFocus = GetFocus();
    // EnableWindow returns nonzero when the window was already disabled, so the flag is set only
    // if this call did the disabling, and Undo will not enable a window that was disabled before.
    steps.previousDisabled = !EnableWindow(previous, FALSE);
  }
  if (gModelessStatus) steps.statusDisabled = !EnableWindow(gModelessStatus, FALSE);

  // The frame owns the dialog unless a system dialog is open. Then the owner is the previous
  // dialog if that one already sits above the system dialog, and otherwise the system dialog
  // itself, which is disabled here and enabled again by DisposeDialog.
  HWND owner = Frame();
  if (SystemDialogOpen) {
    if (previous && !OwnedByFrame(previous)) {
      owner = previous;
    } else {
      owner = static_cast<HWND>(SystemDialogWindow);
      if (owner && !EnableWindow(owner, FALSE)) steps.systemDisabled = owner;
    }
  }
  // A dialog that has not been shown yet is made visible far to the right. ShowDialog recognises
  // it by a left edge at or beyond the screen width and moves it back by the same offset, so both
  // places must use kParkingOffset.
  if (previous && !IsWindowVisible(previous)) {
    RECT r;
    GetWindowRect(previous, &r);
    SetWindowPos(previous, nullptr, r.left + kParkingOffset, r.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    steps.previousParked = true;
  }

  // Windows calls DialogProc during this call, when the new window has no table entry and is not
  // CurrentDialog; the procedure therefore has to cope with a null record.
  HWND dialog = CreateDialogParamA(DialogTemplateModule(dialogId), MAKEINTRESOURCEA(dialogId),
                                   owner, DialogProc, 0);
  if (!dialog) {
    steps.Undo();
    return nullptr;
  }
  auto* record = static_cast<DialogRecord*>(AllocateDialogMemory(sizeof(DialogRecord)));
  if (!record) {
    DestroyWindow(dialog);
    steps.Undo();
    return nullptr;
  }
  try {
    // The vector may throw while growing. The table does not own the record, so the handler frees
    // it by hand.
    gDialogTable.push_back({record, dialog});
  } catch (...) {
    ::operator delete(record);
    DestroyWindow(dialog);
    steps.Undo();
    return nullptr;
  }
  CurrentDialog = dialog;
  // A number left over from the dialog below would otherwise be reported as the first hit in this
  // one.
  ItemHit = 0;
  CentreDialog(dialog, flags);
  record->previousDialog = previous;
  record->savedPort = savedPort;
  record->previousFocus = previousFocus;
  record->flags = flags;
  // An identifier of 0 tells GetDialogHelpContext that the dialog has no help context of its own.
  record->dialogId = (flags & kDialogNoHelpId) ? 0 : dialogId;

  int16_t highest = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    ParseItemKind(child, dialog);
    int id = GetDlgCtrlID(child);
    // Leaves out numbers that do not fit a positive int16_t, such as the 65535 or -1 of an
    // unnumbered static.
    if (id > highest && id < 0x8000) highest = int16_t(id);
  }
  // Texts and buttons in the program's classes, each in its place in the Z order.
  for (int16_t id = 1; id > 0 && id <= highest; ++id) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) continue;
    if (ItemKind(c) == kStaticTextItem)
      RecreateAsStaticText(c);
    else if (ItemKind(c) == kButtonItem)
      RecreateAsButton(c);
    else if (ItemKind(c) == kUserItem)
      ReplaceNewShellStatic(c);
  }
  // Searched after the buttons have been replaced, so that the titles are read from the controls
  // that stay.
  record->cancelItem = FindCancelItem(dialog, highest);

  LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  // DM_GETDEFID puts DC_HASDEFID in the high word and the item number in the low word; without
  // that mark, item 1 is taken.
  int16_t defaultItem = HIWORD(def) == DC_HASDEFID ? int16_t(LOWORD(def)) : 1;
  SetDialogDefaultItems(defaultItem, record->cancelItem);
  NoDialogShown = 0;
  return dialog;
}

// Walks the children in Z order, which is also the tab order, and returns the first enabled match
// or 0. With any false only edit items count; with any true a control needs WS_TABSTOP and must
// not be static text. The 0x7F mask removes the top bit of the kind before comparing.
int16_t FindFirstFocusItemOf(DialogPtr dialog, bool any) {
  if (!dialog) return 0;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowEnabled(c)) continue;
    const int16_t kind = ItemKind(c) & 0x7F;
    const int16_t item = int16_t(GetDlgCtrlID(c));
    // A user item takes the focus only when a record gives it keys (a list, say).
    const bool takes =
        any ? kind != kStaticTextItem && (GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP) &&
                  (kind != kUserItem || FindItemRecord(dialog, item) != nullptr)
            : kind == kEditTextItem;
    if (takes) return item;
  }
  return 0;
}

int16_t FindFirstFocusItem(bool any) { return FindFirstFocusItemOf(CurrentDialog, any); }

void ShowDialog(DialogPtr dialog) {
  if (!dialog) return;
  DialogRecord* record = FindDialogRecord(dialog);
  SetPropA(dialog, MAKEINTATOM(DlogVisibleAtom), reinterpret_cast<HANDLE>(1));
  // The save has to come before SetRecordDialogCurrent, which calls RestoreDialogParams for the
  // same dialog.
  SaveDialogParams(dialog);
  SetRecordDialogCurrent(dialog);

  Str255 title;
  char text[256];
  // At most 255 characters come back from a 256-byte buffer, so the count fits the length byte of
  // the Pascal string. The title is mapped out of the Windows set for the substitution and mapped
  // back before it is set.
  int n = GetWindowTextA(dialog, text, 256);
  title[0] = uint8_t(n);
  std::memcpy(title + 1, text, n);
  MapText(title + 1, title[0], 1);
  SubstituteParams(dialog, title);
  if (title[0] == 0) GetIndString(title, kProductList, kProductItem);
  MapText(title + 1, title[0], 0);
  std::memcpy(text, title + 1, title[0]);
  text[title[0]] = 0;
  SetWindowTextA(dialog, text);

  // The first enabled edit item, else the first enabled item that takes the focus.
  int16_t first = FindFirstFocusItemOf(dialog, false);
  if (first == 0) first = FindFirstFocusItemOf(dialog, true);
  HWND focus = first != 0 ? GetDlgItem(dialog, first) : nullptr;
  if (focus) {
    SetFocus(focus);
    if ((ItemKind(focus) & 0x7F) == kEditTextItem) {
      // An edit item with a vertical scroll bar starts with the caret at the beginning and nothing
      // selected; other edit items get their whole text selected, ready to be typed over.
      DialogItemRecord* edit = FindItemRecord(dialog, int16_t(GetDlgCtrlID(focus)));
      if (edit && edit->kind == kEditOptionsRecord && edit->edit.vScroll)
        SendMessageA(focus, EM_SETSEL, 0, 0);
      else
        SendMessageA(focus, EM_SETSEL, 0, 0x7FFFFFFF);
    }
  }

  if (record && (record->flags & kDialogFirstIsDefault)) {
    HWND first = GetWindow(dialog, GW_CHILD);
    if (first) SetDefaultButton(int16_t(GetDlgCtrlID(first)));
  } else if (record) {
    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    HWND button = HIWORD(def) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(def)) : nullptr;
    // A disabled default button could not answer the Return key, so the cancel item takes over as
    // default if there is one.
    if (button && !IsWindowEnabled(button) && record->cancelItem)
      SetDefaultButton(record->cancelItem);
  }

  if (IsWindowVisible(dialog)) {
    RECT r;
    GetWindowRect(dialog, &r);
    if (r.left >= GetSystemMetrics(SM_CXSCREEN))
      SetWindowPos(dialog, nullptr, r.left - kParkingOffset, r.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    else
      RefreshDialogTexts(dialog);
  } else {
    RefreshDialogTexts(dialog);  // the window texts too carry the parameter texts
    ShowWindow(dialog, SW_SHOW);
  }
  // Paints at once instead of waiting for the loop. The WM_PAINT handler sets DialogPainted, which
  // StepOnce later reports as item 0.
  UpdateWindow(dialog);
  if (!record || !(record->flags & kDialogKeepCursor)) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

DialogPtr OpenDialog(int16_t dialogId, uint16_t flags) {
  DialogPtr d = GetNewDialog(dialogId, flags);
  if (d && (flags & kDialogShowAtOnce)) DrawDialog(d);
  return d;
}

namespace {

// Handles at most one message. True means itemHit holds an answer for the caller; false means
// carry on, with itemHit at kNoItemYet unless a filter wrote to it. queueEmpty tells ModalDialog
// that it may block.
bool StepOnce(HWND dialog, int16_t* itemHit, bool* queueEmpty) {
  *queueEmpty = false;
  if (!dialog) return false;
  *itemHit = kNoItemYet;
  MSG msg;
  // The null window takes messages for every window of the thread, so the frame and the documents
  // stay alive during a dialog; ModalFrameMessageFilter holds back what they must not do.
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    *queueEmpty = true;
    return false;
  }
  if (msg.message == WM_QUIT) {  // keep it for the program's own loop
    // Peeking has removed the message, so it is posted again. Each nested modal loop then meets it
    // in turn and answers with its cancel item until the program's own loop receives it.
    PostQuitMessage(int(msg.wParam));
    DialogRecord* r = FindDialogRecord(dialog);
    *itemHit = r && r->cancelItem ? r->cancelItem : 1;
    return true;
  }
  if (msg.message == WM_KEYDOWN && IsChild(dialog, msg.hwnd)) {
    // IsDialogMessageA may turn Return and Escape into WM_COMMAND while it runs. The flags are up
    // for just that time and are cleared right after it, so a later click is not taken for a key.
    if (msg.wParam == VK_RETURN) EnterPending = 1;
    if (msg.wParam == VK_ESCAPE) EscapePending = 1;
  }
  BOOL taken = IsDialogMessageA(dialog, &msg);
  EnterPending = EscapePending = 0;
  // A message for some other window is dispatched and ends the step. If that set ItemHit, the hit
  // stays there until a step in which the dialog takes a message.
  if (!taken) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return false;
  }
  // A hit goes ahead of a paint: if both are set, the hit is returned now and DialogPainted waits
  // for a later step. Clearing ItemHit makes sure that it is reported once.
  if (ItemHit != 0) {
    *itemHit = ItemHit;
    ItemHit = 0;
    return true;
  }
  if (DialogPainted) {
    *itemHit = 0;
    DialogPainted = 0;
    return true;
  }
  DialogRecord* record = FindDialogRecord(dialog);
  // The filter sees the message after the dialog has processed it, and only if there was neither a
  // hit nor a paint. Its return value decides whether the step ends.
  if (record && record->filter)
    return record->filter(dialog, msg.message, msg.wParam, msg.lParam, itemHit);
  return false;
}

}  // namespace

// The polling form of ModalDialog, for callers with work of their own: it does not wait, and an
// empty queue simply gives false.
bool ModalDialogStep(DialogPtr dialog, void*, int16_t* itemHit) {
  bool empty;
  return StepOnce(dialog, itemHit, &empty);
}

// Blocks until a step gives an answer. That answer can be 0 after a repaint, so callers have to
// loop, as RunAlert does.
void ModalDialog(DialogPtr dialog, int16_t* itemHit) {
  if (!dialog) {
    *itemHit = 1;
    return;
  }
  DialogRecord* record = FindDialogRecord(dialog);
  // A dialog marked as failed is answered as cancelled without entering the loop, so the caller
  // goes straight on to its disposal.
  if (record && record->failed) {
    *itemHit = record->cancelItem ? record->cancelItem : 1;
    return;
  }
  for (;;) {
    bool empty;
    if (StepOnce(dialog, itemHit, &empty)) return;
    if (empty) WaitMessage();  // an idle dialog blocks instead of spinning
  }
}

// Applies to CurrentDialog, so call it after GetNewDialog; without a current dialog it does
// nothing.
void SetDialogFilter(DialogFilterProc filter) {
  if (DialogRecord* r = FindDialogRecord(CurrentDialog)) r->filter = filter;
}

// Swaps the pointer alone and returns the old one for putting back. SetRecordDialogCurrent also
// restores the dialog's parameter texts.
DialogPtr SetCurrentDialog(DialogPtr dialog) {
  DialogPtr previous = CurrentDialog;
  CurrentDialog = dialog;
  return previous;
}

DialogPtr GetCurrentDialog() { return CurrentDialog; }

int32_t GetDialogRefCon(DialogPtr dialog) {
  DialogRecord* r = FindDialogRecord(dialog);
  return r ? r->refCon : 0;
}

void SetDialogRefCon(DialogPtr dialog, int32_t value) {
  if (DialogRecord* r = FindDialogRecord(dialog)) r->refCon = value;
}

void SetModelessStatusWindow(void* window) { gModelessStatus = static_cast<HWND>(window); }
void* GetModelessStatusWindow() { return gModelessStatus; }

bool IsDialogUp() { return CurrentDialog || gModelessStatus || SystemDialogOpen; }

bool IsAppBusy() {
  return AlertDepth > 0 || CurrentDialog || SystemDialogOpen || gModelessStatus || ModelessDialog ||
         ScriptEngine.running;
}

void SetRecordDialogCurrent(HWND dialog) {
  CurrentDialog = dialog;
  if (FindDialogRecord(dialog)) RestoreDialogParams(dialog);
}

// Removes one dialog and gives control back to the one below. The caller's variable is set to null
// once the window is destroyed. A window without a record is merely cleaned up and destroyed, with
// no change to the port stack or the dialog order.
void DisposeDialog(DialogPtr* variable) {
  HWND dialog = *variable;
  if (dialog) {
    RemovePropA(dialog, MAKEINTATOM(DlogVisibleAtom));
    DisposeItemRecords(dialog, 0);
    // Windows expects properties to be removed before their window is destroyed.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RemovePropA(c, MAKEINTATOM(ItemTypeAtom));
      RemovePropA(c, MAKEINTATOM(ItemEnableAtom));
    }
  }
  HWND pending = nullptr;
  HWND previousFocus = nullptr;
  DialogRecord* record = FindDialogRecord(dialog);
  if (record) {
    // Balances the PushPort of GetNewDialog, which is why it happens only for a dialog that has a
    // record.
    PopPort();
    HWND previous = record->previousDialog;
    previousFocus = record->previousFocus;
    // While this bit is set, ModalFrameMessageFilter swallows the frame's WM_NCACTIVATE and
    // WM_NCPAINT, so its title bar is not redrawn during the handover.
    if (previous && IsWindowVisible(previous)) ModalActivity |= kActivityRestoring;
    // Here the window is hidden and destroyed at the very end, after the next window has been
    // enabled, so that there is an enabled window to take the activation.
    if (SystemDialogOpen || gModelessStatus) {
      SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      pending = dialog;
    } else {
      // Re-enabled before the window goes, so that Windows does not hand the
      // activation to another program.
      if (previous) EnableWindow(previous, TRUE);
      DestroyWindow(dialog);
      *variable = nullptr;
    }
    // Matches the count made by GetNewDialog for kDialogIsAlert. RunAlert does not pass that flag
    // and keeps its own count.
    if (record->flags & kDialogIsAlert) --AlertDepth;
    SetRecordDialogCurrent(previous);
    // Drops the restoring bit and any unfinished click or activation bits; only the application's
    // active state survives the dialog.
    ModalActivity = (ModalActivity & kActivityAppActive) ? kActivityAppActive : 0;
    for (RadioGroup* g = record->radioGroups; g;) {
      RadioGroup* next = g->next;
      ::operator delete(g);
      g = next;
    }
    // The entry leaves the table before the record is freed, so FindDialogRecord cannot hand out a
    // dangling pointer when the pending window is destroyed below.
    for (size_t i = gDialogTable.size(); i-- > 0;)
      if (gDialogTable[i].record == record) {
        gDialogTable.erase(gDialogTable.begin() + ptrdiff_t(i));
        break;
      }
    ::operator delete(record);
  } else if (dialog) {
    DestroyWindow(dialog);
    *variable = nullptr;
  }
  NoDialogShown = CurrentDialog == nullptr;
  bool reactivated = false;
  // The dialog below returns to the front only if it is visible and, while a system dialog is
  // open, only if it does not belong to the frame; a frame-owned one stays behind the system
  // dialog.
  if (CurrentDialog && IsWindowVisible(CurrentDialog) &&
      (!SystemDialogOpen || !OwnedByFrame(CurrentDialog))) {
    SetWindowPos(CurrentDialog, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    EnableWindow(CurrentDialog, TRUE);
    // The control may have been destroyed while the upper dialog was running, hence the IsWindow
    // test.
    if (previousFocus && IsWindow(previousFocus)) SetFocus(previousFocus);
    if (Frame()) DrawMenuBar(Frame());
    reactivated = true;
  }
  if (SystemDialogOpen || gModelessStatus) {
    // No dialog was reactivated, so the system dialog is next in line and gets back the input that
    // GetNewDialog took from it.
    if (!reactivated && SystemDialogWindow) {
      EnableWindow(static_cast<HWND>(SystemDialogWindow), TRUE);
      BringToTopQuietly(static_cast<HWND>(SystemDialogWindow));
    }
    if (gModelessStatus) EnableWindow(gModelessStatus, TRUE);
    if (pending) {
      DestroyWindow(pending);
      *variable = nullptr;
    }
  }
  SetCursorKind(0);
  // The clipboard may have changed while the dialog was up: Paste follows it.
  if (CurrentDialog == nullptr && OpenWindowCount > 0) ScanClipboardFlavours();
}

// Only the local copy of the handle becomes null; the caller's own variable keeps the old value
// and must not be used again.
void CloseDialog(DialogPtr dialog) { DisposeDialog(&dialog); }

void AlertBeep(int16_t kind) {
  UINT type = kind == 0   ? MB_ICONHAND
              : kind == 1 ? MB_ICONASTERISK
              : kind == 2 ? MB_ICONEXCLAMATION
                          : 0;
  MessageBeep(type);
}

// Runs an alert from creation to disposal and returns the chosen item, or 0 if the dialog could
// not be created. AlertDepth is raised only after a successful creation, so the early return needs
// no correction.
int16_t RunAlert(int16_t alertId, int16_t kind) {
  DialogPtr dialog = GetNewDialog(alertId, kDialogFirstIsDefault | kDialogNoHelpId);
  if (!dialog) return 0;
  ++AlertDepth;
  AlertBeep(kind);
  SetAlertIconItem(0, kind);
  // The default is read before ShowDialog, because kDialogFirstIsDefault makes the first child the
  // default there. The focus then goes to the item that was the default before.
  LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  bool hasDefault = HIWORD(def) == DC_HASDEFID;
  ShowDialog(dialog);
  if (hasDefault) FocusDItem(int16_t(LOWORD(def)));
  int16_t item = 0;
  // Item 0 reports a repaint and not a choice, so the loop goes on.
  do ModalDialog(dialog, &item);
  while (item == 0);
  DisposeDialog(&dialog);
  --AlertDepth;
  return item;
}

void DoAlert(int16_t alertId, int16_t kind) { RunAlert(alertId, kind); }

namespace {
HelpContextSource gHelpContextSource = nullptr;
}

void SetWindowHelpContextSource(HelpContextSource source) { gHelpContextSource = source; }

// Chooses between the number of the current dialog and the one the registered source gives. The
// source's number wins if it is not 0, except for a dialog above a system dialog, which uses its
// own number if it has one. False means there is no context, and *context is then 0.
bool GetDialogHelpContext(int32_t* context) {
  *context = 0;
  const int32_t h = gHelpContextSource ? gHelpContextSource() : 0;
  int32_t chosen = 0;
  if (CurrentDialog) {
    DialogRecord* r = FindDialogRecord(CurrentDialog);
    int16_t d = r ? r->dialogId : 0;
    if (d == 0) {
      if (!OwnedByFrame(CurrentDialog) || h == 0) return false;
      chosen = h;
    } else if (h == 0) {
      chosen = d;
    } else {
      chosen = (SystemDialogOpen && !OwnedByFrame(CurrentDialog)) ? d : h;
    }
  } else {
    if (h == 0) return false;
    chosen = h;
  }
  *context = int32_t(0xFFFF0000u | uint16_t(chosen));
  return true;
}

// --- the dialog procedure ---------------------------------------------------------------

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A TRUE result stops the default dialog handling of a message, and FALSE lets it go on. Several
  // dialogs share this procedure at once, so most cases first ask whether the window is the
  // current one; record may be null.
  const bool current = window == CurrentDialog;
  const bool visibleCurrent = current && IsWindowVisible(window);
  DialogRecord* record = FindDialogRecord(window);
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_NCACTIVATE:
      // Skips the default redraw of the caption as inactive after a click on the frame or on
      // another dialog. The bits are cleared here, so one click excuses one such message.
      if (!wParam && (ModalActivity & (kActivityFrameClicked | kActivityOtherDialogActive))) {
        ModalActivity &= uint8_t(~(kActivityFrameClicked | kActivityOtherDialogActive));
        return TRUE;
      }
      return FALSE;
    case WM_ACTIVATEAPP:
      if (!current) return FALSE;
      if (wParam) {
        BringToTopQuietly(Frame());
        ModalActivity |= kActivityAppActive;
      } else {
        ModalActivity &= uint8_t(~kActivityAppActive);
      }
      return FALSE;
    case WM_NCPAINT:
      return (ModalActivity & kActivityOtherDialogInactive) ? TRUE : FALSE;
    case WM_PAINT: {
      // WM_MOUSEACTIVATE and the frame filter only set a bit; bringing the current dialog back to
      // the top happens here, at the next paint, and uses the bit up.
      if (ModalActivity & kActivityOtherDialogInactive) {
        ModalActivity &= uint8_t(~kActivityOtherDialogInactive);
        if (CurrentDialog) BringWindowToTop(CurrentDialog);
      } else if (ModalActivity & kActivityFrameClicked) {
        ModalActivity &= uint8_t(~kActivityFrameClicked);
        if (!gModelessStatus && CurrentDialog &&
            (!SystemDialogOpen || !OwnedByFrame(CurrentDialog)))
          BringWindowToTop(CurrentDialog);
      }
      if (!current) {
        PAINTSTRUCT ps;
        // An empty BeginPaint and EndPaint pair validates the window; without it Windows would
        // keep sending WM_PAINT.
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return AlertDepth > 0 ? TRUE : FALSE;
      }
      if (IsWindowVisible(window)) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        DrawSpecialItems(window, dc);
        EndPaint(window, &ps);
        DialogPainted = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_MOUSEMOVE:
      if (Frame() && GetWindow(Frame(), GW_CHILD) == window && record &&
          !(record->flags & kDialogKeepCursor))
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return FALSE;
    case WM_SETCURSOR:
      if (!current && !(ModalActivity & kActivityAppActive) && (GetKeyState(VK_LBUTTON) < 0)) {
        BringToTopQuietly(Frame());
        return FALSE;
      }
      // TRUE keeps the default handling from replacing the cursor that a kDialogKeepCursor dialog
      // wants to retain.
      return record && (record->flags & kDialogKeepCursor) ? TRUE : FALSE;
    case WM_MOUSEACTIVATE:
      if (!current)
        ModalActivity |= (ModalActivity & kActivityAppActive) ? kActivityOtherDialogActive
                                                              : kActivityOtherDialogInactive;
      return FALSE;
    case WM_COMMAND: {
      // Notifications that controls send while the dialog is being built or is still hidden must
      // not count as hits.
      if (!visibleCurrent) return FALSE;
      uint32_t command = uint32_t(wParam);
      if (IsItemHit(&command, reinterpret_cast<HWND>(lParam))) {
        // The number comes from command, which IsItemHit receives by address, whereas the
        // EN_CHANGE test below looks at the untouched wParam.
        ItemHit = int16_t(LOWORD(command));
        HWND control = GetDlgItem(window, LOWORD(command));
        if (control) {
          RECT r;
          GetWindowRect(control, &r);
          // Puts a message for the dialog in the queue. ItemHit is collected only after a message
          // the dialog takes, and without one ModalDialog could sleep in WaitMessage with the hit
          // still unread.
          PostMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(r.left + 1, r.top + 1));
        }
        if (HIWORD(wParam) == EN_CHANGE) MarkEditItemChanged(int16_t(LOWORD(wParam)), true);
        SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
        return TRUE;
      }
      if (HIWORD(wParam) == EN_CHANGE) MarkEditItemChanged(int16_t(LOWORD(wParam)), true);
      return FALSE;
    }
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
      // counts as SC_CLOSE, 0xF060.
      if ((wParam & 0xFFF0) != SC_CLOSE || !visibleCurrent) return FALSE;
      {
        // The close box is treated as Escape on item 2, IDCANCEL. The flag is up only for the
        // IsItemHit call, and the window stays until the caller disposes of it.
        EscapePending = 1;
        uint32_t command = 2;
        if (IsItemHit(&command, GetDlgItem(window, 2))) ItemHit = int16_t(LOWORD(command));
        EscapePending = 0;
      }
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      if (current) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) {
          DialogItemRecord* r = FindItemRecord(window, int16_t(GetDlgCtrlID(focus)));
          // A press elsewhere in the dialog closes the open list of a pop-up that has the focus;
          // the press itself then takes its normal course.
          if (r && r->kind == kPopupRecord) SendMessageA(focus, CB_SHOWDROPDOWN, FALSE, 0);
        }
        return FALSE;
      }
      if (message == WM_NCLBUTTONDOWN) {
        if (!(ModalActivity & kActivityAppActive) && CurrentDialog) BringWindowToTop(CurrentDialog);
        // Swallows title bar presses on a dialog that is not current, so it cannot be dragged or
        // closed from there.
        return TRUE;
      }
      return FALSE;
    case WM_DRAWITEM:
      // The toolbox's own pop-up, tracked by a dialog without a frame, draws its items.
      if (MenuHandleDrawItem(reinterpret_cast<void*>(lParam))) return TRUE;
      if (!IsWindowVisible(window)) return FALSE;
      return DrawPopupEntry(window, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_MEASUREITEM:
      if (MenuHandleMeasureItem(reinterpret_cast<void*>(lParam))) return TRUE;
      // There is no visibility test as for drawing, since Windows asks for the measurements while
      // the controls are being created and the dialog may still be hidden.
      return MeasurePopupEntry(window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_NOTIFY:
      if (!visibleCurrent) return FALSE;
      // For WM_NOTIFY, wParam is the number of the control, so any notification to the visible
      // current dialog counts as a hit on that item.
      ItemHit = int16_t(wParam);
      return TRUE;
    case WM_DESTROY:
      ModalActivity &= uint8_t(~kActivityRestoring);
      return FALSE;
  }
  return FALSE;
}

// --- the filter of the frame, document and floating windows -----------------------------

intptr_t ModalFrameMessageFilter(void* windowPtr, void* mdiClient, uint32_t* message,
                                 uintptr_t wParam, intptr_t lParam, int16_t windowKind) {
  // Setting *message to 0 tells the caller that the message is dealt with and that the return
  // value is its result; a message left alone goes on to the window's normal handling. Kind 0 is
  // the frame, as its use of DefFrameProcA shows.
  HWND window = static_cast<HWND>(windowPtr);
  const uint32_t m = *message;
  // A menu or accelerator command queued while a dialog or a long operation is under way
  // would otherwise run nested inside it (an export in the middle of an import).
  if (m == WM_COMMAND && lParam == 0 && windowKind == 0 && (CurrentDialog || ProgressDepth > 0)) {
    *message = 0;
    return 0;
  }
  // Without a dialog there is nothing to shield, apart from the two messages that matter in that
  // state as well.
  if (!CurrentDialog && m != kSecondInstanceMessage && m != WM_ACTIVATEAPP) return 0;
  DialogRecord* record = FindDialogRecord(CurrentDialog);
  const bool keepCursor = record && (record->flags & kDialogKeepCursor);
  const bool inactiveDrag = !(ModalActivity & kActivityAppActive) && GetKeyState(VK_LBUTTON) < 0;
  auto swallow = [&](intptr_t result) {
    *message = 0;
    return result;
  };
  if (windowKind == 1 || windowKind == 2) {
    switch (m) {
      case WM_NCHITTEST:
        if (inactiveDrag) BringToTopQuietly(Frame());
        // The result 0 is HTNOWHERE, so the mouse finds nothing to click in these windows while a
        // dialog is up.
        return swallow(0);
      case WM_SETCURSOR:
        return keepCursor ? swallow(1) : 0;
      case WM_MOUSEMOVE:
        return keepCursor ? swallow(0) : 0;
      case WM_CHILDACTIVATE:
        return IsIconic(window) ? 0 : swallow(0);
      case WM_SYSCOMMAND:
        return swallow(0);
    }
    return 0;
  }
  if (windowKind != 0) return 0;
  switch (m) {
    case kSecondInstanceMessage:
      // The system dialog is raised only while it is enabled; a disabled one has a dialog above it
      // that should stay in front.
      if (SystemDialogOpen && SystemDialogWindow &&
          IsWindowEnabled(static_cast<HWND>(SystemDialogWindow)))
        BringWindowToTop(static_cast<HWND>(SystemDialogWindow));
      return 0;
    case WM_CLOSE:
      // Reached only with a dialog up, because of the early return above, so the frame cannot be
      // closed from underneath it.
      return swallow(0);
    case WM_ACTIVATEAPP:
      if (wParam == 1) {
        // On the return to the program the clicked bit is set and the dialog invalidated; its
        // WM_PAINT then raises it to the top and clears the bit.
        ModalActivity |= kActivityFrameClicked | kActivityAppActive;
        if (gModelessStatus)
          SetFocus(gModelessStatus);
        else if (CurrentDialog && (!SystemDialogOpen || !OwnedByFrame(CurrentDialog)))
          InvalidateRect(CurrentDialog, nullptr, FALSE);
      } else {
        ModalActivity &= uint8_t(~kActivityAppActive);
      }
      return 0;
    case WM_NCHITTEST: {
      if (inactiveDrag) BringToTopQuietly(Frame());
      if (GetFocus() == CurrentDialog) return 0;
      LRESULT hit = DefFrameProcA(window, static_cast<HWND>(mdiClient), m, wParam, lParam);
      // Hit codes 2 to 17 run from HTCAPTION to HTBOTTOMRIGHT: title bar, menu, scroll bars and
      // sizing borders. They become HTNOWHERE, so a press on the caption, code 2, starts no drag,
      // while HTCLIENT, 1, passes through.
      if (hit >= 2 && hit <= 17) return swallow(HTNOWHERE);
      return 0;
    }
    case WM_MOUSEACTIVATE:
      ModalActivity |= kActivityFrameClicked;
      return 0;
    case WM_SETCURSOR:
      return keepCursor ? swallow(1) : 0;
    case WM_NCACTIVATE:
    case WM_NCPAINT:
      return (ModalActivity & kActivityRestoring) ? swallow(0) : 0;
  }
  if (m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK) {
    // The press has been swallowed, so the click bit set by WM_MOUSEACTIVATE must not linger and
    // affect a later activation or paint.
    ModalActivity &= uint8_t(~kActivityFrameClicked);
    return swallow(0);
  }
  return 0;
}
