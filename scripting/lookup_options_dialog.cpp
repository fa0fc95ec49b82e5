// Lookup options (dialog 5513): the relationship, the source field in the related file, what
// to copy when no record matches exactly and whether an empty source value is copied, kept in
// the working copy's lookup record.
#include <cstring>

#include "dialogs.h"
#include "entry_options_state.h"
#include "error_alerts.h"
#include "field_change_records.h"
#include "field_dependencies.h"
#include "field_list_builders.h"
#include "field_option_dialogs.h"
#include "file_record.h"
#include "list_control.h"
#include "relationship_dialogs.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_resources.h"

namespace {

// Runs the lookup options dialog on a field draft and keeps the choice in the draft's lookup
// record. LookupOptions loads the record into a LookupDialog, whose relationship and source drive
// the field list, the explaining texts and the enabled items. A new relationship empties source
// and reloads the list, and Update then brings the enabled items in line. OK goes through Accept,
// which writes the record only after its checks pass; Cancel copies the saved record back.
constexpr int16_t kDialogId = 5513;
constexpr int16_t kOK = 1, kCancel = 2, kRelationshipItem = 3, kFieldsItem = 6,
                  kFirstEnabled = 6, kLastEnabled = 13, kNoCopy = 8, kLower = 9, kHigher = 10,
                  kUse = 11, kValueItem = 12, kCopyEmptyItem = 13, kMatchText = 19,
                  kCopyFromText = 20;
// The first three bits come from one radio group, so Accept sets at most one of them, and none
// means no copy. kCopyEmpty is set when its box is not checked: "use" with the box cleared is
// stored as 0x0C.
constexpr uint8_t kCopyLower = 0x01, kCopyHigher = 0x02, kCopyValue = 0x04, kCopyEmpty = 0x08;
// Offsets in the lookup record: a length byte at 0, the options at 1, then two key slots at 2 and
// 8, each a length byte and five characters.
constexpr int kOptions = 1, kSourceField = 2, kRelationship = 8, kKeyMax = 5;
constexpr uint8_t kContainerType = 5;
constexpr int16_t kLookupUsesField = 3055, kMoreRepetitions = 3205, kOneContainer = 3209;
constexpr int16_t kContainerWords = 10, kNothingWord = 1;

// The draft belongs to the caller; the dialog, list and menu live for one run and are released at
// the end of LookupOptions.
struct LookupDialog {
  FieldDraft* draft;
  DialogPtr dialog;
  Str255 relationship;
  Str255 source;
  ListHandle fields;
  MenuHandle relationshipMenu;
};

// A stored length above 5 is cut to 5, so the copy stays within the six bytes of its slot.
void ReadKey(const unsigned char* at, Str255 key) {
  const uint8_t n = at[0] > kKeyMax ? uint8_t(kKeyMax) : at[0];
  key[0] = n;
  std::memcpy(key + 1, at + 1, n);
}

void WriteKey(unsigned char* at, const Str255 key) {
  // Clearing the slot first keeps the tail of a longer former key out of the record: a
  // three-character key ends in two zero bytes.
  std::memset(at, 0, kKeyMax + 1);
  const uint8_t n = key[0] > kKeyMax ? uint8_t(kKeyMax) : key[0];
  at[0] = n;
  std::memcpy(at + 1, key + 1, n);
}

bool IsContainer(const LookupDialog& d) { return d.draft->definition.type == kContainerType; }

void DraftName(const FieldDraft* f, Str255 name) {
  name[0] = 0;
  // A name typed in the draft goes before the stored one, and a new field without name or key
  // gives an empty string.
  if (f->fieldName != nullptr && f->fieldName[0] > 0)
    std::memcpy(name, f->fieldName, size_t(f->fieldName[0]) + 1);
  else if (f->fieldKey != nullptr)
    GetFieldName(f->file, f->fieldKey, name);
}

void SetTexts(LookupDialog& d) {
  if (d.relationship[0] == 0) {
    HideDItem(d.dialog, kMatchText);
    HideDItem(d.dialog, kCopyFromText);
    return;
  }
  ShowDItem(d.dialog, kMatchText);
  ShowDItem(d.dialog, kCopyFromText);
  FileRecord* file = d.draft->file;
  FileRecord* related = nullptr;
  Str255 here, there, p0, p1, p2, p3;
  // The result of ResolveRelationship is not tested, so both keys start empty and related starts
  // null.
  here[0] = there[0] = 0;
  ResolveRelationship(file, d.relationship, &related, here, there, nullptr, 1);
  SetCurrentDialog(d.dialog);
  DraftName(d.draft, p0);
  // The zero-length key passes no relationship for the match field on this side.
  const unsigned char none[1] = {0};
  FieldDisplayName(file, none, here, p1);
  FieldDisplayName(file, d.relationship, there, p2);
  // When the related file was not found, the relationship's own name takes its place in the text.
  if (related != nullptr)
    std::memcpy(p3, related->spec.name, size_t(related->spec.name[0]) + 1);
  else
    GetRelationshipName(file, d.relationship, p3);
  ParamTextRedraw(p0, p1, p2, p3);
}

void Update(LookupDialog& d, int16_t clicked) {
  const bool chosen = d.relationship[0] != 0;
  for (int16_t i = kFirstEnabled; i <= kLastEnabled; ++i) EnableDItem(i, chosen);
  int32_t row = -1;
  // OK needs a selected source field, so a freshly chosen relationship must be followed by a click
  // in the list.
  EnableDItem(kOK, d.fields != nullptr && ListGetSelection(d.fields, &row) && row >= 0);
  if (IsContainer(d) && chosen) {
    EnableDItem(kValueItem, false);
  } else {
    // Without a relationship the loop above has disabled "use", which turns the value item off
    // too, even if "use" is still checked.
    const bool on = IsItemEnabled(kUse) && IsItemChecked(kUse);
    EnableDItem(kValueItem, on);
    // The focus moves only on a click on "use" itself; otherwise each click elsewhere would pull
    // it into the value.
    if (on && clicked == kUse) FocusDItem(kValueItem);
  }
}

bool Ask(int16_t question, ConstStr255Param fieldRefKey, ConstStr255Param name, FileRecord* file,
         DialogPtr dialog) {
  // The alert takes the question's number in code and answers in the same variable: 0 means go on.
  int16_t code = question;
  ShowDefinitionError(&code, fieldRefKey, name, file);
  SetCurrentDialog(dialog);
  return code == 0;
}

// The checks of OK; true when the choice was stored.
bool Accept(LookupDialog& d) {
  FieldDraft* f = d.draft;
  FileRecord* file = f->file;
  int32_t row = -1;
  if (d.fields == nullptr || !ListGetSelectedText(d.fields, &row, d.source) || d.source[0] == 0)
    return false;
  FileRecord* related = nullptr;
  // If the related file cannot be reached, the checks below are skipped and the choice is stored
  // without them.
  const bool available = GetRelatedFile(file, d.relationship, true, &related) && related != nullptr;
  SetCurrentDialog(d.dialog);
  if (available) {
    Str255 here, there;
    here[0] = there[0] = 0;
    GetRelationshipMatchFields(file, d.relationship, here, there);
    // A lookup cannot be set off by the field it fills. Keys are compared by length and then by
    // bytes; a new field has no key yet and so cannot match.
    const bool self = f->fieldKey != nullptr && here[0] == f->fieldKey[0] &&
                      std::memcmp(here + 1, f->fieldKey + 1, here[0]) == 0;
    if (self || (f->fieldKey != nullptr && !UpdateFieldDependencies(file, f->fieldKey, here))) {
      int16_t code = kLookupUsesField;
      ShowDefinitionError(&code, here, here, file);
      SetCurrentDialog(d.dialog);
      return false;
    }
    MarkStructureChanged(file);
    uint8_t kind = 0, type = 0;
    GetFieldKindAndType(related, d.source, &kind, &type);
    if (f->definition.repetitions < 1) f->definition.repetitions = 1;
    Str255 sourceRef, name;
    DraftName(f, name);
    MakeFieldRefKey(d.relationship, d.source, 1, sourceRef);
    // Declining either question returns to the open dialog with the lookup record still unwritten.
    if (GetFieldRepetitions(related, d.source) > EntryOptionsRepetitions &&
        !Ask(kMoreRepetitions, sourceRef, name, file, d.dialog))
      return false;
    // The question comes up when just one of the two fields is a container; two containers or two
    // other fields pass.
    if ((type == kContainerType) != IsContainer(d) &&
        !Ask(kOneContainer, sourceRef, name, file, d.dialog))
      return false;
  }
  uint8_t options = 0;
  if (IsItemChecked(kLower)) options = kCopyLower;
  else if (IsItemChecked(kHigher)) options = kCopyHigher;
  else if (IsItemChecked(kUse)) options = kCopyValue;
  if (options == kCopyValue) {
    // For a container the value item shows only a fixed word, which must not be stored as the
    // value. With another radio button chosen, lookupValue keeps its former text.
    if (IsContainer(d))
      f->lookupValue[0] = 0;
    else
      GetDialogItemText(d.dialog, kValueItem, f->lookupValue);
  }
  if (!IsItemChecked(kCopyEmptyItem)) options |= kCopyEmpty;
  f->lookup[0] = kLookupDefinitionLength;
  f->lookup[kOptions] = options;
  WriteKey(f->lookup + kSourceField, d.source);
  WriteKey(f->lookup + kRelationship, d.relationship);
  return true;
}

}  // namespace

