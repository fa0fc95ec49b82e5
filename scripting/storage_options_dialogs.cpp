// The storage options of a calculation (dialog 8101) and of a data field (dialog 8102):
// indexing, automatic indexing, the index language and whether results are stored.
#include <cstring>

#include "cursor_stack.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "field_option_dialogs.h"
#include "field_validation.h"
#include "file_record.h"
#include "intl_formats.h"
#include "structure_catalog.h"

namespace {

constexpr int16_t kCalcStorageDialog = 8101, kFieldStorageDialog = 8102;
constexpr int16_t kCannotStore = 3118, kConfirmCannotIndex = 3208;
enum : int16_t { kOkItem = 1, kCancelItem = 2, kOnItem = 3, kOffItem = 4, kAutoIndexItem = 5 };
// Dialog 8101's own items.
constexpr int16_t kUnstoredItem = 6, kCalcLanguageItem = 7, kCalcLanguageLabel = 9;
// Dialog 8102's.
constexpr int16_t kFieldLanguageItem = 6, kFieldLanguageLabel = 8;
// Bits of indexState. The second is the reverse of its check box: a checked box means the bit is
// clear.
constexpr uint8_t kIndexOn = 0x01, kNoAutoIndex = 0x02;
constexpr uint8_t kTextType = 1;

// Sets the name that the dialog's text shows as its first parameter. A name held by the draft wins
// over the one looked up by key. Names are Pascal strings, so the copy takes the length byte too:
// "Total" copies 6 bytes.
void ShowFieldNameParam(FieldDraft* draft) {
  Str255 name;
  if (draft->fieldName != nullptr)
    std::memcpy(name, draft->fieldName, size_t(draft->fieldName[0]) + 1);
  else
    GetFieldName(draft->file, draft->fieldKey, name);
  const unsigned char empty[1] = {0};
  ParamText(name, empty, empty, empty);
}

// Raises an alert over the open dialog. The dialog's text parameters are saved and restored around
// it, so the field name set by ShowFieldNameParam survives. The code goes by pointer because the
// answer comes back in it, which FieldStorageOptions reads.
void Report(FieldDraft* draft, int16_t* code) {
  Str255 name;
  if (draft->fieldName != nullptr)
    std::memcpy(name, draft->fieldName, size_t(draft->fieldName[0]) + 1);
  else
    GetFieldName(draft->file, draft->fieldKey, name);
  DialogPtr dialog = CurrentDialog;
  SaveDialogParams(dialog);
  ShowDefinitionError(code, nullptr, name, draft->file);
  RestoreDialogParams(dialog);
}

int16_t FileLanguage(FileRecord* file) { return FileFormatBlockOf(file)[kFormatIndexLanguage]; }

// The code stored for a language pop-up choice: the file's own code or the program's
// default code when the choice is theirs.
uint8_t ChosenLanguageCode(FileRecord* file, int16_t item) {
  const int16_t fileCode = FileLanguage(file);
  const int16_t programCode = SystemFormatBlock()[kFormatIndexLanguage];
  // The file's code is tested before the program's, so it wins if both map to the same menu item.
  // Either one is returned unchanged rather than derived again from the item number.
  if (LanguageMenuItem(fileCode) == item) return uint8_t(fileCode);
  if (LanguageMenuItem(programCode) == item) return uint8_t(programCode);
  return uint8_t(LanguageOfMenuItem(item));
}

// Reads the boxes even when they are disabled. On with the automatic box clear gives 0x03, Off
// with it clear gives 0x02, and Off with it checked gives 0.
uint8_t StorageFlagsFromItems() {
  uint8_t flags = IsItemChecked(kOnItem) ? kIndexOn : 0;
  if (!IsItemChecked(kAutoIndexItem)) flags |= kNoAutoIndex;
  return flags;
}

// Must run after each change of the radio buttons or the unstored box. An unstored result can't be
// indexed, so Off is forced and all three index items are disabled; automatic indexing is
// otherwise a choice only while indexing is off.
void UpdateCalcItems(FieldDraft* draft) {
  const bool text = draft->definition.type == kTextType;
  EnableDItem(kCalcLanguageItem, text);
  EnableDItem(kCalcLanguageLabel, text);
  const bool unstored = IsItemChecked(kUnstoredItem);
  if (unstored) CheckRadioInGroup(kOnItem, kOffItem, kOffItem, false);
  EnableDItem(kOnItem, !unstored);
  EnableDItem(kOffItem, !unstored);
  EnableDItem(kAutoIndexItem, !unstored && IsItemChecked(kOffItem));
}

void UpdateFieldItems(FieldDraft* draft) {
  const bool text = draft->definition.type == kTextType;
  EnableDItem(kFieldLanguageItem, text);
  EnableDItem(kFieldLanguageLabel, text);
  EnableDItem(kAutoIndexItem, IsItemChecked(kOffItem));
}

// Does the setup common to both dialogs and returns the dialog before ShowDialog, so that the
// caller can set its remaining items first. The caller disposes both the dialog and the menu. Each
// exit pops the wait cursor pushed here.
DialogPtr OpenStorageDialog(FieldDraft* draft, int16_t dialogId, int16_t languageItem,
                            int16_t language, MenuHandle* menu) {
  PushCursor(kWaitCursor);
  ShowFieldNameParam(draft);
  DialogPtr dialog = GetNewDialog(dialogId, 0);
  if (dialog == nullptr) {
    PopCursor();
    return nullptr;
  }
  AddRadioGroup(kOnItem, kOffItem, (draft->definition.indexState & kIndexOn) ? kOnItem : kOffItem,
                false);
  *menu = nullptr;
  if (BuildIndexLanguagePopup(languageItem, dialog, menu, language))
    InstallPopupMenuItem(languageItem, 0, LanguageMenuItem(language), *menu, 0, false, true);
  SetItemChecked(kAutoIndexItem, !(draft->definition.indexState & kNoAutoIndex));
  PopCursor();
  return dialog;
}

}  // namespace

