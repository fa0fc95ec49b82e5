// Specify Fields for Value List (dialog 8210): the file, the field and the optional second
// field of a value list taking its values from a field. It works on a copy of the
// definition, which owns one use of the file reference it names, and commits it only on OK
// with changes.
#include <cstring>

#include "dialogs.h"
#include "field_list_builders.h"
#include "file_paths.h"
#include "file_references.h"
#include "list_control.h"
#include "open_file_dialog.h"
#include "record_layer_services.h"
#include "tb_resources.h"
#include "value_list_dialogs.h"

namespace {

enum : int16_t {
  kOkItem = 1, kCancelItem = 2, kFileItem = 3, kSecondCheck = 5, kFirstList = 7, kSecondList = 8,
};
constexpr uint16_t kOpenAnyFile = 4;
constexpr uint8_t kOpenReferencedMode = 7;
constexpr int16_t kMissingStrings = 4;

// The dialog's working state, passed to the helpers by reference. A nil fieldFile means that no
// field file could be opened, and then the field lists and OK stay disabled; changed decides
// whether OK commits anything.
struct Specify {
  ValueListDefinition copy;
  FileRecord* defining;
  FileRecord* fieldFile;
  ListHandle first = nullptr;
  ListHandle second = nullptr;
  bool changed = false;
};

// Looks the file up again from the copy's reference instead of using fieldFile; when that fails, a
// string from the missing-items list stands in for the title. Only the first parameter text is
// replaced.
void ShowFileTitle(Specify& d) {
  Str255 title{};
  FileRecord* found = nullptr;
  if (OpenValueListFieldFile(&d.copy, true, false, d.defining, &found) && found)
    GetFileSpecTitle(&found->spec, title);
  else
    GetIndString(title, kMissingStrings, 15);
  Str255 p0, p1, p2, p3;
  GetParamTexts(p0, p1, p2, p3);
  ParamTextRedraw(title, p1, p2, p3);
}

// Derives what is enabled from the state alone, so it can run after any event. OK needs a file, a
// first field, and a second field only while the second is shown: with first row 2 and second row
// -1, OK is off until the check box is cleared.
void UpdateItems(Specify& d) {
  bool file = d.fieldFile != nullptr;
  bool both = d.copy.flags & kShowSecondField;
  EnableDItem(kSecondCheck, file);
  EnableDItem(kFirstList, file);
  EnableDItem(kSecondList, file && both);
  bool firstChosen = d.first && ListPtr(d.first)->selectedRow >= 0;
  bool secondChosen = d.second && ListPtr(d.second)->selectedRow >= 0;
  EnableDItem(kOkItem, file && firstChosen && (!both || secondChosen));
}

// Copies the selected row's text into a 16-byte field, length byte included, hence the limit of
// 15. Choosing the field already stored returns before changed is set, so OK then has nothing to
// commit. The field is zeroed first so that a shorter key leaves no old bytes behind it.
void TakeSelectedField(Specify& d, ListHandle list, unsigned char* field) {
  Str255 key;
  int32_t row = -1;
  if (!ListGetSelectedText(list, &row, key)) return;
  if (key[0] > 15) return;
  if (field[0] == key[0] && std::memcmp(field + 1, key + 1, key[0]) == 0) return;
  std::memset(field, 0, 16);
  std::memcpy(field, key, size_t(key[0]) + 1);
  d.changed = true;
}

void ChooseFile(Specify& d) {
  OSType type = 0;
  FileSpec place{};
  if (!OpenFileDialog(kOpenAnyFile, &type, &place)) return;
  Boolean wasOpen = false;
  FileRecord* chosen = OpenReferencedFile(d.defining, &place, kOpenReferencedMode, &wasOpen, 0);
  // Picking the file already in use keeps the chosen fields, since everything below resets them.
  if (chosen == nullptr || chosen == d.fieldFile) return;
  // An empty reference stands for the defining file itself, so the copy gives up its use of the
  // old one and stores zeros.
  if (chosen == d.defining) {
    if (d.copy.fileReference[0]) ReleaseFileReference(d.defining, d.copy.fileReference);
    std::memset(d.copy.fileReference, 0, sizeof d.copy.fileReference);
  } else {
    // The store call gets the current reference in key, and the key it leaves there is taken when
    // its length is at most 5; a key of length 3 fills 4 bytes and the rest stay zero.
    unsigned char key[8];
    std::memcpy(key, d.copy.fileReference, sizeof d.copy.fileReference);
    if (StoreFileReference(d.defining, chosen->spec, key) && key[0] <= 5) {
      std::memset(d.copy.fileReference, 0, sizeof d.copy.fileReference);
      std::memcpy(d.copy.fileReference, key, size_t(key[0]) + 1);
    }
  }
  // The stored fields belong to the previous file, so both are emptied and both lists refilled
  // from the new one.
  std::memset(d.copy.firstField, 0, sizeof d.copy.firstField);
  std::memset(d.copy.secondField, 0, sizeof d.copy.secondField);
  d.fieldFile = chosen;
  d.changed = true;
  LoadFieldList(chosen, nullptr, nullptr, d.first);
  LoadFieldList(chosen, nullptr, nullptr, d.second);
  SetItemChecked(kSecondCheck, d.copy.flags & kShowSecondField);
  ShowFileTitle(d);
}

}  // namespace

