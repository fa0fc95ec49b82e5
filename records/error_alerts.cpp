/*
 * Turns an error number into an alert by looking it up in a static table of rows, and decides
 * separately whether the number becomes the script's last error. ShowErrorAlert finds the row,
 * fills the ^-parameters by the row's rules, runs the modal dialog and then hands the code to
 * SetScriptLastError. The parameters have to be set before the dialog runs, because its text takes
 * them up. A pending number and dialog, left by an earlier call, are shared state: ShowErrorAlert
 * shows them in place of the row's alert and clears them.
 */
#include "error_alerts.h"

#include <cstdio>
#include <cstring>

#include "dialogs.h"
#include "failing_field.h"
#include "lock_table.h"
#include "pstring.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_resources.h"

namespace {

// The limit is exclusive: 2999 can be recorded, 3000 cannot. Codes 200 and 3400 show the same text
// (list 235, item 3), but only 200 can become the script's last error.
constexpr int16_t kRecordedBelow = 3000;
constexpr int16_t kSortStep = 36;
constexpr uint32_t kShowErrorsBit = 0x20;
constexpr int16_t kAlertStringId = 2000;

const unsigned char kEmpty[1] = {0};

int32_t gPendingNumber = 0;
// 0 means nothing is pending; gPendingNumber counts only while this is not 0.
int16_t gPendingDialog = 0;

// code, codes, STR_ list and item, dialog, icon, rules
const ErrorAlertRow kRows[] = {
    {2, 2, 49, 14, 9999, kStopAlert, kTextAsFirst},
    {100, 100, 0, 0, 1003, kStopAlert, 0},
    {104, 104, 49, 21, 9999, kStopAlert, kTextAsFirst},
    {200, 200, 235, 3, 9999, kStopAlert, kTextAsFirst | kUnrecordedInSortStep},
    {201, 201, 236, 3, 9999, kNoteAlert, kTextAsFirst},
    {203, 203, 238, 5, 10000, kStopAlert, kTextAsFirst},
    {204, 204, 235, 4, 9999, kStopAlert, kTextAsFirst | kUnrecordedWithoutShowBit},
    {205, 205, 600, 30, 10000, kStopAlert, kTextAsFirst | kUnrecordedWithoutShowBit},
    {300, 300, 237, 3, 9999, kStopAlert, kTextAsFirst},
    {301, 301, 0, 0, 1530, kStopAlert, kLockHolderFirst},
    {302, 302, 0, 0, 1564, kStopAlert, 0},
    {303, 303, 0, 0, 1531, kStopAlert, 0},
    {304, 304, 0, 0, 1563, kStopAlert, kLockHolderFirst},
    {305, 305, 0, 0, 8201, kStopAlert, kLockHolderFirst},
    {402, 402, 0, 0, 1533, kStopAlert, kFieldNameFirst},
    {404, 404, 239, 1, 10000, kStopAlert, kTextAsFirst | kOnlyWithoutScript},
    {405, 405, 0, 0, 1525, kStopAlert, 0},
    {407, 407, 0, 0, 1573, kStopAlert, kRelationshipFirst},
    {409, 409, 600, 1, 10000, kNoteAlert, kTextAsFirst | kUnrecordedWithoutShowBit},
    {410, 410, 600, 2, 10000, kNoteAlert, kTextAsFirst | kUnrecordedWithoutShowBit},
    {411, 411, 240, 6, 9999, kStopAlert, kTextAsFirst},
    {412, 412, 0, 0, 24, kStopAlert, 0},
    {507, 507, 0, 0, 0, kStopAlert, kNoAlert},
    {509, 509, 0, 0, 0, kStopAlert, kNoAlert},
    {510, 510, 0, 0, 1570, kStopAlert, kFieldNameFirst},
    {600, 600, 0, 0, 42, kStopAlert, 0},
    {601, 601, 238, 2, 10000, kStopAlert, kTextAsFirst},
    {602, 602, 238, 3, 10000, kStopAlert, kTextAsFirst},
    {603, 603, 238, 4, 10000, kStopAlert, kTextAsFirst},
    {700, 700, 600, 26, 9999, kStopAlert, kTextAsFirst},
    {701, 701, 620, 3, 10000, kNoteAlert, kTextAsFirst},
    {702, 702, 620, 4, 10000, kNoteAlert, kTextAsFirst},
    {706, 706, 600, 19, 1340, kStopAlert, kTextAsSecondWithTitle},
    {707, 707, 600, 18, 1340, kStopAlert, kTextAsSecondWithTitle},
    {708, 708, 600, 17, 1340, kStopAlert, kTextAsSecondWithTitle},
    {709, 709, 0, 0, 67, kStopAlert, 0},
    {710, 710, 240, 5, 10000, kStopAlert, kTextAsFirst},
    {711, 711, 600, 34, 10000, kNoteAlert, kTextAsFirst},
    {712, 712, 600, 7, 10000, kNoteAlert, kTextAsFirst},
    {713, 713, 0, 0, 1365, kStopAlert, 0},
    {714, 714, 49, 2, 10000, kNoteAlert, kTextAsFirst},
    {800, 800, 0, 0, 1002, kStopAlert, 0},
    {801, 801, 0, 0, 1007, kStopAlert, 0},
    {802, 802, 0, 0, 1004, kStopAlert, 0},
    {803, 803, 0, 0, 1005, kStopAlert, 0},
    {804, 804, 0, 0, 1539, kStopAlert, 0},
    {805, 805, 0, 0, 1528, kStopAlert, 0},
    {806, 806, 0, 0, 21, kStopAlert, 0},
    {807, 807, 0, 0, 1001, kStopAlert, 0},
    {808, 808, 235, 1, 10000, kStopAlert, kTextAsFirst},
    {809, 809, 237, 1, 9999, kStopAlert, kTextAsFirst},
    {810, 810, 237, 2, 9999, kStopAlert, kTextAsFirst},
    {811, 811, 0, 0, 1556, kStopAlert, 0},
    {812, 812, 0, 0, 1006, kStopAlert, 0},
    {813, 813, 0, 0, 3000, kNoteAlert, 0},
    {814, 814, 0, 0, 1566, kStopAlert, 0},
    {815, 815, 0, 0, 1565, kStopAlert, 0},
    {816, 816, 26897, 13, 10000, kStopAlert, kTextAsFirst},
    {903, 903, 0, 0, 1578, kStopAlert, 0},
    {2000, 2000, 26897, 10, 10000, kStopAlert, kTextAsFirst},
    {2001, 2001, 0, 0, 1534, kStopAlert, 0},
    {2002, 2002, 240, 3, 10000, kStopAlert, kTextAsFirst},
    {2004, 2004, 600, 20, 1340, kStopAlert, kTextAsSecondWithTitle},
    {2005, 2005, 240, 1, 9999, kStopAlert, kTextAsFirst},
    {2006, 2006, 240, 2, 9999, kStopAlert, kTextAsFirst},
    {2007, 2007, 600, 22, 10000, kStopAlert, kTextAsFirst},
    {2008, 2008, 49, 23, 9999, kNoteAlert, kTextAsFirst},
    {2009, 2009, 238, 7, 9999, kStopAlert, kTextAsFirst},
    {2010, 2010, 238, 8, 10000, kStopAlert, kTextAsFirst},
    {2011, 2011, 0, 0, 10000, kStopAlert, kStringResourceFirst},
    {2012, 2012, 238, 6, 10000, kStopAlert, kTextAsFirst},
    {2013, 2013, 238, 1, 9999, kStopAlert, kTextAsFirst},
    {2014, 2014, 26897, 17, 10000, kStopAlert, kTextAsFirst},
    {2015, 2015, 26897, 16, 10000, kStopAlert, kTextAsFirst},
    {3157, 3157, 0, 0, 1587, kStopAlert, 0},
    {3400, 3400, 235, 3, 9999, kStopAlert, kTextAsFirst},
    {3401, 3401, 0, 0, 1559, kStopAlert, kLockHolderFirst},
    {3402, 3402, 0, 0, 1555, kStopAlert, 0},
    {3403, 3403, 234, 1, 9999, kStopAlert, kTextAsFirst},
    {3404, 3404, 234, 2, 10000, kStopAlert, kTextAsFirst},
    {3405, 3405, 234, 3, 10000, kStopAlert, kTextAsFirst},
    {3406, 3406, 234, 4, 10000, kNoteAlert, kTextAsFirst},
    {3407, 3407, 234, 5, 10000, kStopAlert, kTextAsFirst},
    {3408, 3408, 49, 16, 10000, kNoteAlert, kTextAsFirst},
    {3409, 3409, 49, 15, 10000, kNoteAlert, kTextAsFirst},
    {3410, 3410, 234, 6, 9999, kStopAlert, kTextAsFirst},
    {3411, 3411, 234, 7, 10000, kStopAlert, kTextAsFirst},
    {3412, 3412, 0, 0, 22607, kNoteAlert, 0},
    {3418, 3418, 234, 14, 9999, kStopAlert, kTextAsFirst},
    {3450, 3450, 235, 2, 10000, kStopAlert, kTextAsFirst},
    {3550, 3550, 49, 24, 9999, kNoteAlert, kTextAsFirst},
    {3551, 3551, 235, 3, 9999, kStopAlert, kTextAsFirst},
    {3552, 3552, 49, 25, 9999, kNoteAlert, kTextAsFirst},
    {3600, 3602, 0, 0, 9999, kNoteAlert, 0},
    {3603, 3603, 234, 10, 9999, kNoteAlert, kTextAsFirst},
    {3701, 3701, 0, 0, 525, kNoteAlert, 0},
    {3702, 3703, 0, 0, 9999, kStopAlert, 0},
    {3750, 3750, 233, 1, 9999, kStopAlert, kTextAsFirst},
    {3751, 3751, 233, 2, 9999, kStopAlert, kTextAsFirst},
    {3752, 3752, 0, 0, 1503, kStopAlert, 0},
    {3753, 3753, 0, 0, 100, kNoteAlert, 0},
    {3800, 3800, 0, 0, 12399, kNoteAlert, 0},
    {3801, 3801, 234, 8, 10000, kNoteAlert, kTextAsFirst},
    {3802, 3802, 234, 9, 10000, kNoteAlert, kTextAsFirst},
    {3850, 3850, 236, 2, 9999, kNoteAlert, kTextAsFirst},
    {3851, 3851, 235, 5, 9999, kStopAlert, kTextAsFirst},
    {3852, 3852, 238, 9, 10000, kStopAlert, kTextAsFirst},
    {3900, 3900, 600, 36, 10000, kNoteAlert, kTextAsFirst},
    {3901, 3901, 600, 8, 10000, kNoteAlert, kTextAsFirst},
    {3902, 3902, 0, 0, 1521, kNoteAlert, 0},
    {3903, 3903, 0, 0, 1522, kNoteAlert, 0},
    {3904, 3904, 600, 3, 9999, kStopAlert, kTextAsFirst},
    {3905, 3905, 600, 24, 9999, kStopAlert, kTextAsFirst},
    {3950, 3950, 240, 4, 9999, kStopAlert, kTextAsFirst},
    {3951, 3951, 0, 0, 18097, kStopAlert, 0},
    {3952, 3952, 0, 0, 3001, kStopAlert, 0},
    {4000, 4000, 0, 0, 1580, kStopAlert, 0},
    {4001, 4001, 26897, 11, 10000, kStopAlert, kTextAsFirst},
    {4002, 4002, 26897, 12, 10000, kStopAlert, kTextAsFirst},
    {4003, 4003, 0, 0, 1000, kStopAlert, 0},
    {4004, 4004, 49, 22, 9999, kStopAlert, kTextAsFirst},
    {4050, 4050, 49, 5, 16, kStopAlert, kTextAsSecond},
    {4051, 4051, 239, 2, 9999, kStopAlert, kTextAsFirst},
    {4052, 4052, 239, 3, 9999, kStopAlert, kTextAsFirst},
    {4053, 4053, 239, 4, 9999, kStopAlert, kTextAsFirst},
    {4100, 4100, 236, 1, 9999, kStopAlert, kTextAsFirst},
};

// Sets ^0 .. ^3 as the row says; false when the row's text is missing and no alert shows.
bool SetRowParams(const ErrorAlertRow& row) {
  Str255 text, other;
  // The first text rule that matches wins, so a row with two of them would get only the earlier
  // one here. A row without a text rule, such as 100, leaves the parameters as they are and still
  // shows its alert.
  if (row.rules & kTextAsFirst) {
    SetAlertTextFromList(row.list, row.item);
  } else if (row.rules & kTextAsSecondWithTitle) {
    SetAlertTextWithFile(row.list, row.item);
  } else if (row.rules & kTextAsSecond) {
    GetStrListItem(text, row.list, row.item);
    ParamText(kEmpty, text, kEmpty, kEmpty);
  } else if (row.rules & kLockHolderFirst) {
    ParamText(LockHolderName, kEmpty, kEmpty, kEmpty);
  } else if (row.rules & kFieldNameFirst) {
    GetFailingFieldName(other);
    ParamText(other, kEmpty, kEmpty, kEmpty);
  } else if (row.rules & kRelationshipFirst) {
    GetFailingRelationshipName(other);
    ParamText(other, kEmpty, kEmpty, kEmpty);
  } else if (row.rules & kStringResourceFirst) {
    StringHandle resource = ML_GetString(kAlertStringId);
    // A handle can be valid while its block has been purged, so both levels are tested before the
    // copy. The false result stops only the alert: 2011 still goes on to SetScriptLastError, which
    // turns it into 2 while a script runs.
    if (resource == nullptr || *resource == nullptr) return false;
    PStrCopy(*resource, text);
    ParamText(text, kEmpty, kEmpty, kEmpty);
  }
  return true;
}

// Says whether the code may become the script's last error, judged by the row's rules and the
// current step. A code without a row, such as 101, has no alert of its own but is still recorded.
bool RowRecordsError(const ErrorAlertRow* row) {
  if (row == nullptr) return true;
  bool lacksShowBit = (ScriptEngine.currentStep.options & kShowErrorsBit) == 0;
  // All three conditions must hold: error 200 goes unrecorded in step 36 with the bit clear, but
  // is recorded in other steps. IsUncapturableError tests the same step and bit, so while a script
  // runs this is also the case in which 200 is shown despite error capture; change both together.
  if ((row->rules & kUnrecordedInSortStep) && ScriptEngine.currentStep.code == kSortStep && lacksShowBit)
    return false;
  // The rows with this rule are 204, 205, 409 and 410, the same four that IsUncapturableError lets
  // through on a clear bit: they are then shown to the user and kept from the script.
  if ((row->rules & kUnrecordedWithoutShowBit) && lacksShowBit) return false;
  return true;
}

}  // namespace

