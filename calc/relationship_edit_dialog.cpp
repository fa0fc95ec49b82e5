// Edit Relationship (dialog 8005): the name, the related file, the match field on each side
// and the two options of one relationship, worked on a copy; OK checks the name, a lookup
// feeding its own match field, and match fields that cannot serve, before the record is
// rebuilt.
#include <cstring>

#include "error_alerts.h"
#include "field_dependencies.h"
#include "field_indexes.h"
#include "field_list_builders.h"
#include "file_paths.h"
#include "file_references.h"
#include "list_control.h"
#include "password_records.h"
#include "pstring.h"
#include "record_layer_services.h"
#include "relationship_dialogs.h"
#include "structure_catalog.h"
#include "tb_resources.h"

namespace {

enum : int16_t {
  kOkItem = 1, kCancelItem = 2, kNameItem = 4, kChangeFileItem = 6, kFileTitleItem = 10,
  kHereList = 11, kThereList = 12, kDeletesCheck = 13, kCreatesCheck = 15,
};
constexpr int16_t kMissingStrings = 4, kFileMissing = 15;
constexpr int16_t kMatchFieldIsLookup = 3156;
constexpr int16_t kMatchFieldNotIndexable = 3207;
constexpr int16_t kMatchFieldIsContainer = 3210;
constexpr uint8_t kContainerType = 5;
constexpr uint8_t kRelatedOpenMode = 1;
constexpr uint16_t kRelatedOpenOptions = 5;
const unsigned char kEmpty[1] = {0};

struct Edit {
  FileRecord* file;
  const unsigned char* id;  // empty for a relationship not stored yet
  RelationshipRecord copy;
  FileRecord* related = nullptr;  // nil: not known
  bool fileChanged = false;
  uint16_t options = 0;
  ListHandle here = nullptr;
  ListHandle there = nullptr;
};

bool SameKey(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && EqualBytes(a + 1, b + 1, a[0]);
}

// The file the record's reference names, opened; the file itself for an empty reference.
FileRecord* ReferencedFile(FileRecord* file, const unsigned char* reference) {
  if (reference[0] == 0) return file;
  FileSpec fileSpec{};
  if (!ResolveFileReference(file, kFileReferenceClass, reference, fileSpec, true, false)) return nullptr;
  Boolean wasOpen = 0;
  return OpenReferencedFile(file, &fileSpec, kRelatedOpenMode, &wasOpen, kRelatedOpenOptions);
}

// A related file is used only when the user may edit its relationships.
FileRecord* Usable(FileRecord* related) {
  if (related == nullptr || (CurrentPrivilegeWord(related) & kPrivilegeEntireFile)) return related;
  Str255 title;
  GetFileSpecTitle(&related->spec, title);
  ParamText(title, kEmpty, kEmpty, kEmpty);
  ShowErrorAlert(kRelationshipEditRefused);
  return nullptr;
}

void ShowRelatedFile(Edit& e) {
  Str255 title;
  if (e.related != nullptr)
    GetFileSpecTitle(&e.related->spec, title);
  else
    GetIndString(title, kMissingStrings, kFileMissing);
  SetIText(kFileTitleItem, title);
}

bool SelectedKey(ListHandle list, Str255 key) {
  int32_t row = -1;
  return list != nullptr && ListGetSelectedText(list, &row, key) && key[0] > 0 &&
         key[0] <= kRelationshipIdMax;
}

void UpdateOk(Edit& e) {
  Str255 here, there;
  EnableDItem(kOkItem, e.related != nullptr && SelectedKey(e.here, here) && SelectedKey(e.there, there));
}

void ChangeFile(Edit& e) {
  FileRecord* chosen = nullptr;
  if (!LocateRelatedFile(e.file, &chosen)) return;
  chosen = Usable(chosen);
  if (chosen == nullptr) return;
  e.related = chosen;
  e.fileChanged = true;
  LoadFieldList(chosen, kEmpty, nullptr, e.there);
  ShowRelatedFile(e);
}

// The checks of OK in turn; false keeps the dialog open.
bool Acceptable(Edit& e, ConstStr255Param typed, ConstStr255Param here, ConstStr255Param there) {
  if (!CheckRelationshipName(e.file, typed, e.id[0] ? e.id : nullptr)) return false;
  const unsigned char* before = e.copy.matchHere;
  if (e.id[0] != 0 && before[0] != 0 && !SameKey(before, here) &&
      LookupFeedsMatchField(e.file, e.id, before, here)) {
    int16_t code = kMatchFieldIsLookup;
    ShowDefinitionError(&code, here, nullptr, e.file);
    return false;
  }
  uint8_t kind = 0, type = 0;
  GetFieldKindAndType(e.file, here, &kind, &type);
  if (type == kContainerType) {
    Str255 name;
    FieldDisplayNameWithRepetition(e.file, here, name);
    int16_t code = kMatchFieldIsContainer;
    ShowDefinitionError(&code, nullptr, name, e.file);
    if (code != 0) return false;
  }
  if (!FieldCanBeIndexed(e.related, there)) {
    Str255 name{2, ':', ':'}, field;
    FieldDisplayNameWithRepetition(e.related, there, field);
    PStrAppend(name, field);
    int16_t code = kMatchFieldNotIndexable;
    ShowDefinitionError(&code, nullptr, name, e.file);
    if (code != 0) return false;
  }
  return true;
}

// The record rebuilt from the dialog; a changed related file gets a reference of its own
// and the old one is released.
void Rebuild(Edit& e, ConstStr255Param here, ConstStr255Param there) {
  unsigned char reference[8] = {0};
  std::memcpy(reference, e.copy.fileReference, sizeof e.copy.fileReference);
  if (e.fileChanged && e.related == e.file) {
    if (reference[0]) ReleaseFileReference(e.file, reference);
    reference[0] = 0;
  } else if (e.fileChanged) {
    // The new reference releases the one the key named; on failure the key is unchanged.
    StoreFileReference(e.file, e.related->spec, reference);
  }
  MakeRelationshipRecord(&e.copy, here, reference, there, kEmpty, e.options, true);
}

}  // namespace