Boolean SpecifyValueListFields(ValueListDefinition* definition, FileRecord* file) {
  if (definition == nullptr || file == nullptr) return false;
  Specify d{};
  d.copy = *definition;
  d.defining = file;
  DialogPtr dialog = GetNewDialog(kSpecifyValueListFieldsDialogId, 0);
  if (dialog == nullptr) return false;
  // The copy takes its own use of the reference, after the early returns so that they have nothing
  // to release. If only a field changes, this adds one use and the commit releases the
  // definition's, leaving the count as it was; Cancel releases the copy's.
  if (d.copy.fileReference[0]) RetainFileReference(file, d.copy.fileReference);
  if (!OpenValueListFieldFile(&d.copy, false, true, file, &d.fieldFile) || !d.fieldFile)
    d.fieldFile = nullptr;
  // Without a field file the lists are still built, from the defining file, but UpdateItems keeps
  // them disabled.
  FileRecord* listed = d.fieldFile ? d.fieldFile : file;
  if (NewFieldList(listed, dialog, kFirstList, nullptr, d.copy.firstField, &d.first))
    InstallListItem(kFirstList, d.first);
  if (NewFieldList(listed, dialog, kSecondList, nullptr, d.copy.secondField, &d.second))
    InstallListItem(kSecondList, d.second);
  SetDialogDefaultItems(kOkItem, kCancelItem);
  Str255 title, p1, p2, p3, p0;
  GetParamTexts(p0, p1, p2, p3);
  GetFileSpecTitle(&listed->spec, title);
  ParamText(title, p1, p2, p3);
  SetItemChecked(kSecondCheck, d.copy.flags & kShowSecondField);
  UpdateItems(d);
  ShowDialog(dialog);
  int16_t item = 0;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kOkItem || item == kCancelItem) break;
    switch (item) {
      case kFileItem:
        ChooseFile(d);
        break;
      case kSecondCheck:
        d.copy.flags ^= kShowSecondField;
        SetItemChecked(kSecondCheck, d.copy.flags & kShowSecondField);
        d.changed = true;
        break;
      case kFirstList:
        TakeSelectedField(d, d.first, d.copy.firstField);
        break;
      case kSecondList:
        TakeSelectedField(d, d.second, d.copy.secondField);
        break;
      default:
        break;
    }
    // Any handled item may change the file, the selection or the second-field flag, so the
    // enabling is worked out again before the next event.
    UpdateItems(d);
  }
  ListDispose(&d.first);
  ListDispose(&d.second);
  DisposeDialog(&dialog);
  ParamText(p0, p1, p2, p3);
  // OK without changes ends like Cancel: the definition is untouched, the copy's use is released
  // and the result is false. On a commit the definition's old use goes first, then the assignment
  // passes the copy's use to it.
  if (item == kOkItem && d.changed) {
    if (definition->fileReference[0]) ReleaseFileReference(file, definition->fileReference);
    *definition = d.copy;
    return true;
  }
  if (d.copy.fileReference[0]) ReleaseFileReference(file, d.copy.fileReference);
  return false;
}
