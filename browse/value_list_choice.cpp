// The active field's value list and the choice of its items.
#include "value_list_choice.h"

#include "field_input.h"
#include "value_list_popup.h"

#include <cstring>

#include "dialogs.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "file_record.h"
#include "format_records.h"
#include "layout_mode_passes.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "password_records.h"
#include "tb_memory.h"
#include "tb_menus.h"
#include "tb_qte.h"

namespace {

constexpr uint16_t kOfferOther = 0x0001, kOfferEdit = 0x0008;
constexpr int16_t kOtherDialog = 5042, kOtherOk = 1, kOtherCancel = 2, kOtherText = 3;
constexpr ErrorNumber kAccessDenied = 200, kReadOnlyError = 201;
constexpr uint8_t kUndoTyping = 1;
constexpr int16_t kCheckMark = 195;

QTEHandle Text() { return static_cast<QTEHandle>(ActiveTextEdit); }
// Gives the session's own slot by reference, so assigning to List() or passing its address changes
// Edit.valueList itself.
ValueListIterator& List() { return reinterpret_cast<ValueListIterator&>(Edit.valueList); }

// The key of the object's value list, from its style record.
bool ObjectValueListKey(unsigned char* key) {
  unsigned char style[kFieldStyleSize] = {};
  if (EditOwner == nullptr) return false;
  if (!ReadObjectStyle(style, &Edit.object, LayoutStateOf(EditOwner)->layoutSlot)) return false;
  const unsigned char* stored = style + kStyleValueList;
  // The key is a counted string of at most 7 characters, which is what the callers' 8-byte buffers
  // hold with the length byte. An empty or longer one counts as no value list.
  if (stored[0] == 0 || stored[0] > 7) return false;
  std::memcpy(key, stored, size_t(stored[0]) + 1);
  return true;
}

// The typed text the Other... dialog gives; false on Cancel.
bool AskOtherValue(Str255 value) {
  DialogPtr dialog = GetNewDialog(kOtherDialog, 0);
  if (dialog == nullptr) return false;
  Str255 text = {0};
  FieldValue current;
  // current is set up over text, so what GatherEditText collects becomes the starting text of the
  // dialog's item.
  InitFieldValue(text, nullptr, 0, &current);
  GatherEditText(&current, 0);
  SetDialogItemText(dialog, kOtherText, text);
  LimitDialogItemText(dialog, kOtherText, 255);
  ShowDialog(dialog);
  int16_t hit = 0;
  do {
    // ModalDialog also returns for hits on other items, such as the text item, so the loop goes on
    // until OK or Cancel.
    ModalDialog(dialog, &hit);
  } while (hit != kOtherOk && hit != kOtherCancel);
  // Must be read before the dialog is disposed of. On Cancel value keeps what the caller put
  // there.
  if (hit == kOtherOk) GetDialogItemText(dialog, kOtherText, value);
  DisposeDialog(&dialog);
  return hit == kOtherOk;
}

void InsertText(ConstStr255Param value) {
  unsigned char copy[256];
  std::memcpy(copy, value, size_t(value[0]) + 1);
  FieldValue v;
  InitFieldValue(copy, nullptr, value[0], &v);
  InsertValueIntoEdit(&v, 0);
}

bool MarkedInMenu(int16_t item) {
  if (Edit.popUpMenu == nullptr) return false;
  int16_t mark = 0;
  GetItemMark(static_cast<MenuHandle>(Edit.popUpMenu), item, &mark);
  return mark == kCheckMark;
}

}  // namespace

void (*ReadKeyMap)(KeyMap keys) = GetKeys;

Boolean ExtendModifierHeld() {
  KeyMap keys = {};
  ReadKeyMap(keys);
  return keys[1] != 0;
}

Boolean MayEditValueLists() {
  return EditOwner != nullptr && (CurrentPrivilegeWord(EditOwner) & kPrivilegeDefineValueLists) != 0;
}

