// Alerts: an error number becomes the alert the user sees (a dialog of the resource library
// with a text of a STR_ list in ^0 .. ^3), unless a script captures errors.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

// A numbered alert a caller leaves for the next ShowErrorAlert: ^0 = number, the dialog
// with the note icon.
void SetPendingNumberedAlert(int32_t number, int16_t dialogId);

// Runs an alert of the resource library: beeps, shows the kind's icon (kStopAlert,
// kNoteAlert, kCautionAlert) and returns the item hit.
int16_t RunAlertDialog(int16_t dialogId, int16_t kind);

// Reports an error; 0 does nothing. Codes below 3000 become the script's last error.
void ShowErrorAlert(ErrorNumber code);
// True when item 1 was chosen, or for 0 and unknown codes.
Boolean ConfirmAction(int16_t actionCode);
// The item hit of a three-button choice alert; 1 for unknown codes.
int16_t AskChoiceAlert(int16_t choiceCode);

// ^0 = the STR_ item, ^1 .. ^3 empty.
void SetAlertTextFromList(int16_t list, int16_t index);
// ^0 = the title of the current file, ^1 = the STR_ item.
void SetAlertTextWithFile(int16_t list, int16_t index);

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
