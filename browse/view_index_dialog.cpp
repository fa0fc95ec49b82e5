// The View Index dialog (277) and its list.
#include <cstring>

#include "dialogs.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "file_record.h"
#include "list_control.h"
#include "paste_from_index.h"
#include "progress.h"
#include "pstring.h"
#include "tb_qte.h"
#include "tb_system.h"
#include "value_list_choice.h"

namespace {
// Shows the values or words of the active field's index in a modal dialog and pastes the chosen
// one into the field. ViewIndexDialog opens a shared index walker, FillIndexList walks it to fill
// the list, and switching between words and whole values empties the list and fills it again. The
// walker has to stay open for as long as the list may be refilled. Every way out after the walker
// is tried closes it and activates a text edit that was deactivated at the start.
constexpr uint8_t kNoAccess = 0;
constexpr uint8_t kReadOnlyAccess = 2;
constexpr int16_t kWordsList = 11;
constexpr int16_t kOwnFontLanguagesItem = 27;

void SetRow(void* context, int32_t row, const unsigned char* text) {
  ListSetRowText(static_cast<ListHandle>(context), row, text);
}
}  // namespace

// Walks the index twice: without a callback to count the entries, then with SetRow to write their
// texts into rows that must already exist. An empty index adds no rows and still succeeds.
Boolean FillIndexList(void* listHandle) {
  ListHandle list = static_cast<ListHandle>(listHandle);
  if (list == nullptr || ViewIndexWalker == nullptr) return false;
  ProgressRecord* progress = nullptr;
  BeginSilentProgress(&progress, true);
  int32_t count = 0;
  ErrorNumber e = WalkViewIndex(progress, nullptr, nullptr, &count);
  if (e == 0 && count > 0) {
    if (!ListAddRows(list, 0, count))
      e = kOutOfMemory;
    else
      e = WalkViewIndex(progress, SetRow, list, &count);
  }
  EndProgress(&progress);
  ShowErrorAlert(e);
  return e == 0;
}

void ViewIndexDialog() {
  FileRecord* file = EditOwner;
  if (file == nullptr || EditKind != kEditKindField) return;
  const bool asText = EditActivity == kEditText && ActiveTextEdit != nullptr;
  if (asText) QTEDeactivate(static_cast<QTEHandle>(ActiveTextEdit));
  FieldRef field = Edit.field;
  const uint8_t type = field.definition.type;
  Boolean whole = IndexModeIsWholeValues(file, type);
  if (field.definition.access == kNoAccess || OpenViewIndexWalker(&field, whole) != 0) {
    CloseViewIndexWalker();
    SysBeep(10);
    if (asText) QTEActivate(static_cast<QTEHandle>(ActiveTextEdit));
    return;
  }
  DialogPtr dialog = GetNewDialog(kViewIndexDialog, 0);
  ListHandle list = nullptr;
  if (dialog != nullptr && !DialogSetUpFailed(dialog)) {
    if (!IndexShowsWordsBox(type)) HideDItem(dialog, kViewIndexWords);
    else SetItemChecked(kViewIndexWords, !whole);
    Rect bounds = {0, 0, 200, 200};
    Str255 languages;
    GetStrListItem(languages, kWordsList, kOwnFontLanguagesItem);
    const auto* description = static_cast<const FieldObjectDescription*>(field.layoutObject);
    int16_t font = ListDefaultFont, size = ListDefaultSize;
    IndexListFont(field.definition.indexLanguage, languages, description != nullptr ? &description->format : nullptr,
                  ExtendModifierHeld(), &font, &size);
    list = ListNew(dialog, &bounds, kViewIndexList, font, size, 0, kListBarInside, false);
    if (list != nullptr) InstallListItem(kViewIndexList, list);
  }
  // Cancel is the starting answer, so a dialog or list that could not be made skips the paste and
  // goes straight to the clean-up.
  int16_t item = kViewIndexCancel;
  if (list != nullptr && FillIndexList(list)) {
    EnableDItem(kViewIndexPaste, false);
    ShowDialog(dialog);
    for (;;) {
      ModalDialog(dialog, &item);
      if (item == kViewIndexPaste || item == kViewIndexCancel) break;
      if (item == kViewIndexList) {
        int32_t row = -1;
        // Pasting needs a text edit in progress, a field that isn't read-only and a selected row.
        // Otherwise the index can only be looked at, and Cancel becomes the default button.
        bool enable = asText && field.definition.access != kReadOnlyAccess && ListGetSelection(list, &row);
        EnableDItem(kViewIndexPaste, enable);
        SetDialogDefaultItems(enable ? kViewIndexPaste : kViewIndexCancel, kViewIndexCancel);
      } else if (item == kViewIndexWords) {
        whole = !IsItemChecked(kViewIndexWords);
        ListDeleteRows(list, 0, ListPtr(list)->rowCount);
        EnableDItem(kViewIndexPaste, false);
        SwitchViewIndexMode(whole);
        // A failed refill ends the dialog as a cancel, since the old rows are already deleted.
        if (!FillIndexList(list)) {
          item = kViewIndexCancel;
          break;
        }
        ListDraw(list);
      }
    }
  }
  // The row's text has to be read before the list is disposed below.
  if (item == kViewIndexPaste) {
    int32_t row = -1;
    Str255 text;
    if (ListGetSelectedText(list, &row, text)) ShowErrorAlert(PasteIndexRow(text, whole));
  }
  // The mode last chosen is remembered for this field type even when the dialog is cancelled.
  RememberIndexMode(file, type, whole);
  CloseViewIndexWalker();
  if (list != nullptr) ListDispose(&list);
  if (dialog != nullptr) DisposeDialog(&dialog);
  if (asText && ActiveTextEdit != nullptr) QTEActivate(static_cast<QTEHandle>(ActiveTextEdit));
}