// Works on the dialog's items alone and writes kind, flags and language to the draft only on OK.
// With cannotStore set, the user can't clear the unstored box.
void CalcStorageOptions(FieldDraft* draft, Boolean cannotStore) {
  FieldDefinition& d = draft->definition;
  // A result that isn't text has its language items disabled and starts from the file's language,
  // which OK then stores through ChosenLanguageCode.
  const int16_t language = d.type == kTextType ? d.indexLanguage : FileLanguage(draft->file);
  MenuHandle menu = nullptr;
  DialogPtr dialog = OpenStorageDialog(draft, kCalcStorageDialog, kCalcLanguageItem, language,
                                       &menu);
  if (dialog == nullptr) return;
  SetItemChecked(kUnstoredItem, d.kind == kFieldKindUnstoredCalculation);
  int16_t chosen = LanguageMenuItem(language);
  UpdateCalcItems(draft);
  ShowDialog(dialog);
  int16_t item = 0;
  do {
    ModalDialog(dialog, &item);
    switch (item) {
      case kOnItem:
      case kOffItem:
        UpdateCalcItems(draft);
        break;
      case kUnstoredItem:
        // The box is already toggled when ModalDialog returns, so unchecked here means that the
        // user has just cleared it. It is checked again after the alert.
        if (cannotStore && !IsItemChecked(kUnstoredItem)) {
          int16_t code = kCannotStore;
          Report(draft, &code);
          SetItemChecked(kUnstoredItem, true);
        }
        UpdateCalcItems(draft);
        break;
      case kCalcLanguageItem:
        chosen = GetPopupItemValue(kCalcLanguageItem);
        break;
      default:
        break;
    }
  } while (item != kOkItem && item != kCancelItem);
  if (item == kOkItem) {
    d.kind = IsItemChecked(kUnstoredItem) ? kFieldKindUnstoredCalculation
                                          : kFieldKindStoredCalculation;
    d.indexState = StorageFlagsFromItems();
    // With no valid menu item chosen, the draft keeps its language.
    if (chosen > 0) d.indexLanguage = ChosenLanguageCode(draft->file, chosen);
  }
  // The dialog goes before the menu, which its pop-up item was installed with.
  DisposeDialog(&dialog);
  DisposeIndexLanguagePopup(&menu);
}

void FieldStorageOptions(FieldDraft* draft) {
  FieldDefinition& d = draft->definition;
  MenuHandle menu = nullptr;
  DialogPtr dialog = OpenStorageDialog(draft, kFieldStorageDialog, kFieldLanguageItem,
                                       d.indexLanguage, &menu);
  if (dialog == nullptr) return;
  int16_t chosen = LanguageMenuItem(d.indexLanguage);
  UpdateFieldItems(draft);
  ShowDialog(dialog);
  // Unique and existing-value validation depend on an index. This dialog doesn't change the
  // validation, so one reading serves the whole loop.
  const bool needsIndex = d.validation & (kValidateUnique | kValidateExisting);
  for (bool done = false; !done;) {
    int16_t item = 0;
    ModalDialog(dialog, &item);
    switch (item) {
      case kOkItem: {
        // The draft is written before the question is asked, so the old values are kept to undo
        // that if the user declines.
        const uint8_t oldFlags = d.indexState, oldLanguage = d.indexLanguage;
        d.indexState = StorageFlagsFromItems();
        if (chosen > 0) d.indexLanguage = uint8_t(LanguageOfMenuItem(chosen));
        done = true;
        // True only for 0x02, indexing off and automatic indexing off too. With 0x00 an index can
        // still be made when needed, and with 0x01 or 0x03 indexing is on.
        if (needsIndex && (d.indexState & (kIndexOn | kNoAutoIndex)) == kNoAutoIndex) {
          int16_t code = kConfirmCannotIndex;
          Report(draft, &code);
          // A nonzero code puts the draft back and keeps the dialog open with the user's choices
          // still in its items; zero accepts the settings.
          if (code != 0) {
            d.indexState = oldFlags;
            d.indexLanguage = oldLanguage;
            done = false;
          }
        }
        break;
      }
      case kCancelItem:
        done = true;
        break;
      case kOnItem:
      case kOffItem:
        UpdateFieldItems(draft);
        break;
      case kFieldLanguageItem:
        chosen = GetPopupItemValue(kFieldLanguageItem);
        break;
      default:
        break;
    }
  }
  DisposeDialog(&dialog);
  DisposeIndexLanguagePopup(&menu);
}
