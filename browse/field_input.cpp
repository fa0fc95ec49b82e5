// Keys, clicks and idle time of the active field.
#include "field_input.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "container_input.h"
#include "container_services.h"
#include "edit_session.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "field_context_menu.h"
#include "field_editing.h"
#include "field_geometry.h"
#include "file_font_table.h"
#include "file_record.h"
#include "palette_menus.h"
#include "pending_services.h"
#include "popup_menus.h"
#include "port_stack.h"
#include "portal_rows.h"
#include "record_commands.h"
#include "tb_desktop.h"
#include "tb_events.h"
#include "tb_ports.h"
#include "tb_resources.h"
#include "tb_memory.h"
#include "tb_mouse.h"
#include "tb_menus.h"
#include "tb_qte.h"
#include "tb_time.h"
#include "text_format_font.h"
#include "text_input.h"
#include "text_typing.h"
#include "value_list_choice.h"
#include "value_list_popup.h"
#include "zoom.h"

namespace {

constexpr int16_t kBackspace = 8, kReturn = 13, kSpace = 32, kClear = 27, kDelete = 127;
constexpr int16_t kEscapeKeyCode = 0x35;
constexpr int16_t kFieldMenuId = 254;
constexpr int16_t kListTexts = 11, kNoValuesItem = 18;
constexpr int16_t kCheckMark = 195;
constexpr uint8_t kUndoDelete = 4;
constexpr uint16_t kPopUpButtonLeft = 2;
// Bold, italic, underline and strike-out are what a menu's font shows.
constexpr int16_t kMenuFontStyles = 0x87;

QTEHandle Text() { return static_cast<QTEHandle>(ActiveTextEdit); }

TypeSelectBuffer gTypeSelect{};

bool IsEscape(const EventRecord* event) {
  return event != nullptr && ((event->message >> 8) & 0xFF) == kEscapeKeyCode;
}
uint8_t KeyCodeOf(const EventRecord* event) {
  return event != nullptr ? uint8_t((event->message >> 8) & 0xFF) : 0;
}
// Clear and Escape share character code 27 and differ only in the key code. Without an event there
// is no key code, so 27 then counts as Clear.
bool IsEmptyingKey(int16_t character, const EventRecord* event) {
  return character == kBackspace || character == kDelete || (character == kClear && !IsEscape(event));
}

// The display text of item n (1-based) of the session's list; false when there is none.
bool ItemText(int16_t n, StringPtr text, StringPtr key = nullptr) {
  // The session's iterator is rewound here, so this must not be called from inside a loop that is
  // stepping through the same list.
  ValueListIterator it = FieldValueList();
  if (it == nullptr || n <= 0) return false;
  RewindValueListIterator(it);
  return StepValueListIterator(it, n, nullptr, key, text, nullptr, nullptr);
}

// Keeps the arrow keys off empty items and off those that are a lone hyphen.
bool UsableItem(int16_t item, void*) {
  Str255 text;
  if (!ItemText(item, text)) return false;
  return text[0] > 0 && !(text[0] == 1 && text[1] == '-');
}

void RedrawButtons() { InvalidateActiveEdit(0); }

// Clears the field and commits at once, without waiting for it to be left. When clearing is
// refused, nothing is marked as changed and no commit is tried; the error is shown instead.
void EmptyField() {
  const int16_t error = ClearFieldSelection(kUndoDelete, 1);
  if (error == 0) {
    Edit.changed = 1;
    ShowErrorAlert(CommitFieldEdit(0, 0, 0));
  } else {
    ShowErrorAlert(error);
  }
  InvalidateActiveEdit(1);
}

// A point of the window (as events carry it) in the content's coordinates, as the content
// view converts its clicks.
Point ContentPoint(Point where) {
  Rect area{};
  Point origin{};
  if (EditOwner != nullptr) GetWindowAreaRect(EditOwner, &area, &origin, 4);
  return Point{int16_t(where.h - area.left), int16_t(where.v - area.top)};
}

// The items of the list as the drawing lays them out, for the item under a click.
int16_t ButtonItemAt(Point where) {
  ValueListIterator it = FieldValueList();
  if (it == nullptr) return 0;
  const auto* description = static_cast<const FieldObjectDescription*>(Edit.field.layoutObject);
  TextFormat format = description != nullptr ? description->format : TextFormat{};
  format.size = int16_t(ZoomValue(format.size));
  UseTextFormatFont(EditOwner, &format);
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  const Rect field = Edit.frame;
  ValueListItemLayout m;
  Rect first = {field.left, field.top, field.right, field.top};
  ValueListItemMetrics(&first, format.lineHeight, &format, &m);
  RewindValueListIterator(it);
  Str255 text;
  int16_t x = field.left, y = field.top, columnWidth = 0, n = 0;
  while (StepValueListIterator(it, 1, nullptr, nullptr, text, nullptr, nullptr)) {
    ++n;
    Rect r = {x, y, field.right, int16_t(y + m.itemHeight)};
    if (r.bottom <= field.top || r.top >= field.bottom || r.left >= field.right) break;
    ValueListItemMetrics(&r, format.lineHeight, &format, &m);
    const int16_t width = port != nullptr ? HTBStringWidth(port, text + 1, text[0]) : 0;
    columnWidth = std::max<int16_t>(columnWidth, int16_t(m.textLeft - x + width));
    const bool dash = text[0] == 1 && text[1] == '-';
    const Rect hit = {r.left, r.top, int16_t(std::min<int>(field.right, m.textLeft + width)), r.bottom};
    // Empty and hyphen items cannot be hit, but they still take a number and a place, so the items
    // after them keep their positions.
    if (text[0] > 0 && !dash && where.h >= hit.left && where.h < hit.right && where.v >= hit.top &&
        where.v < hit.bottom)
      return n;
    y = int16_t(y + m.itemHeight);
    // A column is full when the next item would not fit entirely: a field 40 high with items of 15
    // holds two, since 30 + 15 is over 40. If the column starts at 10 with its box at 11, its text
    // at 24 and a widest text of 50, columnWidth is 64 and the next column starts at 10 + 64 + 1 =
    // 75.
    if (y + m.itemHeight > field.bottom) {
      x = int16_t(x + columnWidth + (m.box.left - x));  // as the drawing steps its columns
      y = field.top;
      columnWidth = 0;
    }
  }
  return 0;
}

// Waits for the button's release; where it was released (window coordinates).
bool ReleasedAt(Point* where) {
  constexpr uint32_t kMouseUp = 0x0202, kLongestHold = 60 * 60;
  const uint32_t start = TickCount();
  uint32_t message = 0, wParam = 0;
  int32_t lParam = 0;
  // The unsigned difference stays right when the tick counter wraps. After 3600 ticks, about a
  // minute, the wait is given up and the caller's point is left as it was.
  while (!ML_TakeQueuedMessage(kMouseUp, kMouseUp, &message, &wParam, &lParam))
    if (uint32_t(TickCount() - start) > kLongestHold) return false;
  *where = {int16_t(lParam & 0xFFFF), int16_t((lParam >> 16) & 0xFFFF)};
  return true;
}

// The value changes only if the mouse is released over the item it was pressed on. The release
// comes in window coordinates and is converted before the comparison; the press is already in the
// content's.
void CheckBoxClick(Point where) {
  const int16_t item = ButtonItemAt(where);
  if (item == 0) return;
  Point up{};
  if (!ReleasedAt(&up)) return;
  if (ButtonItemAt(ContentPoint(up)) != item) return;
  Edit.buttonItem = item;
  ChooseValueListItem(item);
  RedrawButtons();
}

bool InRect(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

void TextClick(Point where, const EventRecord* event) {
  if (Text() == nullptr) return;
  ClickInActiveText(where, (event->modifiers & kShiftModifier) != 0);
}

Boolean MouseStillDown(Point* where) {
  const Boolean down = ML_StillDown();
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  Point p{};
  ML_GetMouse(port, &p);
  *where = ContentPoint(p);
  return down;
}
uint32_t MouseTicks() { return TickCount(); }
Boolean FineModifier() {
  KeyMap keys = {};
  ReadKeyMap(keys);
  return keys[3] != 0;
}
void GiveNetworkTime() { DbYield(); }
const ScrollTrackInput kMouseInput = {MouseStillDown, MouseTicks, FineModifier, GiveNetworkTime};

}  // namespace

const ScrollTrackInput* PortalClickInput = &kMouseInput;

// The typed prefix goes through ValueListSortKey so that it is compared in the same form as the
// list's keys. This is done on a copy, because gTypeSelect has to keep the typed characters for
// the next key.
void TypeSelectItem(unsigned char character, uint32_t now) {
  ValueListIterator it = FieldValueList();
  if (it == nullptr) return;
  AddTypeSelectKey(&gTypeSelect, character, now, GetDblTime());
  Str255 prefix;
  std::memcpy(prefix, gTypeSelect.text, size_t(gTypeSelect.text[0]) + 1);
  ValueListSortKey(it, prefix);
  std::vector<std::string> keys;
  RewindValueListIterator(it);
  Str255 key;
  Boolean other = 0, edit = 0;
  // The limit keeps the count within the int16_t passed below. The length byte is copied too, so
  // each string's data can be handed on as a Pascal string.
  while (keys.size() < 32000 && StepValueListIterator(it, 1, nullptr, key, nullptr, &other, &edit))
    keys.emplace_back(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
  std::vector<const unsigned char*> pointers;
  // Taken only after the last key is stored: while the vector grows its strings may move, and
  // pointers into them would dangle.
  for (const std::string& k : keys) pointers.push_back(reinterpret_cast<const unsigned char*>(k.data()));
  Edit.buttonItem = FindTypeSelectItem(pointers.data(), int16_t(pointers.size()), Edit.buttonItem, prefix);
}

void CheckBoxKeyDown(int16_t character, const EventRecord* event) {
  if (FieldValueList() == nullptr) return;
  // With no item current, the first key only makes one current: item 1, or the item that a
  // printable character selects. A first Down arrow or Space therefore lands on item 1 and changes
  // no value.
  if (Edit.buttonItem == 0) {
    Edit.buttonItem = 1;
    if (character > kSpace && character != kDelete)
      TypeSelectItem(uint8_t(character), event != nullptr ? event->when : TickCount());
    RedrawButtons();
    return;
  }
  if (character >= kLeftArrowKey && character <= kDownArrowKey) {
    Edit.buttonItem = MoveInCheckBoxGrid(Edit.buttonItem, character, &Edit.grid, UsableItem, nullptr);
  } else if (character == kSpace || character == kReturn) {
    ChooseValueListItem(Edit.buttonItem);
  } else if (IsEscape(event)) {
    Edit.buttonItem = 0;
  } else if (IsEmptyingKey(character, event)) {
    EmptyField();
  } else {
    TypeSelectItem(uint8_t(character), event != nullptr ? event->when : TickCount());
  }
  RedrawButtons();
}

void BuildFieldPopupMenu() {
  DisposeFieldPopupMenu();
  static const unsigned char kNoTitle[] = {0};
  MenuHandle menu = ML_NewMenu(kFieldMenuId, kNoTitle);
  if (menu == nullptr) return;
  Edit.popUpMenu = menu;
  // The items are drawn in the field's own font at the window's zoom; it goes with the menu.
  const auto* description = static_cast<const FieldObjectDescription*>(Edit.field.layoutObject);
  if (description != nullptr) {
    const TextFormat& format = description->format;
    ML_SetMenuFont(menu, FileFontNumber(format.font, EditOwner), int16_t(ZoomValue(format.size)),
                   int16_t(format.style & kMenuFontStyles));
  }
  ValueListIterator it = FieldValueList();
  Str255 text;
  // The Menu Manager's AppendMenu reads some characters, such as a semicolon or an opening
  // parenthesis, as commands. Each item is therefore added as a plain x and then given its real
  // text by SetItem, which takes it literally.
  static const unsigned char kPlaceholder[] = {1, 'x'};
  if (it == nullptr) {
    ValueListErrorText(ValueListLastError, text);
    M_AppendMenu(menu, kPlaceholder);
    SetItem(menu, 1, text);
    return;
  }
  RewindValueListIterator(it);
  int16_t n = 0;
  while (StepValueListIterator(it, 1, nullptr, nullptr, text, nullptr, nullptr)) {
    ++n;
    // An empty value still gets an item, shown as a space, so that menu item n stays value n of
    // the list; ShowFieldPopupMenu marks and chooses by that number.
    if (text[0] == 0) {
      text[0] = 1;
      text[1] = ' ';
    }
    M_AppendMenu(menu, kPlaceholder);
    SetItem(menu, n, text);
    SetCustomPopup(menu, n, 1);
  }
  if (n == 0) {
    GetIndString(text, kListTexts, kNoValuesItem);
    M_AppendMenu(menu, kPlaceholder);
    SetItem(menu, 1, text);
  }
}

void ShowFieldPopupMenu() {
  if (Edit.popUpMenu == nullptr) BuildFieldPopupMenu();
  MenuHandle menu = static_cast<MenuHandle>(Edit.popUpMenu);
  if (menu == nullptr) return;
  const int16_t count = CountMItems(menu);
  // The menu is kept between openings, so the marks of the last one are cleared first.
  for (int16_t i = 1; i <= count; ++i) SetItemMark(menu, i, 0);
  ValueListIterator it = FieldValueList();
  Edit.choice = 0;
  if (it != nullptr && Text() != nullptr) {
    // The field's lines; each marked item takes its line away, and what is left is Other.
    std::vector<unsigned char> lines;
    // Matched lines are erased below, so this works on a copy and leaves the field's own text
    // alone.
    Handle h = QTEGetText(Text());
    const int32_t length = QTEGetTextLen(Text());
    if (h != nullptr && length > 0) lines.assign(reinterpret_cast<unsigned char*>(*h),
                                                 reinterpret_cast<unsigned char*>(*h) + length);
    RewindValueListIterator(it);
    Str255 text;
    Boolean isOther = 0, isEdit = 0;
    int16_t n = 0, otherItem = 0;
    while (StepValueListIterator(it, 1, nullptr, nullptr, text, &isOther, &isEdit)) {
      ++n;
      if (isOther) otherItem = n;
      if (isOther || isEdit || text[0] == 0) continue;
      int32_t start = 0, end = 0;
      // For a field with the lines Red, Blue and Mauve and a list of Blue, Red and Other, items 1
      // and 2 are marked and their lines removed; Mauve is left over, so Other is marked as well.
      // Edit.choice becomes 1, the first match in list order, not in field order.
      if (!FindLineInText(lines.data(), int32_t(lines.size()), text, &start, &end)) continue;
      SetItemMark(menu, n, kCheckMark);
      if (Edit.choice == 0) Edit.choice = n;
      LineRemovalRange(int32_t(lines.size()), &start, &end);
      lines.erase(lines.begin() + start, lines.begin() + end);
    }
    if (!lines.empty() && otherItem != 0) SetItemMark(menu, otherItem, kCheckMark);
  }
  Rect frame = Edit.frame;
  Point topLeft{frame.left, frame.top}, bottomRight{frame.right, frame.bottom};
  WindowPointToScreen(EditOwner, &topLeft);
  WindowPointToScreen(EditOwner, &bottomRight);
  PopUpExclusionRect = {topLeft.h, topLeft.v, bottomRight.h, bottomRight.v};
  M_InsertMenu(menu, -1);
  RecalcMenuSize(menu);
  // The items are at least as wide as the field.
  SetListPopupMinimumWidth(int16_t(bottomRight.h - topLeft.h));
  const uint32_t chosen = PopUpMenuInPort(kPopUpUseExclusionRect, kPopUpButtonLeft, 0,
                                          int16_t(topLeft.h + 1), int16_t(topLeft.v + 1), menu);
  SetListPopupMinimumWidth(0);
  // The low word is the item number; 0 means that the menu was closed without a choice.
  const int16_t item = int16_t(chosen & 0xFFFF);
  const Boolean rebuild = item != 0 ? ChooseValueListItem(item) : 0;
  InvalidateActiveEdit(0);
  ML_DeleteMenu(kFieldMenuId);
  // Done only after ML_DeleteMenu, since building disposes of the old menu, which must be out of
  // the menu list by then.
  if (rebuild) BuildFieldPopupMenu();
}

void FieldKeyDown(int16_t character, const EventRecord* event) {
  // Every case below leaves by break, so the port pushed here is popped at the end; a return
  // inside the switch would unbalance the port stack.
  PushPort();
  FocusActiveEdit();
  switch (EditActivity) {
    case kEditText:
      // Escape opens a pop-up list's values; every other key, Escape elsewhere among them,
      // is the text record's to type or refuse.
      if (IsEscape(event) && EditKind == kEditKindField &&
          Edit.object.field.displayStyle == kStylePopUpList) {
        ShowValueListPopup(0);
        break;
      }
      TypeKeyInActiveText(character, event != nullptr ? event->modifiers : 0, KeyCodeOf(event));
      break;
    case kEditContainer:
      ContainerKeyDown(character, event);
      break;
    case kEditButtons:
      CheckBoxKeyDown(character, event);
      break;
    case kEditPopUpMenu:
      if (IsEmptyingKey(character, event)) {
        EmptyField();
      } else if (IsEscape(event)) {
        ShowFieldPopupMenu();
      }
      break;
    case kEditPortalRow:
      // The second argument is 0 only while Option is held; a missing event counts as Option not
      // held.
      if (IsEmptyingKey(character, event) && EditOwner != nullptr)
        DeleteRecordCommand(EditOwner, event == nullptr || !(event->modifiers & kOptionModifier), 1);
      break;
    default:
      ShowErrorAlert(kTypingNeedsFieldAlert);
      break;
  }
  PopPort();
}

// Answers 1 when the click was used up here. An edit of another kind is ended without a commit and
// answers 0, as does a click outside the field, which leaves the field active.
Boolean FieldClick(const EventRecord* event) {
  if (EditKind != kEditKindField) {
    if (EditOwner != nullptr) DeactivateFieldEditor(EditOwner, 0);
    return 0;
  }
  if (EditOwner == nullptr || event == nullptr) return 0;
  Rect view{}, frame{};
  const Point where = ContentPoint(event->where);
  // Tested before the field itself and whatever the activity, so a press on the bar scrolls the
  // portal and does not reach the field.
  if (Edit.portal.objectIndex >= 0 && Edit.portal.hasScrollBar && InRect(Edit.portal.scrollBar, where)) {
    PushPort();
    FocusActiveEdit();
    ClickPortalScrollBar(where, PortalClickInput);
    PopPort();
    return 1;
  }
  // ActiveEditBounds serves as a gate: it is false when the owner's window does not show the
  // edited record, and a click at the field's place is then not the field's. The hit test uses
  // Edit.frame, not the rectangles it hands back.
  if (EditActivity != kEditNone && ActiveEditBounds(&view, &frame) && InRect(Edit.frame, where)) {
    PushPort();
    FocusActiveEdit();
    if (event->modifiers & kControlModifier) {
      // The right button: the field's context menu.
      ShowFieldContextMenu(event);
      PopPort();
      return 1;
    }
    switch (EditActivity) {
      case kEditText:
        TextClick(where, event);
        break;
      case kEditButtons:
        CheckBoxClick(where);
        break;
      case kEditPopUpMenu:
        ShowFieldPopupMenu();
        break;
      case kEditContainer:
        ContainerClick(event);
        break;
      default:
        break;
    }
    PopPort();
    return 1;
  }
  // Elsewhere in the content: a click first takes the field's object out of its place.
  if (EditActivity == kEditContainer && (Edit.flags & kEditOleLoaded) && (Edit.flags & kEditOleInPlace)) {
    DeactivateFieldOleUI(0);
    return 1;
  }
  return 0;
}

void FieldIdle() {
  if (EditOwner == nullptr) return;
  const bool pending = (Edit.flags & kEditPopUpPending) != 0;
  if (EditActivity == kEditText && Text() != nullptr &&
      (EditKind != kEditKindField || OwnerShowsEditedRecord())) {
    PushPort();
    FocusActiveEdit();
    if (pending && EditKind == kEditKindField && Edit.object.field.displayStyle == kStylePopUpList)
      ShowValueListPopup(1);
    QTEIdle(Text());
    PopPort();
  } else if (EditActivity == kEditPopUpMenu && pending && OwnerShowsEditedRecord()) {
    ShowFieldPopupMenu();
  } else if (EditActivity == kEditContainer) {
    ContainerIdle();
  }
  // A request to open the pop-up lasts for one idle pass: it is dropped even if the list could not
  // be shown, for example because the owner's window shows another record. Without an owner, the
  // early return above keeps it.
  Edit.flags &= uint16_t(~kEditPopUpPending);
}