// Told by whoever hands ReportValidationFailure on (kept here, with the alerts every caller
// links, so that a caller with its own reporter does not bring in the standard one).
Boolean ValidationRevertAllowed = false;

// 16 bytes hold the longest value, -2147483648, with its 11 characters and the end mark. The cast
// makes the argument fit %ld where int32_t is not a long.
void ErrorNumberText(int32_t number, StringPtr text) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%ld", long(number));
  CStrToPStrMax(digits, 255, text);
}

int16_t RunAlertDialog(int16_t dialogId, int16_t kind) {
  DialogPtr dialog = GetNewDialog(dialogId, kDialogIsAlert);
  if (dialog != nullptr) {  // item calls act on the current dialog: only on ours
    SetAlertIconItem(0, kind);
    ShowDialog(dialog);
  }
  AlertBeep(kind);
  // A missing dialog answers item 1; a real one answers 0 when it was painted, which is
  // no answer.
  int16_t item = 0;
  do ModalDialog(dialog, &item);
  while (item == 0);
  DisposeDialog(&dialog);
  return item;
}

// The count comes from the array itself, so added rows need no change here. The pointer leads into
// static storage, which the caller must not free.
const ErrorAlertRow* ErrorAlertTable(int* count) {
  *count = int(sizeof kRows / sizeof kRows[0]);
  return kRows;
}

