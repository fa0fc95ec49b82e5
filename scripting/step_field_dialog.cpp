// DLG 502 "Specify Field": the field a step works on, possibly a related field and a
// repetition, as a field reference key in the step's first area.
#include <cstring>

#include "field_list_builders.h"
#include "list_control.h"
#include "relationship_dialogs.h"
#include "step_field_dialog.h"
#include "step_option_dialogs.h"
#include "structure_catalog.h"

namespace {

constexpr int16_t kFieldDialog = 502;
constexpr int16_t kOk = 1, kCancel = 2, kFieldsItem = 3, kRepetitionItem = 5, kRelationshipItem = 6;
constexpr int32_t kMostRepetitions = 1000;

// Copies the selected row's name into field. False without a list, a selection or a name, so the
// dialog uses it both as the test for OK and to fetch the choice.
bool SelectedField(ListHandle list, Str255 field) {
  int32_t row = -1;
  return list != nullptr && ListGetSelection(list, &row) && ListGetRowText(list, row, field) &&
         field[0] != 0;
}

}  // namespace

// Splits the stored key into relationship, field name and repetition, lets the dialog change them
// and builds a new key on OK; Cancel leaves the stored key alone. On leaving, the target field
// option is dropped if the step has no key, so it does not stay set without a field.
void SpecifyStepField(ScriptStep* step, FileRecord* file) {
  DialogPtr dialog = GetNewDialog(kFieldDialog, 0);
  if (dialog == nullptr) {
    if (step->firstArea[0] == 0) step->options &= ~kStepTargetField;
    return;
  }
  Str255 relationship{}, field{};
  int16_t repetition = 1;
  SplitFieldRefKey(step->firstArea, relationship, field, &repetition);
  ListHandle fields = nullptr;
  NewFieldList(file, dialog, kFieldsItem, relationship, field, &fields);
  if (fields != nullptr) {
    InstallListItem(kFieldsItem, fields);
    const int32_t row = field[0] != 0 ? ListFindRow(fields, field) : -1;
    if (row >= 0) ListSelectRow(fields, row, true);
  }
  // A repetition below 1 is shown as 1, the low end of the item's range of 1 to 1000.
  SetEditItemLongRange(kRepetitionItem, repetition < 1 ? 1 : repetition, 1, kMostRepetitions);
  MenuHandle relationships = nullptr;
  CreateRelationshipPopup(relationship, true, &relationships, dialog, kRelationshipItem, file);
  SetDialogDefaultItems(kOk, kCancel);
  EnableDItem(kOk, SelectedField(fields, field));
  ShowDialog(dialog);
  int16_t item = 0;
  do {
    ModalDialog(dialog, &item);
    if (item == kRelationshipItem &&
        HandleRelationshipPopup(relationship, true, relationships, dialog, kRelationshipItem,
                                file) &&
        fields != nullptr) {
      // The popup has put the new choice into relationship, but the rows still belong to the old
      // one, so they are replaced.
      LoadFieldList(file, relationship, nullptr, fields);
    }
    if (item == kOk && !SelectedField(fields, field)) item = 0;  // OK needs a field
    if (item != kOk && item != kCancel) {
      const bool chosen = SelectedField(fields, field);
      EnableDItem(kOk, chosen);
      if (chosen) SetDefaultButton(kOk);
    }
  } while (item != kOk && item != kCancel);
  if (item == kOk) {
    unsigned char key[256] = {0};
    if (SelectedField(fields, field))
      MakeFieldRefKey(relationship, field, int16_t(GetItemLong(kRepetitionItem)), key);
    // A key that does not fit the area would be cut into another field's: none is stored.
    std::memset(step->firstArea, 0, sizeof step->firstArea);
    // A key longer than kFirstAreaMax leaves the area zeroed, and the test at the end of the
    // routine then takes the option bit away too.
    if (key[0] <= kFirstAreaMax) CopyKey(step->firstArea, key, kFirstAreaMax);
  }
  if (fields != nullptr) ListDispose(&fields);
  DisposeRelationshipPopup(&relationships);
  DisposeDialog(&dialog);
  if (step->firstArea[0] == 0) step->options &= ~kStepTargetField;
}
