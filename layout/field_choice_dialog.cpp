// The Specify Field dialog and what a field object or a merge field makes of its answer.
#include "field_choice_dialog.h"

#include <cstring>

#include "dialogs.h"
#include "error_alerts.h"
#include "field_list_builders.h"
#include "field_values.h"
#include "layout_mode_passes.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "list_control.h"
#include "new_objects.h"
#include "relationship_dialogs.h"
#include "relationships.h"
#include "structure_catalog.h"

namespace {

constexpr int16_t kOK = 1, kCancel = 2;
constexpr ErrorNumber kOutOfMemoryError = 2;
constexpr uint8_t kUndoNothing = 0;

// Gives the selected row's text as the field key. The key is meaningful only on true, since a
// missing list or selection ends the test before it is filled.
bool SelectedField(ListHandle list, Str255 fieldKey) {
  int32_t row = -1;
  return list != nullptr && ListGetSelection(list, &row) && row >= 0 && ListGetRowText(list, row, fieldKey) &&
         fieldKey[0] != 0;
}

// OK only while the chosen file can be reached and a field is chosen.
void UpdateOK(FileRecord* file, ConstStr255Param relationship, ListHandle list) {
  FileRecord* related = nullptr;
  Str255 field;
  // An empty relationship means the layout's own file, which needs no reaching.
  const bool reached = relationship[0] == 0 || GetRelatedFile(file, relationship, 1, &related);
  EnableDItem(kOK, reached && SelectedField(list, field));
}

// True for an empty key and for the two-byte key 1, 0: the object has no real field yet.
bool PlaceholderKey(const uint8_t* key) { return key[0] == 0 || (key[0] == 2 && key[1] == 1 && key[2] == 0); }

// Cuts a key to room - 1 bytes and clears the rest of the target. With room 6, a key of 9 bytes is
// stored with length 5 and its first 5 bytes; one of 3 bytes is stored whole, followed by zeros.
void CopyShortKey(uint8_t* to, ConstStr255Param from, size_t room) {
  const size_t n = from[0] < room ? from[0] : room - 1;
  std::memset(to, 0, room);
  to[0] = uint8_t(n);
  std::memcpy(to + 1, from + 1, n);
}

}  // namespace

Boolean SpecifyFieldDialog(FileRecord* file, StringPtr key, Boolean* createLabel, Boolean allowRelationships) {
  if (file == nullptr || key == nullptr || createLabel == nullptr) return 0;
  DialogPtr dialog = GetNewDialog(kSpecifyFieldDialog, 0);
  if (dialog == nullptr) return 0;
  if (DialogSetUpFailed(dialog)) {
    DisposeDialog(&dialog);
    return 0;
  }
  Str255 relationship = {0}, fieldKey = {0};
  int16_t repetition = 1;
  // The repetition is split off but not used again; the answer is built with repetition 1.
  SplitFieldRefKey(key, relationship, fieldKey, &repetition);
  if (!allowRelationships) relationship[0] = 0;
  ListHandle fields = nullptr;
  if (!NewFieldList(file, dialog, kSpecifyFieldList, relationship, fieldKey, &fields) || fields == nullptr) {
    ShowErrorAlert(kOutOfMemoryError);
    DisposeDialog(&dialog);
    return 0;
  }
  InstallListItem(kSpecifyFieldList, fields);
  if (*createLabel)
    SetItemChecked(kSpecifyFieldCreateLabel, LayoutStateOf(file)->createLabel != 0);
  else
    HideDItem(dialog, kSpecifyFieldCreateLabel);
  MenuHandle relationships = nullptr;
  if (allowRelationships)
    CreateRelationshipPopup(relationship, true, &relationships, dialog, kSpecifyFieldRelationship, file);
  else
    HideDItem(dialog, kSpecifyFieldRelationship);
  // The button has to be right before the dialog appears, as the preselected field may be absent
  // or its file out of reach.
  UpdateOK(file, relationship, fields);
  ShowDialog(dialog);
  int16_t item = kCancel;
  Boolean chosen = 0;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kSpecifyFieldRelationship && allowRelationships) {
      // The list now belongs to another file, so it is loaded without a key to preselect, and
      // UpdateOK below judges the new state.
      if (HandleRelationshipPopup(relationship, true, relationships, dialog, kSpecifyFieldRelationship, file))
        LoadFieldList(file, relationship, nullptr, fields);
    } else if (item == kOK) {
      // A click on a disabled OK (a key, say) is not an answer.
      Str255 field;
      FileRecord* related = nullptr;
      // The related file is tried again at the click, because it may have become unreachable since
      // OK was enabled. In that case the dialog stays open with OK updated.
      if (relationship[0] != 0 && !GetRelatedFile(file, relationship, 1, &related)) {
        UpdateOK(file, relationship, fields);
        continue;
      }
      *createLabel = IsItemChecked(kSpecifyFieldCreateLabel);
      if (SelectedField(fields, field)) {
        // The dialog writes key nowhere else, so after a cancel the caller must go by the result
        // and not by key.
        MakeFieldRefKey(relationship, field, 1, key);
        chosen = 1;
      }
      break;
    } else if (item == kCancel) {
      break;
    }
    // Any other click may have changed the row or the relationship, so OK is judged again after
    // it.
    UpdateOK(file, relationship, fields);
  }
  ListDispose(&fields);
  if (allowRelationships) DisposeRelationshipPopup(&relationships);
  DisposeDialog(&dialog);
  return chosen;
}

