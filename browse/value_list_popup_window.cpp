// The value-list pop-up window (Windows): created under the field as a child of the document
// area, filled from the session's value list, and closed with or without a choice.
#include "value_list_popup.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "app_globals.h"
#include "cursor_stack.h"
#include "dialogs.h"
#include "document_tables.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "file_record.h"
#include "list_control.h"
#include "port_stack.h"
#include "progress.h"
#include "tb_ports.h"
#include "tb_qte.h"
#include "tb_window_record.h"
#include "text_format_font.h"
#include "zoom.h"

namespace {

// Keeps at most one value-list pop-up open and turns its chosen row into text in the active field.
// ShowValueListPopup works out the field's visible rectangle and format and hands them to
// OpenValueListPopup, which has BuildValueListPopupWindow measure the items, place the windows and
// fill the rows. EndValueListPopup later dismisses the pop-up or reads the chosen item, closes the
// pop-up and only then pastes. PopupInUse and PopupList carry the open state between these calls,
// and CloseValueListPopup is where an opened pop-up is torn down.
constexpr uint32_t kPopupStyle = WS_CHILD | WS_BORDER;
constexpr uint32_t kListStyle = WS_CHILD | WS_CLIPCHILDREN;
constexpr uint16_t kFromIndexFlags = 0x4108;
constexpr int16_t kDividerFlag = 3;
constexpr uint8_t kPasteUndo = 7;
// Passed as the end of a selection that starts at 0, so the whole text is selected without asking
// for its length.
constexpr int32_t kWholeText = 64000;

// Points at the shared PopupListWindowRecord while a pop-up is open and is null otherwise; the
// record itself is reused, not freed.
WindowRecord* PopupInUse = nullptr;
// Owned here from a successful open until CloseValueListPopup disposes it.
ListHandle PopupList = nullptr;

QTEHandle Text() { return static_cast<QTEHandle>(ActiveTextEdit); }

HWND DocumentWindow(FileRecord* file) {
  return file != nullptr && file->window != nullptr ? static_cast<HWND>(file->window->window) : nullptr;
}

Rect ScreenRect(const RECT& r) {
  return Rect{int16_t(r.left), int16_t(r.top), int16_t(r.right), int16_t(r.bottom)};
}

// The usable area: the document area's client area on the screen, within the desktop.
Rect UsableArea() {
  // MapWindowPoints with a null target gives screen coordinates. A client area of 1000 by 700 at
  // screen point (8, 80) becomes (8, 80) to (1008, 780), and a desktop 768 high then cuts its
  // bottom to 768.
  RECT client{};
  GetClientRect(static_cast<HWND>(MdiClientWindow), &client);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  MapWindowPoints(static_cast<HWND>(MdiClientWindow), nullptr, corners, 2);
  RECT desk{};
  GetWindowRect(GetDesktopWindow(), &desk);
  RECT mdi{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, both{};
  IntersectRect(&both, &mdi, &desk);
  return ScreenRect(both);
}

// The text is a Pascal string, so byte 0 is its length: only an item that is exactly one hyphen is
// a divider.
bool IsDivider(ConstStr255Param text) { return text[0] == 1 && text[1] == '-'; }

}  // namespace

void WindowPointToScreen(FileRecord* window, Point* point) {
  HWND hwnd = DocumentWindow(window);
  if (hwnd == nullptr) return;
  // The port's origin is taken off first, since ClientToScreen counts from the client corner: h
  // 120 with an origin of 100 is client x 20. Without a window the point stays as it was.
  const Point origin = window->window->port.origin;
  POINT p{point->h - origin.h, point->v - origin.v};
  ClientToScreen(hwnd, &p);
  *point = {int16_t(p.x), int16_t(p.y)};
}

// Goes through the value list twice: a first pass, cut off at the limit, measures for the
// placement, and a second adds every item as a row. On success the caller owns the list handle in
// *list; on failure *list is null.
Boolean BuildValueListPopupWindow(FileRecord* window, const Rect* field, const TextFormat* format,
                                  void** list) {
  *list = nullptr;
  if (window == nullptr || window->window == nullptr || !FieldHasValueList() || MdiClientWindow == nullptr)
    return 0;
  PushPort();
  FocusFileWindow(window, 4);
  const Rect usable = UsableArea();
  const int16_t scrollBar = int16_t(GetSystemMetrics(SM_CXVSCROLL));

  // The widest of the items shown, in the field's font at its zoomed size.
  TextFormat zoomed = *format;
  zoomed.size = int16_t(ZoomValue(format->size));
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  // Measuring changes the port's font, size and face, so they are saved here and put back after
  // the loop. Without a current port nothing is measured and the widest item stays 0.
  const int16_t savedFont = port != nullptr ? port->txFont : 0, savedSize = port != nullptr ? port->txSize : 0;
  const int16_t savedFace = port != nullptr ? port->txFace : 0;
  UseTextFormatFont(window, &zoomed);
  const int16_t limit = ValueListPopupItemLimit(int16_t(usable.bottom - usable.top));
  RewindFieldValueList();
  Str255 text;
  int16_t found = 0, widest = 0;
  // The limit is tested first, so found never passes it and no further item is fetched once it is
  // reached.
  while (found < limit && NextFieldValueListItem(text)) {
    ++found;
    if (port != nullptr) widest = std::max<int16_t>(widest, HTBStringWidth(port, text + 1, text[0]));
  }
  if (port != nullptr) {
    ML_TextFont(port, savedFont);
    ML_TextSize(port, savedSize);
    ML_TextFace(port, savedFace);
  }

  Point topLeft{field->left, field->top}, bottomRight{field->right, field->bottom};
  WindowPointToScreen(window, &topLeft);
  WindowPointToScreen(window, &bottomRight);
  ValueListPopupPlacement in{};
  in.usable = usable;
  in.field = {topLeft.h, topLeft.v, bottomRight.h, bottomRight.v};
  // The fallback also keeps the division by the line height further down from dividing by zero.
  in.lineHeight = zoomed.lineHeight > 0 ? zoomed.lineHeight : 16;
  in.itemCount = found;
  in.widestItem = widest;
  in.scrollBarWidth = scrollBar;
  const Rect placed = PlaceValueListPopup(&in);
  PopPort();

  // The placement is in screen coordinates, but a child window is positioned in its parent's
  // client coordinates.
  POINT corner{placed.left, placed.top};
  ScreenToClient(static_cast<HWND>(MdiClientWindow), &corner);
  const int width = placed.right - placed.left, height = placed.bottom - placed.top;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND popup = CreateWindowExA(0, "ZTDB3POPUPLIST", "", kPopupStyle, corner.x, corner.y, width, height,
                               static_cast<HWND>(MdiClientWindow), nullptr, instance, nullptr);
  if (popup == nullptr) return 0;
  HWND listWindow = CreateWindowExA(0, "ZT3List", "", kListStyle, 0, 0, width - 2, height - 2, popup,
                                    nullptr, instance, nullptr);
  Rect bounds{0, 0, int16_t(width - 2), int16_t(height - 2)};
  ListHandle l = listWindow != nullptr
                     ? ListNew(popup, &bounds, 0, zoomed.font, zoomed.size, uint8_t(zoomed.style), 0, true)
                     : nullptr;
  // This also covers a list window that could not be made. Destroying the pop-up destroys its
  // child windows with it.
  if (l == nullptr) {
    DestroyWindow(popup);
    return 0;
  }
  if (!FieldValueListFromIndex()) {
    ListPtr(l)->options[0] = uint8_t(kFromIndexFlags & 0xFF);
    ListPtr(l)->options[1] = uint8_t(kFromIndexFlags >> 8);
  }
  PopupListWindowRecord->window = popup;

  // The rows, with the user able to stop a long count.
  bool ok = true;
  PushCursor(kAbortableBusyCursor);
  ProgressRecord* progress = nullptr;
  BeginSilentProgress(&progress, 1);
  RewindFieldValueList();
  int32_t row = 0;
  // No limit applies here: items beyond the rows shown are still added and can be reached by
  // scrolling.
  while (ok && NextFieldValueListItem(text)) {
    ok = ListAddRows(l, row, 1);
    if (!ok) break;
    ListSetRowText(l, row, text);
    if (IsDivider(text)) ListSetRowFlag(l, row, kDividerFlag, 1);
    ++row;
    ok = ProgressIdle(progress, row) != 0;
  }
  EndProgress(&progress);
  PopCursor();
  // A failed row or a stopped count ends up here. The list goes before its window, and the shared
  // record must not keep the destroyed window.
  if (!ok) {
    ListDispose(&l);
    DestroyWindow(popup);
    PopupListWindowRecord->window = nullptr;
    return 0;
  }
  // As many of the list's own rows as the placement made room for lines; a pop-up above the
  // field keeps its bottom, so the field stays uncovered.
  const int16_t rowHeight = ListPtr(l)->rowHeight > 0 ? ListPtr(l)->rowHeight : in.lineHeight;
  // With a height of 165 and lines of 16, (165 - 5) / 16 leaves room for 10 rows, so 12 wanted
  // rows become 10. At least one row is kept however low the placement is.
  const int rows = std::min<int>(ValueListPopupRows(found, limit), std::max(1, (height - 5) / in.lineHeight));
  const int listHeight = rows * rowHeight;
  const bool above = placed.bottom <= in.field.top;
  // For example, a placed height of 165 at y 300 with 10 rows of 18 needs 182 pixels, so the top
  // becomes 283 and the bottom stays at 465.
  const int top = above ? corner.y + height - (listHeight + 2) : corner.y;
  MoveWindow(popup, corner.x, top, width, listHeight + 2, FALSE);
  MoveWindow(listWindow, 0, 0, width - 2, listHeight, FALSE);
  *list = l;
  return 1;
}

void OpenValueListPopup(Boolean select, const TextFormat* format, const Rect* field) {
  if (PopupInUse != nullptr) {
    FocusFileWindow(EditOwner, 4);
    return;
  }
  PopupListWindowRecord->kind = kWindowKindFloating;
  void* list = nullptr;
  if (!BuildValueListPopupWindow(EditOwner, field, format, &list)) {
    PopupInUse = nullptr;
    PopupListWindowRecord->window = nullptr;
    FocusFileWindow(EditOwner, 4);
    return;
  }
  PopupList = static_cast<ListHandle>(list);
  PopupListWindowRecord->refCon = reinterpret_cast<intptr_t>(list);
  PopupInUse = PopupListWindowRecord;
  HWND popup = static_cast<HWND>(PopupInUse->window);
  ShowWindow(popup, SW_SHOW);
  // Raising the window and taking the keyboard focus are left out while the application is in the
  // background.
  if (ApplicationActive()) BringWindowToTop(popup);
  HWND listWindow = GetWindow(popup, GW_CHILD);
  ShowWindow(listWindow, SW_SHOW);
  if (ApplicationActive()) SetFocus(listWindow);
  int32_t selected = -1;
  // The field's text is looked up only when the list has no selection yet and the field isn't
  // empty. A text that matches no row leaves both the list and the text selection alone.
  if (select && !ListGetSelection(PopupList, &selected) && Text() != nullptr && QTEGetTextLen(Text()) > 0) {
    Str255 text = {0};
    FieldValue value;
    InitFieldValue(text, nullptr, 0, &value);
    GatherEditText(&value, 0);
    const int32_t row = ListFindRow(PopupList, text);
    if (row >= 0) {
      ListSelectRow(PopupList, row, true);
      FocusFileWindow(EditOwner, 4);
      QTESetSelect(Text(), 0, kWholeText);
    }
  }
  FocusFileWindow(EditOwner, 4);
}

void CloseValueListPopup() {
  if (PopupInUse == nullptr) return;
  // The list is disposed while its window still exists, then the window is destroyed and the
  // shared record cleared for the next opening.
  if (PopupList != nullptr) ListDispose(&PopupList);
  PopupList = nullptr;
  if (PopupInUse->window != nullptr) DestroyWindow(static_cast<HWND>(PopupInUse->window));
  PopupInUse->window = nullptr;
  PopupInUse->refCon = 0;
  PopupInUse = nullptr;
  // ShowValueListPopup may have deactivated the edit, so it is activated again, but only if a text
  // edit is still going on.
  if (EditOwner != nullptr && Text() != nullptr && EditActivity == kEditText) {
    PushPort();
    FocusActiveEdit();
    QTEActivate(Text());
    PopPort();
  }
}

Boolean ValueListPopupOpen() { return PopupInUse != nullptr; }

void ShowValueListPopup(Boolean selectAll) {
  QTEHandle te = Text();
  if (te == nullptr || EditOwner == nullptr) return;
  if (selectAll) QTESetSelect(te, 0, kWholeText);
  Rect view{};
  QTEGetViewRect(te, &view);
  const Rect& area = EditOwner->areaRect;
  // A field partly scrolled out is cut to the visible area, so the pop-up hangs from what can be
  // seen: a view from 80 to 120 in an area starting at 100 becomes 100 to 120. A view wholly
  // outside is left as it is.
  if (view.top < area.top && view.bottom > area.top) view.top = area.top;
  if (view.bottom > area.bottom && view.top < area.bottom) view.bottom = area.bottom;
  if (!FieldHasValueList()) return;
  const auto* description = static_cast<const FieldObjectDescription*>(Edit.field.layoutObject);
  TextFormat format = description != nullptr ? description->format : TextFormat{};
  OpenValueListPopup(selectAll, &format, &view);
  int32_t start = 0, end = 0;
  QTEGetSelect(te, &start, &end);
  // Only a bare insertion point is deactivated; an edit with a selected range stays active while
  // the pop-up is open.
  if (PopupInUse != nullptr && start == end) QTEDeactivate(te);
}

void EndValueListPopup(const EventRecord* event, Boolean cancel) {
  if (PopupInUse == nullptr) return;
  bool dismissed = cancel != 0;
  if (event != nullptr && event->what == kKeyDownEvent) {
    const int32_t m = event->message;
    dismissed = dismissed || m == 8 || m == 9 || m == 53 || m == 127;
  }
  if (dismissed || PopupList == nullptr) {
    CloseValueListPopup();
    return;
  }
  int32_t row = -1;
  if (!ListGetSelection(PopupList, &row) || row < 0) {
    CloseValueListPopup();
    return;
  }
  Str255 value = {0};
  Boolean isEdit = 0;
  // Rows count from 0 and items from 1, so row 0 is item 1. The value is fetched before closing,
  // and closing comes before the paste because it makes the field's edit active again.
  const bool have = FieldValueListItem(int16_t(row + 1), value, &isEdit);
  CloseValueListPopup();
  if (!have) return;
  if (isEdit) {
    ChooseFieldValueListItem(int16_t(row + 1));
    return;
  }
  FieldValue v;
  InitFieldValue(value, nullptr, value[0], &v);
  v.holder = EditingFile();
  ShowErrorAlert(PasteTextIntoField(&v, 0, 0, kPasteUndo));
}

void EndValueListPopup() { EndValueListPopup(nullptr, 1); }
