// Define Fields (dialog 6000): the editor (name and type choice) over the list of the file's
// field definitions. Every command stores its change at once through the structure catalog;
// the data work waits for EndStructureChange.
#include "define_fields.h"

#include <cstring>

#include "catalog_indexes.h"
#include "cursor_stack.h"
#include "dialog_fonts.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "field_definition_changes.h"
#include "field_list_builders.h"
#include "field_option_dialogs.h"
#include "file_paths.h"
#include "file_record.h"
#include "list_control.h"
#include "password_records.h"
#include "pending_services.h"
#include "preview_state.h"
#include "pstring.h"
#include "structure_catalog.h"
#include "tb_menus.h"
#include "tb_system.h"
#include "tb_text.h"
#include "window_content.h"
#include "window_scroll_bars.h"

namespace {

// Runs the modal editor for a file's field definitions. RunDefineFieldsDialog keeps one Editor on
// the stack, passes each item hit to a command function, and UpdateControls then works out the
// buttons again from the typed name, the list selection and the type choice. The Editor holds the
// stored state (key, storedName, storedChoice) beside the edited one, and the difference between
// them is what counts as a pending edit. Commands that change a field go through a FieldDraft:
// open it, show the option dialog, store it if accepted, dispose of it. DefineFields puts the
// whole session between BeginStructureChange and EndStructureChange.
constexpr int16_t kDefineFieldsDialog = 6000, kViewMenu = 10002;
constexpr int16_t kSaveFirstChoice = 3501;
enum : int16_t {
  kCreateItem = 1, kDoneItem = 2, kDeleteItem = 3, kOptionsItem = 4, kSaveItem = 5,
  kDuplicateItem = 6, kListItem = 7, kNameItem = 9, kFirstChoice = 10, kLastChoice = 17,
  kFirstLabel = 18, kLastLabel = 25, kFirstHeading = 26, kLastHeading = 28, kViewItem = 29,
  kFileText = 32, kCountText = 33,
};
constexpr int16_t kFirstDataChoice = 10, kLastDataChoice = 14;

struct Editor {
  FileRecord* file;
  DialogPtr dialog;
  ListHandle list;
  // A length byte and at most 15 bytes of key, so a key from elsewhere must pass a length test
  // against sizeof key before Copy puts it here.
  unsigned char key[16];  // the selected field's key; empty for none
  Str255 storedName;
  // Both are radio item numbers. choice follows the clicks, storedChoice the stored definition;
  // while they differ a type change is pending.
  int16_t choice, storedChoice;
  // The data type given to a draft whose kind is changed. An accepted global field dialog writes
  // its type back here, so the next such draft starts from it.
  uint8_t resultType;
  // row is -1 when nothing is selected. rowCount is the count last shown in the dialog text, not
  // necessarily the list's present one.
  int32_t row, rowCount;
  bool rowsMoved;
  // Kept here rather than in the loop so that ConfirmPendingFieldEdit can cancel a Done click by
  // setting it to 0.
  int16_t itemHit;
  MenuHandle viewMenu;
};

// The dialog whose file and parameter texts the error procedure works with.
Editor* gEditor = nullptr;

// Compares Pascal strings byte for byte, so a difference in case counts; FoldedEqual is the
// tolerant test.
bool Same(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}
// Moves the length byte and the text, so the target needs from[0] + 1 bytes.
void Copy(StringPtr to, ConstStr255Param from) { std::memcpy(to, from, size_t(from[0]) + 1); }
bool IsCalculationKind(uint8_t kind) {
  return kind == kFieldKindStoredCalculation || kind == kFieldKindUnstoredCalculation;
}

// The structure catalog's error procedure: the alert, with the dialog's own ^0 and ^1 kept.
void ReportDefinitionError(int16_t* code, ConstStr255Param fieldKey, ConstStr255Param name) {
  if (gEditor == nullptr) return;
  SaveDialogParams(gEditor->dialog);
  ShowDefinitionError(code, fieldKey, name, gEditor->file);
  RestoreDialogParams(gEditor->dialog);
}

bool FieldExists(FileRecord* file, ConstStr255Param key) {
  // Both start at 0 so that a lookup that fills in nothing reads as no field.
  uint8_t kind = 0, type = 0;
  if (key[0] == 0) return false;
  GetFieldKindAndType(file, key, &kind, &type);
  return kind != 0;
}

// True when no field has the name (folded); else false with the owner's key.
bool FieldNameIsFree(FileRecord* file, ConstStr255Param name, StringPtr ownerKey) {
  Str255 folded;
  Copy(folded, name);
  ownerKey[0] = 0;
  // A name that cannot be normalised counts as free here with no owner, so callers must test
  // validity as well, as UpdateControls does.
  if (!NormaliseFieldName(folded)) return true;
  return !LookupFieldNameKey(file->settingsStore, folded, ownerKey);
}

bool FoldedEqual(ConstStr255Param a, ConstStr255Param b) {
  Str255 x, y;
  // NormaliseFieldName works in place, so the comparison runs on copies and the callers' strings
  // keep their spelling.
  Copy(x, a);
  Copy(y, b);
  NormaliseFieldName(x);
  NormaliseFieldName(y);
  return Same(x, y);
}

// Moves the selection to one row and keeps e.row in step. A row of -1 only clears the selection,
// and an already selected row is not deselected first.
void SelectRowOnly(Editor& e, int32_t row) {
  int32_t old = -1;
  if (ListGetSelection(e.list, &old) && old != row) ListSelectRow(e.list, old, false);
  if (row >= 0) {
    ListSelectRow(e.list, row, true);
    ListAutoScroll(e.list);
  }
  e.row = row;
}

// The rows again in the file's view, the selected field still selected and in view.
void RefillList(Editor& e) {
  FillFieldDefinitionList(e.file, e.list);
  // The selection is found again by key, because a refill can put the same field on another row.
  SelectRowOnly(e, e.key[0] ? ListFindRow(e.list, e.key) : -1);
  ListDraw(e.list);
}

void AppendRow(Editor& e, ConstStr255Param key) {
  // The old count is the index of the new row: with 4 rows, numbered 0 to 3, the added one is row
  // 4.
  int32_t row = ListPtr(e.list)->rowCount;
  if (!ListAddRows(e.list, row, 1)) return;
  // A row's text is the field's key, not its name; ShowSelectedField reads it back from there.
  ListSetRowText(e.list, row, key);
  SelectRowOnly(e, row);
  ListDraw(e.list);
}

void UpdateControls(Editor& e) {
  int32_t count = ListPtr(e.list)->rowCount;
  // The count and file title are rewritten only when the number of rows has changed, which saves a
  // redraw on each keystroke.
  if (count != e.rowCount) {
    e.rowCount = count;
    Str255 number, title;
    NumToString(count, number);
    GetFileSpecTitle(&e.file->spec, title);
    const unsigned char empty[1] = {0};
    ParamTextRedraw(number, title, empty, empty);
  }
  Str255 typed;
  GetIText(kNameItem, typed);
  bool valid = true, free = true, exact = true, sameKey = false, caseOnly = false;
  // Clearing the name also drops the selection, and that in turn disables Save, Delete, Options
  // and Duplicate below.
  if (typed[0] == 0) {
    SelectRowOnly(e, -1);
    e.key[0] = 0;
    e.storedName[0] = 0;
  } else {
    Str255 folded, owner;
    Copy(folded, typed);
    valid = NormaliseFieldName(folded);
    free = FieldNameIsFree(e.file, typed, owner);
    // True when the typed name already belongs to the selected field itself, which is no conflict.
    sameKey = owner[0] != 0 && Same(owner, e.key);
    exact = Same(typed, e.storedName);
    // The spelling differs but both names fold to the same one, so it is still the same name to
    // the lookup.
    caseOnly = !exact && FoldedEqual(typed, e.storedName);
  }
  bool typeChanged = e.choice != e.storedChoice;
  int32_t row = -1;
  // Read after the branch above, since an empty name may just have cleared the selection.
  bool selected = ListGetSelection(e.list, &row) && row >= 0;
  bool changed = !exact || typeChanged;
  EnableDItem(kCreateItem, true);
  // Save needs either a valid name that no field owns, or the field's own name with a new spelling
  // or type. A name owned by another field satisfies neither test.
  EnableDItem(kSaveItem, selected && ((valid && free) || (sameKey && changed)));
  EnableDItem(kDeleteItem, selected);
  // Options works on the stored definition, so it waits until no name or type edit is pending.
  EnableDItem(kOptionsItem, selected && sameKey && !changed);
  EnableDItem(kDuplicateItem, selected && !typeChanged);
  // Create stays the default while a new free name is typed, even with a row selected and Save
  // enabled. Save takes over for a retype or respelling under the field's own name, Options for an
  // unedited field.
  int16_t defaultItem = kCreateItem;
  if (selected && sameKey && (typeChanged || caseOnly))
    defaultItem = kSaveItem;
  else if (selected && !changed)
    defaultItem = kOptionsItem;
  SetDialogDefaultItems(defaultItem, kDoneItem);
}

// Brings key and storedName in line with the selected row. With load false the typed name and type
// choice stay as they are, so a cancelled creation can be tried again.
void ShowSelectedField(Editor& e, bool load) {
  int32_t row = -1;
  Str255 key;
  if (ListGetSelection(e.list, &row) && row >= 0 && ListGetRowText(e.list, row, key) &&
      key[0] > 0 && key[0] < sizeof e.key && FieldExists(e.file, key)) {
    e.row = row;
    Copy(e.key, key);
    FieldDisplayNameWithRepetition(e.file, e.key, e.storedName);
    if (load) {
      uint8_t kind = 0, type = 0;
      GetFieldKindAndType(e.file, e.key, &kind, &type);
      // Setting both together means a freshly loaded field has no type change pending.
      e.choice = e.storedChoice = TypeChoiceOf(kind, type);
      CheckRadioInGroup(kFirstChoice, kLastChoice, e.choice, false);
      SetIText(kNameItem, e.storedName);
      SelectItemText(kNameItem, 0, -1);
    }
    return;
  }
  // Without a usable selection the stored state is emptied, but typed text survives unless the
  // list has no rows and load is set.
  e.row = -1;
  e.key[0] = 0;
  e.storedName[0] = 0;
  const unsigned char empty[1] = {0};
  if (load && ListPtr(e.list)->rowCount == 0) SetIText(kNameItem, empty);
}

// The working copy of the selected field; with changeKind its kind and type follow the
// type choice. The caller disposes of it.
void OpenWorkingCopy(Editor& e, FieldDraft* draft, bool changeKind) {
  OpenFieldDraft(e.file, e.key, draft);
  // Read before the switch below overwrites it, to tell later whether the kind really changed.
  const uint8_t oldKind = draft->definition.kind;
  if (changeKind) {
    // Holds for calculation, summary and global drafts; the default case replaces it for a data
    // field.
    draft->definition.type = e.resultType;
    switch (e.choice) {
      case kCalculationChoice: draft->definition.kind = kFieldKindStoredCalculation; break;
      case kSummaryChoice: draft->definition.kind = kFieldKindSummary; break;
      case kGlobalChoice: draft->definition.kind = kFieldKindGlobal; break;
      default:
        draft->definition.kind = kFieldKindStored;
        // Radio items 10 to 14 stand for data types 1 to 5, so choice 12 gives type 3.
        draft->definition.type = uint8_t(e.choice - 9);
        break;
    }
  }
  // Callers that create or rename put the typed name into storedName first, so the draft carries
  // the new name before it is stored.
  draft->fieldName = e.storedName;
  draft->callback = ReportDefinitionError;
  const uint8_t kind = draft->definition.kind;
  // Going between a stored and an unstored calculation does not count as a change of kind, so the
  // formula is loaded as that of an unchanged field.
  const bool kindChanged = kind != oldKind &&
                           !(IsCalculationKind(kind) && IsCalculationKind(oldKind));
  // The load follows the new kind: entry options and formula for a data field, a formula for a
  // calculation, summary options for a summary. A global field needs none of these here.
  if (kind == kFieldKindStored) {
    LoadFieldDraftOptions(draft);
    LoadFieldDraftFormula(kindChanged, draft);
  } else if (IsCalculationKind(kind)) {
    LoadFieldDraftFormula(kindChanged, draft);
  } else if (kind == kFieldKindSummary) {
    GetSummaryOptions(e.file, e.key, kindChanged, &draft->summaryOptions);
  }
}

bool CreateFieldFromEditor(Editor& e) {
  Str255 kept;
  // The early exits put this name back, so a refused name does not pass for the selected field's
  // stored name.
  Copy(kept, e.storedName);
  GetIText(kNameItem, e.storedName);
  if (CheckNewFieldName(e.file, e.storedName, ReportDefinitionError, nullptr) != 0) {
    Copy(e.storedName, kept);
    return false;
  }
  unsigned char newKey[256];
  // The key is needed before the field exists, because the draft is opened under it. One too long
  // for e.key ends the attempt.
  if (!PeekNextFieldKey(e.file->settingsStore, newKey) || newKey[0] >= sizeof e.key) {
    Copy(e.storedName, kept);
    return false;
  }
  Copy(e.key, newKey);
  FieldDraft draft;
  OpenWorkingCopy(e, &draft, true);
  bool made = false;
  // The option dialog comes before CreateField, so cancelling it leaves the file without a new
  // field.
  if (OpenFieldOptionDialog(&draft, false, &e.resultType)) {
    CreateField(&draft);
    // Success is judged by looking the field up again, and only then does it get a row.
    made = FieldExists(e.file, e.key);
    if (made) AppendRow(e, e.key);
  }
  // When nothing was made, this returns key and storedName to the row still selected and leaves
  // the typed name and type in place.
  ShowSelectedField(e, made);
  DisposeFieldDraft(&draft);
  return made;
}

// Returns 0 when the edits are stored or there was nothing to store, and nonzero when they were
// refused or cancelled; ConfirmPendingFieldEdit relies on this to stop a click.
int16_t SaveFieldEdits(Editor& e) {
  Str255 oldName, newName;
  Copy(oldName, e.storedName);
  GetIText(kNameItem, newName);
  Copy(e.storedName, newName);
  int16_t error = CheckNewFieldName(e.file, newName, ReportDefinitionError, e.key);
  if (error != 0) {
    Copy(e.storedName, oldName);
    if (e.row >= 0) ListDrawRow(e.list, e.row);
    return error;
  }
  const bool typeChanged = e.choice != e.storedChoice;
  bool written = false;
  // The type change goes first and the rename follows only if it succeeds, so cancelling the
  // option dialog also holds back the new name.
  if (typeChanged) {
    FieldDraft draft;
    OpenWorkingCopy(e, &draft, true);
    error = CheckFieldTypeChange(&draft);
    if (error == 0) {
      if (OpenFieldOptionDialog(&draft, false, &e.resultType)) {
        StoreFieldDraft(&draft);
        e.storedChoice = e.choice;
        written = true;
      } else {
        // Cancelling raises no alert but must still count as not saved.
        error = 1;
      }
    }
    DisposeFieldDraft(&draft);
  }
  bool renamed = false;
  if (error == 0) {
    Str255 shown;
    // Read again after the type change, so SetFieldName runs only if the catalog's name still
    // differs from the typed one.
    FieldDisplayNameWithRepetition(e.file, e.key, shown);
    if (!Same(shown, newName)) {
      SetFieldName(e.file, e.key, newName, true);
      renamed = written = true;
    }
  } else {
    // A refused or cancelled change leaves the field as it was, its name included.
    Copy(e.storedName, oldName);
  }
  // The rows need a refill only when the view sorts by what changed: the type in the view by type,
  // the name in the view by name. Otherwise a redraw is enough.
  const uint8_t view = e.file->fieldView;
  if ((written && typeChanged && view == kFieldViewByType) ||
      (renamed && view == kFieldViewByName))
    RefillList(e);
  else if (written)
    ListDraw(e.list);
  else if (e.row >= 0)
    ListDrawRow(e.list, e.row);
  return error;
}

void DeleteSelectedField(Editor& e) {
  if (e.key[0] == 0 || e.row < 0) return;
  // A refusal leaves the list and selection untouched.
  if (DeleteField(e.file, e.key, ReportDefinitionError) != 0) return;
  int32_t row = e.row;
  ListDeleteRows(e.list, row, 1);
  int32_t count = ListPtr(e.list)->rowCount;
  // The next field moves up into the deleted row and is selected. Deleting row 4 of 5 leaves a
  // count of 4, so row 3 is taken; deleting the only row gives -1, no selection.
  if (row >= count) row = count - 1;
  SelectRowOnly(e, row);
  ListDraw(e.list);
  ShowSelectedField(e, true);
}

void DuplicateSelectedField(Editor& e) {
  if (e.key[0] == 0) return;
  unsigned char newKey[256];
  // Emptied first so that a call that gives no key can be told from one that does.
  newKey[0] = 0;
  if (DuplicateField(e.file, e.key, newKey) != 0 || newKey[0] == 0 ||
      newKey[0] >= sizeof e.key)
    return;
  Copy(e.key, newKey);
  AppendRow(e, e.key);
  ShowSelectedField(e, true);
}

void EditFieldOptions(Editor& e) {
  if (e.key[0] == 0) return;
  FieldDraft draft;
  // Passing false keeps the stored kind and type, whatever the radio buttons show.
  OpenWorkingCopy(e, &draft, false);
  if (OpenFieldOptionDialog(&draft, true, &e.resultType)) StoreFieldDraft(&draft);
  DisposeFieldDraft(&draft);
  ListDraw(e.list);
}

void AdoptCustomFieldOrder(Editor& e) {
  const uint8_t view = e.file->fieldView;
  // Decides whether the rows still match what the view would produce. A field added in the view by
  // name goes to the end, so unless it sorts last the orders differ and the view becomes custom.
  // In creation order an added row belongs at the end, so only moved rows count.
  if ((e.rowsMoved && view == kFieldViewCreation) ||
      ((view == kFieldViewByName || view == kFieldViewByType) &&
       FieldListOrderDiffers(e.list, e.file, view))) {
    e.file->fieldView = kFieldViewCustom;
    // Menu items count from 1 and views from 0, hence the + 1; SetFieldView takes it off again.
    SetPopupItemValue(kViewItem, kFieldViewCustom + 1);
  }
  if (e.file->fieldView == kFieldViewCustom) {
    StoreCustomFieldOrder(e.list, e.file->settingsStore);
    e.rowsMoved = false;
  }
}

void SetFieldView(Editor& e, bool atDone) {
  int16_t value = GetPopupItemValue(kViewItem);
  if (value < 1 || value > 4) return;
  const uint8_t view = uint8_t(value - 1);
  // An order arranged by hand is stored before the custom view is left, because the refill below
  // would replace the rows.
  if (e.rowsMoved && e.file->fieldView == kFieldViewCustom &&
      (atDone || view != kFieldViewCustom)) {
    StoreCustomFieldOrder(e.list, e.file->settingsStore);
    e.rowsMoved = false;
  }
  const bool changed = view != e.file->fieldView;
  e.file->fieldView = view;
  // At Done the list is about to close, so the view is recorded without a refill.
  if (!atDone && changed) RefillList(e);
}

bool SaveAnswerKeyDown(int index) {
  KeyMap keys;
  std::memset(keys, 0, sizeof keys);
  GetKeys(keys);
  // Tests a whole element of the key map, so any key held within it counts.
  return keys[index] != 0;
}

// Whether the click that asks may go on; a pending edit is saved, dropped or kept.
bool ConfirmPendingFieldEdit(Editor& e) {
  // With a key of this group held, the click goes on at once and the pending edit is dropped
  // unasked.
  if (SaveAnswerKeyDown(0)) return true;
  Str255 typed;
  GetIText(kNameItem, typed);
  // A name typed with no field selected is not pending, as there is no stored field to save it to.
  bool pending = typed[0] > 0 && e.storedName[0] > 0 &&
                 (!Same(typed, e.storedName) || e.choice != e.storedChoice);
  if (!pending) return true;
  int16_t answer = 1;
  bool asked = false;
  // With a key of this group held, the question is skipped and answer keeps its preset 1, which
  // means save.
  if (!SaveAnswerKeyDown(1)) {
    Str255 p0, p1, p2, p3;
    GetParamTexts(p0, p1, p2, p3);
    SaveDialogParams(e.dialog);
    ParamText(p0, e.storedName, p2, p3);
    answer = AskChoiceAlert(kSaveFirstChoice);
    RestoreDialogParams(e.dialog);
    asked = true;
  }
  // Answer 3 drops the edit and 1 saves it; a save that fails is treated like any other answer and
  // stays in the dialog.
  bool goOn = answer == 3 || (answer == 1 && SaveFieldEdits(e) == 0);
  if (!goOn) {
    // Clearing the item keeps the dialog loop running after a Done click. A list click may already
    // have moved the selection, so it returns to the field being edited.
    e.itemHit = 0;
    SelectRowOnly(e, e.key[0] ? ListFindRow(e.list, e.key) : -1);
    ListDraw(e.list);
  }
  if (asked) FocusDItem(kNameItem);
  return goOn;
}

// On false no dialog is left open and no menu has been fetched, so the caller must not call
// CloseEditor.
bool OpenEditor(Editor& e) {
  // The caption names the file (^1) from the start.
  Str255 title;
  GetFileSpecTitle(&e.file->spec, title);
  const unsigned char empty[1] = {0};
  ParamText(empty, title, empty, empty);
  e.dialog = GetNewDialog(kDefineFieldsDialog, 0);
  if (e.dialog == nullptr) return false;
  LimitDialogItemText(e.dialog, kNameItem, kMaxFieldNameLength);
  AddRadioGroup(kFirstChoice, kLastChoice, kFirstChoice, false);
  SetStaticTextStyle(kFileText, DialogTextStyle.font, DialogTextStyle.size, 0, nullptr, 0);
  SetStaticTextStyle(kCountText, DialogTextStyle.font, DialogTextStyle.size, 0, nullptr, -1);
  for (int16_t item = kFirstHeading; item <= kLastHeading; ++item)
    SetStaticTextStyle(item, DialogTextStyle.font, DialogTextStyle.size, 4, nullptr, 0);
  int16_t kind = 0;
  void* control = nullptr;
  Rect bounds, h26, h27, h28;
  GetDItem(e.dialog, kListItem, &kind, &control, &bounds);
  // The list columns are placed under the headings by their distance from heading 26. With left
  // edges of 20 and 180 the first offset is 162.
  GetDItem(e.dialog, 26, &kind, &control, &h26);
  GetDItem(e.dialog, 27, &kind, &control, &h27);
  GetDItem(e.dialog, 28, &kind, &control, &h28);
  if (!NewFieldDefinitionList(e.file, e.dialog, bounds, kListItem, 0,
                              int16_t(h27.left - h26.left + 2),
                              int16_t(h28.left - h26.left + 2), &e.list)) {
    DisposeDialog(&e.dialog);
    return false;
  }
  ListSetAdd(ListPtr(e.list)->options, kListHandleColumn);
  FillFieldDefinitionList(e.file, e.list);
  InstallListItem(kListItem, e.list);
  int32_t count = ListPtr(e.list)->rowCount;
  if (count > 0) ListScroll(e.list, count);
  e.viewMenu = ML_GetMenu(kViewMenu);
  if (e.viewMenu)
    InstallPopupMenuItem(kViewItem, 0, int16_t(e.file->fieldView + 1), e.viewMenu, 0, false,
                         true);
  e.choice = e.storedChoice = kTextChoice;
  e.resultType = 2;
  e.key[0] = 0;
  e.storedName[0] = 0;
  e.row = -1;
  // No list has -1 rows, so the first UpdateControls writes the count even for an empty file.
  e.rowCount = -1;
  UpdateControls(e);
  ShowDialog(e.dialog);
  return true;
}

void CloseEditor(Editor& e) {
  if (e.viewMenu) {
    ML_DeleteMenu(kViewMenu);
    M_DisposeMenu(e.viewMenu);
    e.viewMenu = nullptr;
  }
  // The list goes before the dialog it was made in.
  ListDispose(&e.list);
  DisposeDialog(&e.dialog);
}

void RunDefineFieldsDialog(FileRecord* file) {
  Editor e{};
  e.file = file;
  // Put back on both ways out, so an editor that was already open gets its error procedure target
  // again.
  Editor* outer = gEditor;
  gEditor = &e;
  if (!OpenEditor(e)) {
    gEditor = outer;
    return;
  }
  do {
    e.itemHit = 0;
    ModalDialog(e.dialog, &e.itemHit);
    const int16_t item = e.itemHit;
    switch (item) {
      case kCreateItem:
        if (CreateFieldFromEditor(e)) AdoptCustomFieldOrder(e);
        UpdateControls(e);
        FocusDItem(kNameItem);
        break;
      case kDoneItem:
        // If the user stays, itemHit is now 0 and the loop goes on; the chosen view is recorded
        // either way.
        ConfirmPendingFieldEdit(e);
        SetFieldView(e, true);
        break;
      case kDeleteItem:
        DeleteSelectedField(e);
        UpdateControls(e);
        FocusDItem(ListPtr(e.list)->rowCount == 0 ? kNameItem : kOptionsItem);
        break;
      case kOptionsItem:
        EditFieldOptions(e);
        ShowSelectedField(e, true);
        FocusDItem(kNameItem);
        break;
      case kSaveItem:
        if (ListGetSelection(e.list, &e.row) && e.row >= 0) SaveFieldEdits(e);
        UpdateControls(e);
        FocusDItem(kNameItem);
        break;
      case kDuplicateItem:
        DuplicateSelectedField(e);
        AdoptCustomFieldOrder(e);
        UpdateControls(e);
        FocusDItem(kOptionsItem);
        break;
      case kListItem:
        // Moved rows are adopted before the pending edit is asked about, so the new order is kept
        // whatever the answer is.
        if (ListClickPart == kListHitHandle || ListPtr(e.list)->changed || e.rowsMoved) {
          ListPtr(e.list)->changed = 0;
          e.rowsMoved = true;
          AdoptCustomFieldOrder(e);
        }
        // Loading the clicked field overwrites the typed name and type, so it happens only once
        // the pending edit is settled.
        if (ConfirmPendingFieldEdit(e)) ShowSelectedField(e, true);
        UpdateControls(e);
        break;
      case kNameItem:
        UpdateControls(e);
        break;
      case kViewItem:
        SetFieldView(e, false);
        break;
      default:
        if (item >= kFirstChoice && item <= kLastChoice) {
          e.choice = item;
          UpdateControls(e);
        } else if (item >= kFirstLabel && item <= kLastLabel) {
          // Each label lies 8 item numbers above its radio button, so a click on label 20 chooses
          // item 12.
          CheckRadioInGroup(kFirstChoice, kLastChoice, int16_t(item - 8), false);
          e.choice = int16_t(item - 8);
          UpdateControls(e);
        }
        break;
    }
  } while (e.itemHit != kDoneItem);
  CloseEditor(e);
  gEditor = outer;
}

}  // namespace

