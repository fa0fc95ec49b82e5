// Alerts: an error number becomes the alert the user sees (a dialog of the resource library
// with a text of a STR_ list in ^0 .. ^3), unless a script captures errors.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct FieldRef;

// A numbered alert a caller leaves for the next ShowErrorAlert: ^0 = number, the dialog
// with the note icon.
void SetPendingNumberedAlert(int32_t number, int16_t dialogId);

// Runs an alert of the resource library: beeps, shows the kind's icon (kStopAlert,
// kNoteAlert, kCautionAlert) and returns the item hit.
int16_t RunAlertDialog(int16_t dialogId, int16_t kind);

// A number as decimal text, for ^-parameters.
void ErrorNumberText(int32_t number, StringPtr text);

// Reports an error; 0 does nothing. Codes below 3000 become the script's last error.
void ShowErrorAlert(ErrorNumber code);
// The standard reporter of validation failures (500 .. 509), a FieldErrorCallback: the
// validation alert for the field. *code becomes 0 when the user accepts the value (only with
// the right to override data entry warnings and a field that is not strict), 1 when the user
// reverts the field; nothing is shown while a script captures errors.
void ReportValidationFailure(const FieldRef* field, int16_t* code);
// Set by the caller before it hands ReportValidationFailure on: whether Revert Field is
// offered (never for a global field).
extern Boolean ValidationRevertAllowed;
// True when item 1 was chosen, or for 0 and unknown codes.
Boolean ConfirmAction(int16_t actionCode);
// The item hit of a three-button choice alert; 1 for unknown codes.
int16_t AskChoiceAlert(int16_t choiceCode);

// ^0 = the STR_ item, ^1 .. ^3 empty.
void SetAlertTextFromList(int16_t list, int16_t index);
// ^0 = the title of the current file, ^1 = the STR_ item.
void SetAlertTextWithFile(int16_t list, int16_t index);

struct FieldRef;
struct FileRecord;
struct FileSpec;

// When code is not 0: ^0 = the file's title, ^1 = the code as decimal text, ^2 ^3 empty.
void SetFileErrorParams(int16_t code, const FileSpec* spec);

// The alert after a find that found nothing; messageIndex is the STR_ 49 item. *stopped and
// *modify tell the caller whether to stop and whether to go back to modify the request.
void AskFindFailure(FileRecord* file, int16_t messageIndex, Boolean* stopped, Boolean* modify);

// Dialog 1509 (Yes, No) or 1510 (OK) of a failed validation, the message in item 3, ^0 =
// the field's display name (^1 .. ^3 kept), Revert Field (item 4) only when revertAllowed;
// answers item 1, 2 or 4.
int16_t ValidationDialog(ConstStr255Param message, const FieldRef* field, int16_t dialogId,
                         Boolean revertAllowed);

// The field-definition and formula error alerts. ^0 = the display name of fieldRefKey;
// ^1 = the other name (a field reference key for 3050, 3056, 3057, a relationship id for
// 3052 and 3059, the script's name for 3051, else the text itself). *code becomes 0 when
// the user proceeds or the warning is suppressed.
void ShowDefinitionError(int16_t* code, ConstStr255Param fieldRefKey, ConstStr255Param name,
                         FileRecord* file);
// Dialog 1510 (OK only) or 6002 .. 6004 (Cancel item 1, OK or Delete item 2) with the
// message in item 3; answers item 1 or 2.
int16_t DefinitionErrorDialog(int16_t dialogId, ConstStr255Param text2, ConstStr255Param text3,
                              ConstStr255Param message);

// One row of the alert table of ShowErrorAlert.
struct ErrorAlertRow {
  int16_t first, last;  // the codes of the row
  int16_t list, item;   // STR_ text, 0 = none
  int16_t dialog;       // 0 = no alert
  int16_t icon;         // kStopAlert or kNoteAlert
  uint16_t rules;       // ErrorAlertRule bits
};
enum ErrorAlertRule : uint16_t {
  kTextAsFirst = 0x0001,               // ^0 = the STR_ item
  kTextAsSecondWithTitle = 0x0002,     // ^0 = the current file's title, ^1 = the STR_ item
  kTextAsSecond = 0x0004,              // ^1 = the STR_ item
  kLockHolderFirst = 0x0008,           // ^0 = the lock holder's name
  kFieldNameFirst = 0x0010,            // ^0 = the display name of the failing field
  kRelationshipFirst = 0x0020,         // ^0 = the relationship of the failing check
  kOnlyWithoutScript = 0x0040,         // shown only while no script runs
  kUnrecordedInSortStep = 0x0080,      // not the script's error in step 36 without bit 0x20
  kUnrecordedWithoutShowBit = 0x0100,  // not the script's error while the step lacks 0x20
  kNoAlert = 0x0200,                   // no alert: the caller enters the field instead
  kStringResourceFirst = 0x0400,       // ^0 = string resource 2000; no alert without it
};
const ErrorAlertRow* ErrorAlertTable(int* count);
// The row of a code; nil when none.
const ErrorAlertRow* FindErrorAlertRow(int16_t code);