// Scans from the top with both ends included: 3601 finds the row 3600 .. 3602, 101 finds none.
// Were two rows to overlap, the earlier would win.
const ErrorAlertRow* FindErrorAlertRow(int16_t code) {
  for (const ErrorAlertRow& row : kRows)
    if (code >= row.first && code <= row.last) return &row;
  return nullptr;
}

// There is one slot only: a second call before the alert shows replaces the first, and dialogId 0
// withdraws it.
void SetPendingNumberedAlert(int32_t number, int16_t dialogId) {
  gPendingNumber = number;
  gPendingDialog = dialogId;
}

void SetAlertTextFromList(int16_t list, int16_t index) {
  Str255 text;
  GetStrListItem(text, list, index);
  ParamText(text, kEmpty, kEmpty, kEmpty);
}

void SetAlertTextWithFile(int16_t list, int16_t index) {
  Str255 title, text;
  GetCurrentFileTitle(title);
  GetStrListItem(text, list, index);
  ParamText(title, text, kEmpty, kEmpty);
}

void ShowErrorAlert(ErrorNumber code) {
  // Code 0 does not use up a pending alert; it waits for a later error.
  if (code == 0) return;
  const bool recorded = code < kRecordedBelow;
  const ErrorAlertRow* row = FindErrorAlertRow(code);
  if (!ErrorCaptureOn || IsUncapturableError(code)) {
    // The pending alert takes the place of the row's own, but the row found for the code still
    // decides about recording.
    if (gPendingDialog != 0) {
      Str255 number;
      ErrorNumberText(gPendingNumber, number);
      ParamText(number, kEmpty, kEmpty, kEmpty);
      // Copied out and cleared before the dialog runs, so that an error reported while it is open
      // does not show the same alert again.
      int16_t dialog = gPendingDialog;
      gPendingDialog = 0;
      gPendingNumber = 0;
      RunAlertDialog(dialog, kNoteAlert);
    } else if (row != nullptr && row->dialog != 0 && !(row->rules & kNoAlert) &&
               !((row->rules & kOnlyWithoutScript) && ScriptEngine.running)) {
      // For 201, item 3 of list 236 goes into ^0 and dialog 9999 runs with the note icon; the code
      // is recorded after the dialog closes. The item hit is not used.
      if (SetRowParams(*row)) RunAlertDialog(row->dialog, row->icon);
    }
  }
  // Reached also when no alert was shown: 507 and 509 have none, and 404 has none while a script
  // runs, yet all three are passed on.
  if (recorded && RowRecordsError(row)) SetScriptLastError(code);
}