int16_t TypeChoiceOf(uint8_t kind, uint8_t type) {
  switch (kind) {
    case kFieldKindStored:
      // The reverse of the mapping in OpenWorkingCopy: type 3 gives item 12. A type outside 1 to 5
      // shows as text.
      return type >= 1 && type <= 5 ? int16_t(9 + type) : kTextChoice;
    case kFieldKindStoredCalculation:
    case kFieldKindUnstoredCalculation:
      return kCalculationChoice;
    case kFieldKindSummary:
      return kSummaryChoice;
    case kFieldKindGlobal:
      return kGlobalChoice;
    default:
      return kTextChoice;
  }
}

Boolean OpenFieldOptionDialog(FieldDraft* draft, Boolean forOptions, uint8_t* resultType) {
  switch (draft->definition.kind) {
    case kFieldKindStored:
      return forOptions ? EntryOptionsDialog(draft) : true;
    case kFieldKindStoredCalculation:
    case kFieldKindUnstoredCalculation:
      return SpecifyCalculation(draft, 0);
    case kFieldKindSummary:
      return SummaryOptionsDialog(draft);
    case kFieldKindGlobal:
      // Cancelling returns before *resultType is touched, so the caller's last accepted type
      // stands.
      if (!GlobalFieldOptions(draft)) return false;
      if (resultType) *resultType = draft->definition.type;
      return true;
    default:
      return false;
  }
}

void DefineFields(FileRecord* file) {
  // Changing the structure takes full access to a writable file, whoever asks.
  if (file == nullptr || file->readOnly || !(CurrentPrivilegeWord(file) & kPrivilegeEntireFile))
    return;
  // When this fails no change has been opened, so EndStructureChange must not be called.
  if (!BeginStructureChange(file)) return;
  RunDefineFieldsDialog(file);
  EndStructureChange(file);
  // The preview pages, window content and scroll ranges are renewed only after EndStructureChange,
  // once the definitions are final.
  if (file->mode == kPreviewMode) ResetPreviewPages(file);
  InvalidateWindowContent(file);
  UpdateScrollRanges(file, nullptr, nullptr);
}