ValueListIterator FieldValueList() {
  // An open list is returned as it is, whatever the edit kind. Its options were fixed when it was
  // opened, so a change in them shows only after CloseFieldValueList.
  if (List() != nullptr || EditKind != kEditKindField) return List();
  unsigned char key[8];
  if (!ObjectValueListKey(key)) return nullptr;
  const uint8_t style = Edit.object.field.displayStyle;
  const uint16_t options = Edit.object.field.entryFlags;
  // A pop-up list gets no "Other..." even when the object offers it, and "Edit..." is confined to
  // pop-up lists and pop-up menus.
  Boolean other = style != kStylePopUpList && (options & kOfferOther) != 0;
  Boolean edit = (style == kStylePopUpList || style == kStylePopUpMenu) && (options & kOfferEdit) != 0 &&
                 MayEditValueLists();
  ValueListIterator it = nullptr;
  // A failed opening leaves the session's slot nil, so the next call tries again.
  if (OpenValueListIterator(EditOwner, EditOwner, key, &it, &Edit.field, other, edit, 1) != 0)
    return nullptr;
  List() = it;
  return it;
}

void CloseFieldValueList() {
  if (List() != nullptr) CloseValueListIterator(&List());
  List() = nullptr;
}

Boolean FieldHasLine(ConstStr255Param value) {
  if (Text() == nullptr) return 0;
  Handle text = QTEGetText(Text());
  if (text == nullptr) return 0;
  // The search reads through a raw pointer into a relocatable block, so the handle stays locked
  // until the search is done.
  HLock(text);
  const bool has = FindLineInText(reinterpret_cast<const unsigned char*>(*text),
                                  QTEGetTextLen(Text()), value, nullptr, nullptr);
  HUnlock(text);
  return has;
}

Boolean ChooseValueListItem(int16_t item) {
  ValueListIterator it = FieldValueList();
  if (item <= 0 || it == nullptr) return 0;
  // Steps count from the iterator's present position, which an earlier walk may have moved; from
  // the start, item steps lead to the 1-based item.
  RewindValueListIterator(it);
  Str255 value = {0};
  Boolean isOther = 0, isEdit = 0;
  if (!StepValueListIterator(it, item, value, nullptr, nullptr, &isOther, &isEdit)) return 0;
  if (isEdit) {
    // Only those who may define value lists change them from Browse.
    if (!MayEditValueLists()) {
      ShowErrorAlert(kAccessDenied);
      return 0;
    }
    unsigned char key[8];
    if (!ObjectValueListKey(key)) return 0;
    // The key is already copied into a local buffer, so the list can be closed before the dialog.
    // Reopening it afterwards builds a fresh iterator, and it no longer is the one to use.
    CloseFieldValueList();
    EditValueListDialog(EditOwner, key);
    FieldValueList();
    return 1;
  }
  // Tested after "Edit...", so the list itself can be edited from a read-only field.
  if (Edit.flags & kEditReadOnly) {
    ShowErrorAlert(kReadOnlyError);
    return 0;
  }
  // Only check boxes keep several lines by default; the other styles hold one choice, which takes
  // the place of the old text.
  const Boolean replace = Edit.object.field.displayStyle != kStyleCheckBoxes;
  if (isOther) {
    Str255 typed = {0};
    // A typed value is always turned on, never toggled, and Cancel leaves the field untouched.
    if (AskOtherValue(typed)) ApplyValueListChoice(typed, replace, 1);
    return 0;
  }
  // The state matters only when lines are added or removed; a plain replacement ignores turnOn.
  const bool on = MarkedInMenu(item) ||
                  (Edit.object.field.displayStyle == kStyleCheckBoxes && FieldHasLine(value));
  ApplyValueListChoice(value, replace, !on);
  return 0;
}

