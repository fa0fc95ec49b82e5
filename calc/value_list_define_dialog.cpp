// Define Value Lists (dialog 8200): the value-list callback of the definition-list driver,
// which owns the list, the buttons, storing and locking; this file shows and edits the
// current value list (name, custom values or the fields its values come from).
#include <cstring>

#include "container_values.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "field_list_builders.h"
#include "file_paths.h"
#include "file_references.h"
#include "password_records.h"
#include "pstring.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_text.h"
#include "value_list_dialogs.h"

namespace {

enum : int16_t {
  kNameLabelItem = 9, kNameItem = 10, kValuesItem = 12, kCustomRadio = 13, kFieldRadio = 14,
  kHintItem = 16, kSpecifyItem = 18, kFieldsTextItem = 19, kCountItem = 8,
};
constexpr int16_t kSaveFirstChoice = 3501;
constexpr int16_t kPopupStrings = 950, kMissingStrings = 4;
// Bits of enabledItems, which records the last state SetItemEnabled gave these three items.
constexpr uint16_t kValuesEnabled = 1, kHintEnabled = 2, kFieldsTextEnabled = 4;
const unsigned char kEmpty[1] = {0};

// The context is the work record on the stack of DefineValueListsDialog, so it lasts only while
// the dialog runs.
DefineValueListsWork& Work(DefinitionDialogState* s) {
  return *static_cast<DefineValueListsWork*>(s->context);
}

void Copy(StringPtr to, ConstStr255Param from) { std::memcpy(to, from, size_t(from[0]) + 1); }
bool Same(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Valid and unique: not empty after folding and no value list of the file has it.
bool NameIsFree(FileRecord* file, ConstStr255Param typed, bool tell) {
  // A copy is folded for the search, so the alert can still show the name as it was typed.
  Str255 folded;
  Copy(folded, typed);
  FoldNameForCompare(folded);
  unsigned char key[8];
  bool ok = folded[0] > 0 && folded[0] <= kDefinitionNameLimit &&
            !FindDefinitionByName(file, kValueListClass, folded, key);
  if (!ok && tell) {
    int16_t code = kValueListNameError;
    ShowDefinitionError(&code, kEmpty, typed, file);
  }
  return ok;
}

// Both names are folded in copies; IUEqualString returns 0 for equal strings, hence the comparison
// with 0.
bool FoldedEqual(ConstStr255Param a, ConstStr255Param b) {
  Str255 x, y;
  Copy(x, a);
  Copy(y, b);
  FoldNameForCompare(x);
  FoldNameForCompare(y);
  return IUEqualString(x, y) == 0;
}

// EnableDItem is called only on a change of state. These items must therefore be switched through
// here: one switched directly would leave the bit stale and a later call without effect.
void SetItemEnabled(DefineValueListsWork& w, uint16_t bit, int16_t item, bool enable) {
  if (bool(w.enabledItems & bit) == enable) return;
  EnableDItem(item, enable);
  w.enabledItems = enable ? uint16_t(w.enabledItems | bit) : uint16_t(w.enabledItems & ~bit);
}


// The "LIST" part replaced by data (added when missing); the old data is freed.
void ReplaceListPart(ContainerValue* value, Handle data) {
  // Takes over data in each case: it goes into the existing part, into a new one, or is disposed
  // of when no part can be added. The caller must not use or free it afterwards.
  for (int i = 0; i < value->partCount; ++i) {
    if (std::memcmp(value->parts[i].type, "LIST", 4) != 0) continue;
    if (value->parts[i].data) DisposeHandle(static_cast<Handle>(value->parts[i].data));
    value->parts[i].data = data;
    value->isGlobalBlock[i] = 0;
    return;
  }
  if (!AddContainerPart(value, "LIST", data, false)) DisposeHandle(data);
}

void ShowFieldsText(DefinitionDialogState* s, ConstStr255Param first, ConstStr255Param second,
                    ConstStr255Param fileName) {
  // The names shown last are kept in the work record, and the item is rewritten only when one of
  // them differs.
  DefineValueListsWork& w = Work(s);
  if (Same(first, w.firstName) && Same(second, w.secondName) && Same(fileName, w.fileTitle))
    return;
  Copy(w.firstName, first);
  Copy(w.secondName, second);
  Copy(w.fileTitle, fileName);
  Str255 text;
  if (first[0] == 0) {
    GetIndString(text, kMissingStrings, 16);
  } else {
    Str255 part;
    GetIndString(text, kPopupStrings, 3);
    // Further pieces are added only for the names present, so one field in the same file needs
    // just the first string.
    if (second[0] > 0) {
      GetIndString(part, kPopupStrings, 7);
      PStrAppend(text, part);
    }
    if (fileName[0] > 0) {
      GetIndString(part, kPopupStrings, 8);
      PStrAppend(text, part);
    }
    // The index is the number of the mark: ^1 is the file name, ^2 the first field and ^3 the
    // second.
    const unsigned char* params[4] = {kEmpty, fileName, first, second};
    SubstituteParamStrings(params, text);
  }
  // The static text keeps "^" marks of names literal: it is set after substitution with the
  // dialog's own parameters put aside.
  SaveDialogParams(s->dialog);
  ParamText(kEmpty, kEmpty, kEmpty, kEmpty);
  SetIText(kFieldsTextItem, text);
  RestoreDialogParams(s->dialog);
}

// Fills the items from the current value and def. With resetName false the name item's text and
// the edit flag stay untouched, so a name being typed survives a change of fields.
void ShowDefinition(DefinitionDialogState* s, const ValueListDefinition& def, bool resetName) {
  DefineValueListsWork& w = Work(s);
  if (resetName) {
    // A new, unstored definition keeps the name it was made with.
    Str255 name;
    Copy(name, s->currentName);
    // A definition with a key shows its stored name, and string 20 stands in when the lookup
    // fails. Without a key the lookup is skipped and currentName is kept.
    if (s->currentKey[0] != 0 &&
        !LookupDefinitionNameLocked(s->file, kValueListClass, s->currentKey, name, false))
      GetIndString(name, kMissingStrings, 20);
    Copy(s->currentName, name);
    SetIText(kNameItem, name);
    w.nameEdited = 0;
  }
  Str255 first{}, second{}, fileName{};
  // Nothing is selected: the values are emptied, and the field names stay empty too, so
  // ShowFieldsText falls back to its "missing" string.
  if (s->currentRow < 0 && s->currentKey[0] == 0) {
    SetItemTextBytes(kValuesItem, "", 0);
    CheckRadioInGroup(kCustomRadio, kFieldRadio, kCustomRadio, false);
    SetItemEnabled(w, kValuesEnabled, kValuesItem, false);
  } else {
    Handle list = static_cast<Handle>(FindContainerPart(&s->currentValue, "LIST"));
    if (list)
      SetItemTextBytes(kValuesItem, *list, GetHandleSize(list));
    else
      SetItemTextBytes(kValuesItem, "", 0);
    FileRecord* fieldFile = nullptr;
    if (OpenValueListFieldFile(&def, true, false, s->file, &fieldFile) && fieldFile) {
      w.fieldFile = fieldFile;
      // The title is fetched only for another file; for the dialog's own file it stays empty and
      // the file piece is left out of the text.
      if (fieldFile != s->file) GetFileSpecTitle(&fieldFile->spec, fileName);
      if (def.firstField[0]) FieldDisplayNameWithRepetition(fieldFile, def.firstField, first);
      if ((def.flags & kShowSecondField) && def.secondField[0])
        FieldDisplayNameWithRepetition(fieldFile, def.secondField, second);
    } else {
      w.fieldFile = nullptr;
      ReadReferenceName(fileName, s->file, kValueListClass, def.fileReference);
      if (fileName[0] == 0) GetIndString(fileName, kMissingStrings, 15);
    }
    CheckRadioInGroup(kCustomRadio, kFieldRadio,
                      (def.flags & kValuesFromField) ? kFieldRadio : kCustomRadio, false);
    SetItemEnabled(w, kValuesEnabled, kValuesItem, !(def.flags & kValuesFromField));
  }
  ShowFieldsText(s, first, second, fileName);
  SelectItemText(kValuesItem, 0, 0);
  // After Create the values are selected ready for typing, otherwise the name is.
  if (s->lastItem == kDefinitionCreateItem)
    SelectItemText(kValuesItem, 0, -1);
  else
    SelectItemText(kNameItem, 0, -1);
}

// Sets the buttons and items from the selection, the typed name and the kind of list. With nothing
// selected only Create and Done remain of use, so the rest is switched off.
void EnableItems(DefinitionDialogState* s, const ValueListDefinition& def) {
  DefineValueListsWork& w = Work(s);
  bool none = s->currentKey[0] == 0 && s->currentValue.partCount == 0;
  if (none || s->currentRow < 0) {
    SetDialogDefaultItems(kDefinitionCreateItem, kDefinitionDoneItem);
    EnableDItem(kDefinitionSaveItem, false);
    SetItemEnabled(w, kValuesEnabled, kValuesItem, false);
    SetItemEnabled(w, kHintEnabled, kHintItem, false);
    SetItemEnabled(w, kFieldsTextEnabled, kFieldsTextItem, false);
    EnableDItem(kCustomRadio, false);
    EnableDItem(kFieldRadio, false);
    EnableDItem(kSpecifyItem, false);
    return;
  }
  Str255 typed;
  GetIText(kNameItem, typed);
  // The current name is found in the file as a duplicate of itself, so a typed name that folds to
  // it has to be accepted separately.
  bool acceptable = NameIsFree(s->file, typed, false) || FoldedEqual(typed, s->currentName);
  bool edited = w.nameEdited != 0;
  // A pending name edit needs an acceptable name even if the values changed as well; without one,
  // dirty alone is enough.
  EnableDItem(kDefinitionSaveItem, (acceptable && edited) || (!edited && s->dirty));
  // Save becomes the default only for changed values with the name untouched. While a name is
  // being edited Create is the default, since the typed text may be meant for a new list.
  SetDialogDefaultItems(!edited && s->dirty ? kDefinitionSaveItem : kDefinitionCreateItem,
                        kDefinitionDoneItem);
  EnableDItem(kCustomRadio, true);
  EnableDItem(kFieldRadio, true);
  SetItemEnabled(w, kHintEnabled, kHintItem, true);
  bool byField = def.flags & kValuesFromField;
  SetItemEnabled(w, kValuesEnabled, kValuesItem, !byField);
  SetItemEnabled(w, kFieldsTextEnabled, kFieldsTextItem, byField);
  EnableDItem(kSpecifyItem, byField);
}

// Decides whether the current definition may be left, and returns false to stay on it. Nothing is
// stored here: a wish to save is only noted in saveBeforeSwitching.
Boolean LeaveCurrent(DefinitionDialogState* s) {
  DefineValueListsWork& w = Work(s);
  s->saveBeforeSwitching = 0;
  // A typed name raises no question on Create, because CreateDefinition uses that text for the new
  // list.
  if (!s->dirty && (s->lastItem == kDefinitionCreateItem || !w.nameEdited)) return true;
  Str255 p0, p1, p2, p3;
  GetParamTexts(p0, p1, p2, p3);
  // Only the second parameter is replaced, by the name of the list in question; the others are put
  // back as they were.
  ParamText(p0, s->currentName, p2, p3);
  int16_t choice = AskChoiceAlert(kSaveFirstChoice);
  s->countRefresh = 1;
  // Choice 1 asks for saving and goes on, 2 stays, and 3 clears both marks of change and goes on
  // without saving.
  if (choice == 1) s->saveBeforeSwitching = 1;
  if (choice == 2) return false;
  if (choice == 3) {
    s->dirty = 0;
    w.nameEdited = 0;
    MarkEditItemChanged(kNameItem, false);
  }
  return true;
}

// Brings the typed name and values into s and returns true when there is something to store. A
// refused name returns false before the current name or value is touched.
Boolean SaveCurrent(DefinitionDialogState* s) {
  DefineValueListsWork& w = Work(s);
  // Worked out first, because a rename clears nameEdited further down.
  bool store = s->dirty || w.nameEdited;
  bool renamed = false;
  // On Create the typed text belongs to the new list, so the current one must not be renamed to
  // it.
  if (w.nameEdited && s->lastItem != kDefinitionCreateItem) {
    s->dirty = 1;
    Str255 typed;
    GetIText(kNameItem, typed);
    // A name that folds to the current one skips the search, which would find this very
    // definition; this allows a respelling of the same name.
    if (!FoldedEqual(typed, s->currentName) && !NameIsFree(s->file, typed, true)) return false;
    PStrTrimTrailingSpaces(typed);
    Copy(s->currentName, typed);
    MarkEditItemChanged(kNameItem, false);
    w.nameEdited = 0;
    renamed = true;
  }
  if (!store) return false;
  Handle values = TakeValueListText(kValuesItem);
  if (values) ReplaceListPart(&s->currentValue, values);
  // The list shows the names, so a rename needs a redraw.
  if (renamed) ListDraw(s->list);
  return true;
}

// Builds a new definition in currentValue from the typed name, with a zeroed VDEF part, which
// means custom values and no fields, and an empty LIST part.
Boolean CreateDefinition(DefinitionDialogState* s) {
  Str255 typed;
  GetIText(kNameItem, typed);
  if (!NameIsFree(s->file, typed, true)) return false;
  Handle def = NewHandleClear(sizeof(ValueListDefinition));
  Handle list = NewHandle(0);
  if (!def || !list) {
    if (def) DisposeHandle(def);
    if (list) DisposeHandle(list);
    return false;
  }
  // The old parts go only after both new handles exist, so running out of memory leaves the
  // current definition as it was.
  DisposeContainerParts(&s->currentValue);
  ClearContainerValue(&s->currentValue);
  AddContainerPart(&s->currentValue, "VDEF", def, false);
  AddContainerPart(&s->currentValue, "LIST", list, false);
  PStrTrimTrailingSpaces(typed);
  Copy(s->currentName, typed);
  s->countRefresh = 1;
  // The typed text is now the current name, so it no longer counts as an edit.
  Work(s).nameEdited = 0;
  MarkEditItemChanged(kNameItem, false);
  return true;
}

void Opened(DefinitionDialogState* s, ValueListDefinition* def) {
  DefineValueListsWork& w = Work(s);
  LimitDialogItemText(s->dialog, kNameItem, kDefinitionNameLimit);
  AddRadioGroup(kCustomRadio, kFieldRadio, kCustomRadio, false);
  SetMultiLineEditItem(kValuesItem, true);
  Str255 missing;
  GetIndString(missing, kMissingStrings, 16);
  // The same text that ShowFieldsText shows without a first field. With the three names cleared
  // below, the record and the item agree, and a first call with empty names can return at once.
  SetIText(kFieldsTextItem, missing);
  std::memset(def, 0, sizeof *def);
  w.firstName[0] = w.secondName[0] = w.fileTitle[0] = 0;
  // The starting state SetItemEnabled assumes: hint and fields text on, values off. If the
  // dialog's items began otherwise, a first call could be skipped wrongly.
  w.enabledItems = kHintEnabled | kFieldsTextEnabled;
  w.nameEdited = 0;
  w.fieldFile = nullptr;
}

}  // namespace

// Needs an open file that is not read-only and the privilege bit; a null file gives false.
Boolean MayDefineValueLists(const FileRecord* file) {
  return file && !file->readOnly && (CurrentPrivilegeWord(file) & kPrivilegeDefineValueLists);
}

void DefineValueListsDialog(FileRecord* file, unsigned char* selectedKey) {
  if (!MayDefineValueLists(file)) return;
  DefineValueListsWork work{};
  RunDefinitionListDialog(file, kDefineValueListsDialogId, DefineValueListsCallback,
                          kValueListClass, selectedKey, &work);
}

// Handles each message on a local copy of the VDEF part and writes the copy back at the end if it
// changed. The return value matters for list making, leaving, saving and creating; other messages
// return true.
Boolean DefineValueListsCallback(int16_t message, DefinitionDialogState* s) {
  ValueListDefinition def{};
  bool changed = false;
  void* part = nullptr;
  // These messages do not work on an existing definition, so they get a zeroed def and no part to
  // write to.
  bool local = message != kDefinitionOpened && message != kDefinitionDoneItem &&
               message != kDefinitionCreateItem && message != kDefinitionMakeList;
  // A part of another size is not copied. def then stays zero, and part is set to null so that the
  // final step writes nothing.
  if (local && (part = FindContainerPart(&s->currentValue, "VDEF")) != nullptr &&
      GetHandleSize(static_cast<Handle>(part)) == Size(sizeof def)) {
    std::memcpy(&def, *static_cast<Handle>(part), sizeof def);
    SwapValueListFlags(&def);
  } else {
    part = nullptr;
  }
  Boolean result = true;
  DefineValueListsWork& w = Work(s);
  switch (message) {
    case kDefinitionMakeList:
      result = NewNamedDefinitionList(s->file, s->dialog, kDefinitionListItem, &s->list,
                                      kValueListClass);
      break;
    case kDefinitionOpened:
      Opened(s, &def);
      break;
    case kDefinitionShow:
      ShowDefinition(s, def, true);
      break;
    case kDefinitionEnable:
      EnableItems(s, def);
      break;
    case kDefinitionLeave:
      result = LeaveCurrent(s);
      break;
    case kDefinitionSaveItem:
      result = SaveCurrent(s);
      break;
    case kDefinitionCreateItem:
      result = CreateDefinition(s);
      break;
    case kDefinitionDuplicateItem:
      // The duplicate refers to the same file as the original and needs a reference of its own;
      // deleting either one releases one.
      if (def.fileReference[0]) RetainFileReference(s->file, def.fileReference);
      w.nameEdited = 0;
      MarkEditItemChanged(kNameItem, false);
      break;
    case kDefinitionDeleteItem:
      if (def.fileReference[0]) ReleaseFileReference(s->file, def.fileReference);
      s->countRefresh = 1;
      w.nameEdited = 0;
      MarkEditItemChanged(kNameItem, false);
      break;
    case kDefinitionDoneItem:
      break;
    case kNameItem:
      if (s->currentKey[0] && IsEditItemChanged(kNameItem)) {
        Str255 typed;
        GetIText(kNameItem, typed);
        // Compared byte by byte, so a change of case counts as an edit, while typing the old name
        // again withdraws it.
        w.nameEdited = !Same(typed, s->currentName);
        if (!w.nameEdited) MarkEditItemChanged(kNameItem, false);
      }
      break;
    case kValuesItem:
      if (IsEditItemChanged(kValuesItem)) s->dirty = 1;
      break;
    case kCustomRadio:
      // Only the flag is cleared. The fields stay in def, so going back to the field radio finds
      // them and need not ask again.
      def.flags &= uint16_t(~kValuesFromField);
      changed = true;
      CheckRadioInGroup(kCustomRadio, kFieldRadio, kCustomRadio, false);
      break;
    case kFieldRadio: {
      Str255 typed;
      GetIText(kNameItem, typed);
      def.flags |= kValuesFromField;
      // A list by field needs a first field, so the field dialog is run when none is set. If it is
      // cancelled the flag is taken back, and the radio below returns to custom values.
      if (def.firstField[0] == 0) {
        if (SpecifyValueListFields(&def, s->file)) {
          changed = true;
          ShowDefinition(s, def, false);
          SetIText(kNameItem, typed);
          SelectItemText(kNameItem, 0, -1);
        } else {
          def.flags &= uint16_t(~kValuesFromField);
        }
      } else {
        changed = true;
      }
      CheckRadioInGroup(kCustomRadio, kFieldRadio,
                        (def.flags & kValuesFromField) ? kFieldRadio : kCustomRadio, false);
      break;
    }
    case kSpecifyItem:
      if (SpecifyValueListFields(&def, s->file)) {
        changed = true;
        ShowDefinition(s, def, false);
      }
      break;
    default:
      break;
  }
  // The flags are swapped back to their stored form before the copy replaces the part, the reverse
  // of the swap after reading. dirty then makes the change count as unsaved.
  if (changed && part) {
    SwapValueListFlags(&def);
    std::memcpy(*static_cast<Handle>(part), &def, sizeof def);
    s->dirty = 1;
  }
  return result;
}