Boolean EditRelationship(FileRecord* file, ConstStr255Param id, RelationshipRecord* record,
                         StringPtr name, FileRecord* related) {
  if (file == nullptr || record == nullptr) return false;
  Edit e{};
  e.file = file;
  e.id = id ? id : kEmpty;
  e.copy = *record;
  DialogPtr dialog = GetNewDialog(kEditRelationshipDialogId, 0);
  if (dialog == nullptr) return false;
  // The dialog opens even when the related file cannot be.
  e.related = Usable(related != nullptr ? related : ReferencedFile(file, record->fileReference));
  LimitDialogItemText(dialog, kNameItem, kRelationshipNameMax);
  SetIText(kNameItem, name);
  SelectItemText(kNameItem, 0, -1);
  ShowRelatedFile(e);
  if (NewFieldList(file, dialog, kHereList, kEmpty, record->matchHere, &e.here))
    InstallListItem(kHereList, e.here);
  if (NewFieldList(file, dialog, kThereList, kEmpty, record->matchThere, &e.there)) {
    InstallListItem(kThereList, e.there);
    if (e.related != file) LoadFieldList(e.related, kEmpty, record->matchThere, e.there);
  }
  SetItemChecked(kDeletesCheck, record->options & kRelationshipDeletesRelated);
  SetItemChecked(kCreatesCheck, record->options & kRelationshipCreatesRelated);
  SetDialogDefaultItems(kOkItem, kCancelItem);
  UpdateOk(e);
  ShowDialog(dialog);
  Str255 typed{}, here{}, there{};
  int16_t item = 0;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kCancelItem) break;
    if (item == kOkItem) {
      GetIText(kNameItem, typed);
      e.options = 0;
      if (IsItemChecked(kDeletesCheck)) e.options |= kRelationshipDeletesRelated;
      if (IsItemChecked(kCreatesCheck)) e.options |= kRelationshipCreatesRelated;
      if (e.related != nullptr && SelectedKey(e.here, here) && SelectedKey(e.there, there) &&
          Acceptable(e, typed, here, there))
        break;
      continue;
    }
    // The dialog manager turns a check box over as it is hit; its state is read at OK.
    if (item == kChangeFileItem) ChangeFile(e);
    UpdateOk(e);
  }
  ListDispose(&e.here);
  ListDispose(&e.there);
  DisposeDialog(&dialog);
  if (item != kOkItem) return false;
  Rebuild(e, here, there);
  *record = e.copy;
  PStrTrimTrailingSpaces(typed);
  PStrCopy(typed, name);
  return true;
}