void LookupOptions(FieldDraft* draft) {
  if (draft == nullptr) return;
  unsigned char kept[kLookupDefinitionLength + 1];
  std::memcpy(kept, draft->lookup, sizeof kept);
  LookupDialog d{};
  d.draft = draft;
  d.dialog = GetNewDialog(kDialogId, 0);
  if (d.dialog == nullptr) return;
  ReadKey(draft->lookup + kSourceField, d.source);
  ReadKey(draft->lookup + kRelationship, d.relationship);
  AddRadioGroup(kNoCopy, kUse, 0, false);
  LimitDialogItemText(d.dialog, kValueItem, 255);
  // Without a field list there is nothing to choose from, so the dialog closes unseen and the
  // draft stays unchanged.
  if (!NewFieldList(draft->file, d.dialog, kFieldsItem, d.relationship, d.source, &d.fields) ||
      d.fields == nullptr) {
    DisposeDialog(&d.dialog);
    return;
  }
  InstallListItem(kFieldsItem, d.fields);
  CreateRelationshipPopup(d.relationship, false, &d.relationshipMenu, d.dialog, kRelationshipItem,
                          draft->file);
  SetTexts(d);
  const uint8_t options = draft->lookup[kOptions];
  // No bit set selects "no copy". Should several be set, the lower value wins over the higher, and
  // that over the fixed value.
  int16_t radio = kNoCopy;
  if (options & kCopyLower) radio = kLower;
  else if (options & kCopyHigher) radio = kHigher;
  else if (options & kCopyValue) radio = kUse;
  CheckRadioInGroup(kNoCopy, kUse, radio, false);
  SetItemChecked(kCopyEmptyItem, (options & kCopyEmpty) == 0);
  if (IsContainer(d)) {
    Str255 nothing;
    GetIndString(nothing, kContainerWords, kNothingWord);
    SetDialogItemText(d.dialog, kValueItem, nothing);
  } else {
    SetDialogItemText(d.dialog, kValueItem, draft->lookupValue);
  }
  // Runs before the dialog is shown, so it opens with the right items enabled; 0 stands for no
  // click and moves no focus.
  Update(d, 0);
  ShowDialog(d.dialog);
  int16_t item = kCancel;
  for (;;) {
    ModalDialog(d.dialog, &item);
    if (item == kOK) {
      if (Accept(d)) break;
    } else if (item == kCancel) {
      std::memcpy(draft->lookup, kept, sizeof kept);
      break;
    } else if (item >= kNoCopy && item <= kUse) {
      CheckRadioInGroup(kNoCopy, kUse, item, false);
    } else if (item == kRelationshipItem) {
      if (HandleRelationshipPopup(d.relationship, false, d.relationshipMenu, d.dialog,
                                  kRelationshipItem, draft->file)) {
        // The old source key names a field of the former related file, so it must go before the
        // new list is loaded.
        d.source[0] = 0;
        LoadFieldList(draft->file, d.relationship, d.source, d.fields);
      }
      SetCurrentDialog(d.dialog);
      SetTexts(d);
    }
    // Typing in the value changes nothing that Update depends on.
    if (item != 0 && item != kValueItem) Update(d, item);
  }
  ListDispose(&d.fields);
  DisposeRelationshipPopup(&d.relationshipMenu);
  DisposeDialog(&d.dialog);
}
