// The alerts of failed field validations and of field-definition and formula errors: a
// message in item 3 of a dialog whose ^0 names the field.
#include "dialogs.h"
#include "error_alerts.h"
#include "field_values.h"
#include "pstring.h"
#include "relationships.h"
#include "structure_catalog.h"

namespace {

constexpr int16_t kMessageItem = 3;
constexpr int16_t kRevertItem = 4;
constexpr int16_t kRefusalDialog = 1510;
constexpr int16_t kRefusalIconItem = 5;
constexpr int16_t kDefinitionMessages = 8;

const unsigned char kEmpty[1] = {0};

const unsigned char* OrEmpty(ConstStr255Param text) { return text ? text : kEmpty; }

// Runs the dialog made current by GetNewDialog until one of the answers is hit.
int16_t AwaitAnswer(DialogPtr dialog, int16_t first, int16_t second, int16_t third) {
  int16_t item = 0;
  do ModalDialog(dialog, &item);  // a missing dialog answers item 1
  while (item != first && item != second && item != third);
  DisposeDialog(&dialog);
  return item;
}

struct DefinitionErrorRow {
  int16_t first, last;
  int16_t item;  // STR_ 8 item of the first code; the next codes take the next items
  int16_t dialog;
};

const DefinitionErrorRow kDefinitionErrors[] = {
    {3050, 3058, 1, 1510},  {3059, 3059, 41, 1510}, {3100, 3109, 10, 1510},
    {102, 102, 20, 1510},   {3110, 3110, 21, 1510}, {3111, 3111, 28, 1510},
    {3112, 3117, 22, 1510}, {3118, 3118, 42, 6002}, {3119, 3119, 36, 1510},
    {3150, 3150, 38, 1510}, {3151, 3151, 37, 1510}, {3152, 3152, 39, 1510},
    {3156, 3156, 44, 1510}, {3200, 3200, 29, 6004}, {3201, 3201, 30, 6003},
    {3202, 3206, 31, 6002}, {3207, 3207, 43, 6002}, {3208, 3208, 45, 6002},
    {3209, 3209, 47, 6002}, {3210, 3210, 46, 6002}, {3250, 3250, 40, 6004},
};

// ^1 of a definition error: what uses the field, or the name as given.
void OtherName(int16_t code, ConstStr255Param name, FileRecord* file, StringPtr text) {
  switch (code) {
    case 3050:
    case 3056:
    case 3057:
      FieldDisplayNameWithRepetition(file, OrEmpty(name), text);
      return;
    case 3051:  // the script that uses the field
      if (file == nullptr)
        GetStrListItem(text, 4, 15);  // "<File Missing>"
      else if (name == nullptr || name[0] == 0)
        GetStrListItem(text, 16, 17);  // "<unknown>"
      else
        PStrCopy(name, text);
      return;
    case 3052:
    case 3059:
      if (!GetRelationshipName(file, OrEmpty(name), text))
        GetStrListItem(text, 4, 17);  // "<Relationship Missing>"
      return;
    default:
      PStrCopy(OrEmpty(name), text);
  }
}

}  // namespace

int16_t ValidationDialog(ConstStr255Param message, const FieldRef* field, int16_t dialogId,
                         Boolean revertAllowed) {
  Str255 p0, p1, p2, p3;
  GetParamTexts(p0, p1, p2, p3);  // ^1 and ^2 may hold the sample or the range
  p0[0] = 0;
  if (field != nullptr) FieldDisplayName(field->base, field->relationshipId, field->fieldKey, p0);
  ParamText(p0, p1, p2, p3);
  DialogPtr dialog = GetNewDialog(dialogId, kDialogIsAlert);
  if (dialog != nullptr) {  // item calls act on the current dialog: only on ours
    SetDialogItemText(dialog, kMessageItem, OrEmpty(message));
    SetAlertIconItem(dialogId == kRefusalDialog ? kRefusalIconItem : 0, kCautionAlert);
    if (!revertAllowed) HideDialogItemAway(dialog, kRevertItem);
    ShowDialog(dialog);
  }
  return AwaitAnswer(dialog, 1, 2, kRevertItem);
}

int16_t DefinitionErrorDialog(int16_t dialogId, ConstStr255Param text2, ConstStr255Param text3,
                              ConstStr255Param message) {
  Str255 p0, p1, p2, p3;
  GetParamTexts(p0, p1, p2, p3);
  ParamText(p0, p1, OrEmpty(text2), OrEmpty(text3));
  DialogPtr dialog = GetNewDialog(dialogId, kDialogIsAlert);
  if (dialog != nullptr) {
    SetDialogItemText(dialog, kMessageItem, OrEmpty(message));
    if (dialogId == kRefusalDialog) {
      SetAlertIconItem(kRefusalIconItem, kCautionAlert);
      HideDialogItemAway(dialog, kRevertItem);
    } else {
      SetDialogDefaultItems(1, 1);  // Cancel: a question never proceeds by default
    }
    ShowDialog(dialog);
  }
  return AwaitAnswer(dialog, 1, 2, 2);
}

void ShowDefinitionError(int16_t* code, ConstStr255Param fieldRefKey, ConstStr255Param name,
                         FileRecord* file) {
  const DefinitionErrorRow* row = nullptr;
  for (const DefinitionErrorRow& r : kDefinitionErrors)
    if (*code >= r.first && *code <= r.last) row = &r;
  if (row == nullptr) return;
  if (IsWarningSuppressed(*code)) {
    *code = 0;
    return;
  }
  Str255 fieldName, other, message;
  fieldName[0] = 0;
  if (fieldRefKey != nullptr && fieldRefKey[0] != 0)
    FieldDisplayNameWithRepetition(file, fieldRefKey, fieldName);
  OtherName(*code, name, file, other);
  ParamText(fieldName, other, kEmpty, kEmpty);
  GetStrListItem(message, kDefinitionMessages, int16_t(row->item + (*code - row->first)));
  if (DefinitionErrorDialog(row->dialog, kEmpty, kEmpty, message) != 1) *code = 0;
}