// Runs the dialog for one field object and passes the answer to AssignFieldToObject, which is
// called after a cancel too, with its flag set. A confirmed choice is remembered in the window
// state as the start for the next field.
void SpecifyFieldForObject(FileRecord* file, int16_t index) {
  if (file == nullptr) return;
  LayoutWindowState* state = LayoutStateOf(file);
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(state->layoutSlot, &count);
  if (objects == nullptr || index < 0 || index >= count) return;
  // Copied out of the cache, since the dialog runs before the keys are done with and the handle
  // could move.
  const LayoutObject object = *LayoutObjectAt(index, objects);
  if (object.objectType != kFieldObject) return;
  Str255 key = {0};
  // An object without a real field starts from the last choice made in this window; another starts
  // from the field it shows.
  if (PlaceholderKey(object.field.fieldKey))
    MakeFieldRefKey(state->lastRelationshipId, state->lastFieldKey, 1, key);
  else
    MakeFieldRefKey(object.field.relationshipId, object.field.fieldKey, 1, key);
  // Nonzero asks the dialog to offer the check box; on return the variable holds the box's state.
  Boolean createLabel = 1;
  Boolean confirmed = SpecifyFieldDialog(file, key, &createLabel, 1);
  FieldRef field{};
  // A key that cannot be turned into a field reference is treated like a cancel.
  if (confirmed && !FieldRefFromKey(file, key, &field)) confirmed = 0;
  AssignFieldToObject(file, index, &field, !confirmed, createLabel);
  state = LayoutStateOf(file);
  if (confirmed) {
    CopyShortKey(state->lastFieldKey, field.fieldKey, sizeof state->lastFieldKey);
    CopyShortKey(state->lastRelationshipId, field.relationshipId, sizeof state->lastRelationshipId);
    state->createLabel = createLabel;
    state->undoDirection = 0;
  } else {
    RecordUndoAction(file, nullptr, kUndoNothing);
  }
}

// Starts from the window's last field and offers no label. If the dialog is cancelled or the name
// cannot be made, text and the remembered field stay untouched.
Boolean ChooseMergeField(FileRecord* file, StringPtr text) {
  if (file == nullptr || text == nullptr) return 0;
  LayoutWindowState* state = LayoutStateOf(file);
  Str255 key = {0};
  MakeFieldRefKey(state->lastRelationshipId, state->lastFieldKey, 1, key);
  Boolean createLabel = 0;
  Str255 name;
  if (!SpecifyFieldDialog(file, key, &createLabel, 1) || !FieldDisplayNameWithRepetition(file, key, name))
    return 0;
  // The brackets take 4 of the 255 bytes, so at most 251 bytes of the name fit. A name of 5 bytes
  // gives length 9, with the closing brackets at 8 and 9; one of 253 is cut to 251 and fills the
  // string.
  const int length = name[0] + 4 > 255 ? 251 : name[0];
  text[0] = uint8_t(length + 4);
  text[1] = text[2] = '<';
  std::memcpy(text + 3, name + 1, size_t(length));
  text[3 + length] = text[4 + length] = '>';
  Str255 relationship, field;
  int16_t repetition = 1;
  SplitFieldRefKey(key, relationship, field, &repetition);
  state = LayoutStateOf(file);
  CopyShortKey(state->lastFieldKey, field, sizeof state->lastFieldKey);
  CopyShortKey(state->lastRelationshipId, relationship, sizeof state->lastRelationshipId);
  return 1;
}
