// The options of a global field (dialog 20640): its data type and repetitions, with the
// refusals and questions a type change of a used field brings.
#include <cstring>

#include "cursor_stack.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "field_definition_changes.h"
#include "field_option_dialogs.h"
#include "structure_catalog.h"
#include "tb_menus.h"

namespace {

// Edits a global field's type and repetitions in the caller's draft. OK writes the items into the
// draft and then CheckTypeChange compares it with the stored definition. TypeChangeCode picks a
// refusal or a question, and ShowDefinitionError shows it and reports the answer through the same
// code variable. The dialog closes on OK only when that code ends as 0; otherwise it stays open
// for another choice.
constexpr int16_t kGlobalOptionsDialog = 20640, kTypeMenu = 41;
enum : int16_t { kOkItem = 1, kCancelItem = 2, kTypeItem = 3, kRepeatingItem = 4, kMaximumItem = 5 };
constexpr uint8_t kText = 1, kNumber = 2, kDate = 3, kTime = 4, kContainer = 5;
constexpr int16_t kMaxRepetitions = 1000;
constexpr int16_t kAnyUse = kUseBySummaryType | kUseByField | kUseByScript | kUseByRelationship;

// The refusal or question for the new type; 0 when there is none.
int16_t TypeChangeCode(FieldDraft* draft, StringPtr user) {
  FileRecord* file = draft->file;
  const unsigned char* key = draft->fieldKey;
  FieldDefinition stored;
  ReadFieldDefinition(file, key, &stored);
  const uint8_t now = draft->definition.type;
  // Emptied first, so the error text gets an empty name when no search for uses is made.
  user[0] = 0;
  // Searches with the new type, not the stored one; the flags choose which kinds of use count.
  auto use = [&](int16_t flags) { return FindFieldUse(file, key, kFieldKindGlobal, now, flags, user); };
  auto refusal = [](int16_t found, bool byRelationship) -> int16_t {
    if (found == kFieldUsedByField) return kSummaryNeedsType;
    if (byRelationship && found == kFieldUsedByRelationship) return kContainerMatchField;
    return 0;
  };
  // The field is becoming global, so there is no earlier global type to compare. A container is
  // checked against all four kinds of use, text and date only against summaries, and number and
  // time pass at once.
  if (stored.kind != kFieldKindGlobal) {
    if (now == kContainer) return refusal(use(kAnyUse), true);
    if (now == kText || now == kDate) return refusal(use(kUseBySummaryType), true);
    return 0;
  }
  const uint8_t was = stored.type;
  if (was == now) return 0;
  // Leaving the container type is refused while a summary depends on the field and has to be
  // confirmed otherwise.
  if (was == kContainer) {
    if (use(kUseBySummaryType) != kFieldNotUsed) return kSummaryNeedsType;
    return kConfirmContainerChange;
  }
  if (now == kContainer) {
    const int16_t found = use(kAnyUse);
    if (found == kFieldNotUsed) return kConfirmContainerChange;
    return refusal(found, true);
  }
  // Date is refused while a summary depends on the field. After that, text to date asks for
  // confirmation, while number to date passes without a question.
  if (now == kDate) {
    if (use(kUseBySummaryType) != kFieldNotUsed) return kSummaryNeedsType;
    return was == kText ? kConfirmTextChange : 0;
  }
  if (was == kText && (now == kNumber || now == kTime)) return kConfirmTextChange;
  return 0;
}

// True when the change may be stored (no refusal, every question confirmed).
bool CheckTypeChange(FieldDraft* draft) {
  Str255 user;
  int16_t code = TypeChangeCode(draft, user);
  if (code == 0) return true;
  DialogPtr dialog = CurrentDialog;
  // The alert sets parameter texts of its own; saving and restoring keeps the field name in the
  // dialog that stays open behind it.
  SaveDialogParams(dialog);
  ShowDefinitionError(&code, draft->fieldKey, user, draft->file);
  RestoreDialogParams(dialog);
  // ShowDefinitionError gets the code by address and clears it when the user agrees, so a refusal
  // or a declined question leaves it nonzero.
  return code == 0;
}

}  // namespace

// The draft must not be null. Its type and repetitions may be changed even when the result is
// false, since a refused OK can be followed by Cancel, so the caller must then discard it.
Boolean GlobalFieldOptions(FieldDraft* draft) {
  FieldDefinition& d = draft->definition;
  PushCursor(kWaitCursor);
  Str255 name;
  if (draft->fieldName != nullptr)
    std::memcpy(name, draft->fieldName, size_t(draft->fieldName[0]) + 1);
  else
    GetFieldName(draft->file, draft->fieldKey, name);
  const unsigned char empty[1] = {0};
  ParamText(name, empty, empty, empty);
  DialogPtr dialog = GetNewDialog(kGlobalOptionsDialog, 0);
  MenuHandle menu = dialog ? ML_GetMenu(kTypeMenu) : nullptr;
  if (dialog == nullptr || menu == nullptr) {
    if (dialog) DisposeDialog(&dialog);
    PopCursor();
    return false;
  }
  // Type codes double as popup rows, so number (2) selects row 2; a code outside 1 to 5 is shown
  // as text.
  const uint8_t type = d.type >= kText && d.type <= kContainer ? d.type : kText;
  InstallPopupMenuItem(kTypeItem, 0, type, menu, 0, false, true);
  const bool repeating = d.entryOptions & kEntryRepeating;
  // Fitted to the item's range of 2 to 1000: a stored 1 shows as 2 and a stored 1500 as 1000.
  int16_t shown = d.repetitions > 2 ? d.repetitions : 2;
  if (shown > kMaxRepetitions) shown = kMaxRepetitions;
  SetEditItemLongRange(kMaximumItem, shown, 2, kMaxRepetitions);
  SetItemChecked(kRepeatingItem, repeating);
  EnableEditItem(kMaximumItem, repeating);
  PopCursor();
  ShowDialog(dialog);
  bool accepted = false;
  for (bool done = false; !done;) {
    int16_t item = 0;
    ModalDialog(dialog, &item);
    switch (item) {
      case kRepeatingItem: {
        const bool on = IsItemChecked(kRepeatingItem);
        EnableEditItem(kMaximumItem, on);
        if (on) {
          SelectItemText(kMaximumItem, 0, -1);
          FocusDItem(kMaximumItem);
        }
        break;
      }
      case kOkItem: {
        const int16_t chosen = GetPopupItemValue(kTypeItem);
        // Written before the check because TypeChangeCode reads the new type from the draft.
        if (chosen >= kText && chosen <= kContainer) d.type = uint8_t(chosen);
        if (IsItemChecked(kRepeatingItem)) {
          d.entryOptions |= kEntryRepeating;
          d.repetitions = int16_t(GetItemLong(kMaximumItem));
          // The entry is held to the same limits again, so a repeating field is stored with at
          // least 2 repetitions.
          if (d.repetitions < 2) d.repetitions = 2;
          if (d.repetitions > kMaxRepetitions) d.repetitions = kMaxRepetitions;
        } else {
          d.entryOptions &= uint16_t(~kEntryRepeating);
          d.repetitions = 1;
        }
        // A refusal leaves both flags false and the loop goes on with the dialog still open.
        accepted = done = CheckTypeChange(draft);
        break;
      }
      case kCancelItem:
        done = true;
        break;
      default:
        break;
    }
  }
  DisposeDialog(&dialog);
  // The menu leaves the menu list before its memory is freed, and both wait until the dialog that
  // shows it is gone.
  ML_DeleteMenu(kTypeMenu);
  M_DisposeMenu(menu);
  return accepted;
}