int16_t ApplyValueListChoice(ConstStr255Param value, Boolean replace, Boolean turnOn) {
  QTEHandle te = Text();
  if (te == nullptr || EditOwner == nullptr) return 0;
  // Recorded before the first change to the text. Drawing is then held off until the edit is
  // complete, so the selections and partial insertions below are not drawn one by one.
  RecordUndoAction(EditOwner, nullptr, kUndoTyping);
  QTESetEditDraw(te, 0);
  const int32_t length = QTEGetTextLen(te);
  if (replace && !ExtendModifierHeld()) {
    // With all the text selected, the insertion replaces it; an empty value has nothing to insert,
    // so the selection is deleted instead.
    QTESetSelect(te, 0, length);
    if (value[0] == 0)
      QTEDelete(te);
    else
      InsertText(value);
  } else if (turnOn) {
    // The value goes in at the very end, with a Return only when there is text before it: "Red"
    // and "Blue" give two lines, while an empty field gets "Blue" without a blank line above.
    QTESetSelect(te, length, length);
    if (length > 0) {
      static const unsigned char kReturnLine[] = {1, 13};
      InsertText(kReturnLine);
    }
    if (value[0] > 0) InsertText(value);
  } else {
    Handle text = QTEGetText(te);
    int32_t start = 0, end = 0;
    bool found = false;
    if (text != nullptr) {
      HLock(text);
      found = FindLineInText(reinterpret_cast<const unsigned char*>(*text), length, value, &start, &end);
      HUnlock(text);
    }
    // A value that is not among the lines deletes nothing, but the field is still marked changed
    // and committed.
    if (found) {
      // In the lines Red, Blue, Green, removing Blue finds 4 to 8 and widens it to 3 to 8, leaving
      // Red and Green joined by one Return.
      LineRemovalRange(length, &start, &end);
      QTESetSelect(te, start, end);
      QTEDelete(te);
    }
  }
  QTESetSelect(te, 0, QTEGetTextLen(te));
  QTESetEditDraw(te, 1);
  Edit.changed = 1;
  const int16_t error = CommitFieldEdit(0, 0, 0);
  ShowErrorAlert(error);
  return error;
}

void DisposeFieldPopupMenu() {
  if (Edit.popUpMenu == nullptr) return;
  MenuHandle menu = static_cast<MenuHandle>(Edit.popUpMenu);
  M_DisposeMenu(menu);
  Edit.popUpMenu = nullptr;
}

void EndFieldInput() {
  CloseValueListPopup();
  // The menu and list helpers do nothing when their slot is nil, so a field without a value list
  // can end the same way.
  DisposeFieldPopupMenu();
  CloseFieldValueList();
  Edit.buttonItem = 0;
  Edit.grid = {};
}


Boolean FieldHasValueList() { return FieldValueList() != nullptr; }
void RewindFieldValueList() {
  if (ValueListIterator it = FieldValueList()) RewindValueListIterator(it);
}
Boolean NextFieldValueListItem(StringPtr display) {
  // Advances one item from the present position, so a walk over the whole list has to begin with
  // RewindFieldValueList.
  ValueListIterator it = FieldValueList();
  return it != nullptr && StepValueListIterator(it, 1, nullptr, nullptr, display, nullptr, nullptr);
}
Boolean FieldValueListItem(int16_t n, StringPtr value, Boolean* isEdit) {
  ValueListIterator it = FieldValueList();
  if (it == nullptr || n <= 0) return 0;
  // This moves the position NextFieldValueListItem reads from, so the two cannot be mixed within
  // one walk.
  RewindValueListIterator(it);
  return StepValueListIterator(it, n, value, nullptr, nullptr, nullptr, isEdit);
}
Boolean FieldValueListFromIndex() {
  ValueListIterator it = FieldValueList();
  return it != nullptr && ValueListFromIndex(it);
}
Boolean ChooseFieldValueListItem(int16_t n) { return ChooseValueListItem(n); }
