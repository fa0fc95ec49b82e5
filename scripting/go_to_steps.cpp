// Go to Record/Request/Page and Go to Portal Row.
#include "go_to_steps.h"

#include <cstring>

#include "book_control.h"
#include "dialogs.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "file_record.h"
#include "layout_objects.h"
#include "preview_state.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "script_engine.h"
#include "script_step.h"
#include "step_calc.h"
#include "step_dispatch.h"
#include "step_table.h"
#include "tb_resources.h"
#include "window_steps.h"

namespace {

// Turns the current step's choice of first, last, previous, next or a number into a position and
// moves there. GoToRecordStep and GoToPortalRowStep each work out a current position and a count,
// and ResolveGoToTarget does the common part, asking the user when the step calls for it. A result
// other than kNoError means no move takes place. Running past either end is such a result, and may
// also leave the innermost loop or the script.
ScriptState& S = ScriptEngine;

constexpr uint32_t kRefreshBit = 1u << 6;
constexpr uint32_t kSelectBit = 1u << 12;
constexpr uint32_t kExitAfterLastBit = 1u << 13;
constexpr uint8_t kFirst = 1, kLast = 2, kPrevious = 3, kNext = 4, kByNumber = 5;
constexpr int16_t kOk = 1, kCancel = 2, kNumberItem = 3;
constexpr int16_t kRecordWord = 51, kRequestWord = 52, kPageWord = 53, kOutOfText = 54;

// Past either end: with exit after last the innermost loop (or the script) is left.
ErrorNumber PastTheEnd() {
  // The error is returned with or without the exit, so the caller stops before moving in both
  // cases.
  if (S.currentStep.options & kExitAfterLastBit) ExitLoopOrScript(0);
  return kStepRecordMissing;
}

// Digits come out lowest first and are then reversed behind a length byte: 305 is collected as 5,
// 0, 3 and stored as length 3 and "305". The do loop gives 0 its one digit, and a negative number
// is written as 0.
void NumberText(int32_t number, Str255 text) {
  char digits[16];
  int n = 0;
  uint32_t v = number < 0 ? 0u : uint32_t(number);
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v > 0);
  text[0] = uint8_t(n);
  for (int i = 0; i < n; ++i) text[1 + i] = uint8_t(digits[n - 1 - i]);
}

// "out of ^1." with the count in place of ^1.
void OutOfText(const Str255 count, Str255 text) {
  Str255 pattern;
  GetIndString(pattern, kScriptTextsList, kOutOfText);
  text[0] = 0;
  for (int i = 1; i <= pattern[0]; ++i) {
    // With a count of "12" the pattern "out of ^1." becomes "out of 12."; the extra step of i
    // skips the 1 after the caret. Both branches stop adding at 255 characters, the most a length
    // byte can state.
    if (pattern[i] == '^' && i < pattern[0] && pattern[i + 1] == '1') {
      for (int k = 1; k <= count[0] && text[0] < 255; ++k) text[++text[0]] = count[k];
      ++i;
    } else if (text[0] < 255) {
      text[++text[0]] = pattern[i];
    }
  }
}

// Selector 5: the stored number (all four bytes of it), else the current position, shown
// in dialog 499 unless the step runs without it. 1 when it was cancelled.
ErrorNumber AskRecordNumber(FileRecord* file, int32_t count, int32_t current, int32_t* number) {
  const uint8_t* area = StepParams(&S.currentStep);
  *number = current;
  // Byte 0 is the length and byte 1 the selector, so a full number needs a length of at least 5.
  // It is stored high byte first: 0, 0, 1, 44 gives 256 + 44 = 300. A shorter area leaves the
  // current position as the proposal.
  if (area[0] >= 5)
    *number = int32_t(uint32_t(area[2]) << 24 | uint32_t(area[3]) << 16 | uint32_t(area[4]) << 8 |
                      area[5]);
  const bool preview = file->mode == kPreviewMode;
  if (!(S.currentStep.options & kStepNoDialog)) {
    DialogPtr dialog = GetNewDialog(kSpecifyNumberDialog, 0);
    if (dialog == nullptr) return kCancelled;
    Str255 kind, total, outOf;
    GetIndString(kind, kScriptTextsList,
                 preview ? kPageWord : file->mode == kFindMode ? kRequestWord : kRecordWord);
    NumberText(count, total);
    outOf[0] = 0;
    // The page count is not shown while Preview has not counted the pages.
    if (!preview || count != kPreviewPageMax) OutOfText(total, outOf);
    const unsigned char empty[1] = {0};
    ParamText(kind, total, outOf, empty);
    SetEditItemLongRange(kNumberItem, *number, 1, count);
    SelectItemText(kNumberItem, 0, -1);
    SetDialogDefaultItems(kOk, kCancel);
    ShowDialog(dialog);
    int16_t item = 0;
    do {
      ModalDialog(dialog, &item);
    } while (item != kOk && item != kCancel);
    *number = GetItemLong(kNumberItem);
    DisposeDialog(&dialog);
    if (item == kCancel) return kCancelled;
  }
  // These limits also cover a stored number used without the dialog. Number 12 of 10 records shows
  // the alert and still goes to record 10. Preview has no upper limit here, because its count may
  // not be known yet.
  if (*number < 1) *number = 1;
  if (!preview && *number > count) {
    *number = count;
    ShowErrorAlert(kStepRecordMissing);
  }
  return kNoError;
}

RecordCursor* CurrentCursor(FileRecord* file) {
  return file->mode == kFindMode ? file->requestCursor : file->recordCursor;
}

}  // namespace

// The position starts as the current one, so a step without a known selector stays where it is. A
// count below 1 is treated as past the end before anything else is looked at, so a loop with exit
// after last also ends on an empty set.
ErrorNumber ResolveGoToTarget(int32_t count, FileRecord* file, int32_t current,
                              int32_t* position) {
  *position = current;
  if (count < 1) return PastTheEnd();
  // A number taken from a field replaces the stored selector, and the error from reading it is
  // passed on.
  if (S.currentStep.options & kStepTargetField) {
    ErrorNumber error = kNoError;
    *position = StepNumberFromField(S.currentStep.firstArea, file, &error);
    return error;
  }
  const uint8_t* area = StepParams(&S.currentStep);
  // An empty parameter area has no selector byte to read and counts as 0, which falls to the
  // default.
  switch (area[0] > 0 ? area[1] : 0) {
    case kFirst: *position = 1; return kNoError;
    case kLast: *position = count; return kNoError;
    case kPrevious:
      // From position 1 this gives 0 and ends the move; next is the mirror case, where 5 of 5
      // would give 6.
      if (current - 1 < 1) return PastTheEnd();
      *position = current - 1;
      return kNoError;
    case kNext:
      if (current + 1 > count) return PastTheEnd();
      *position = current + 1;
      return kNoError;
    case kByNumber: return AskRecordNumber(file, count, current, position);
    default: return kNoError;
  }
}

ErrorNumber GoToRecordStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  const bool preview = file->mode == kPreviewMode;
  int32_t current = 0, count = 0;
  if (preview) {
    PreviewState* state = PreviewStateOf(file);
    current = state->currentPage;
    // Until the pages have been counted the largest page number stands in for the count, so that
    // next is not stopped too early.
    count = (state->flags & kPreviewComplete) ? PreviewPageCount(file, 1) : kPreviewPageMax;
  } else if (RecordCursor* cursor = CurrentCursor(file)) {
    current = GetCursorRecordNumber(cursor);
    count = GetCursorRecordCount(cursor);
  }
  int32_t position = current;
  const ErrorNumber result = ResolveGoToTarget(count, file, current, &position);
  if (result != kNoError) return result;
  if (preview) {
    // Preview's pages are counted as they are reached.
    GoToPreviewPage(&position, file);
  } else {
    GoToBookNumber(file, position, current, count);
  }
  return (S.currentStep.options & kRefreshBit) ? RefreshWindow(file, 0) : kNoError;
}

ErrorNumber GoToPortalRowStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  // Row 0 means no current row: next then leads to row 1, and previous is past the end.
  int32_t row = 0;
  int16_t portal = -1, fieldObject = -1, repetition = 1;
  const uint32_t options = S.currentStep.options;
  if (EditOwner == file && EditKind == kEditKindField) {
    row = Edit.portal.currentRow;
    portal = Edit.portal.objectIndex;
    // A field inside the portal is entered again on the new row.
    if (EditActivity != kEditPortalRow && portal >= 0) {
      fieldObject = Edit.objectIndex;
      repetition = Edit.field.repetition;
    }
  }
  // Looks for a portal when none is being edited, or for a field to enter when the step does not
  // select the row. An active portal row with the select option needs neither and keeps its
  // portal.
  if (portal < 0 || (fieldObject < 0 && !(options & kSelectBit))) {
    FirstFieldInPortal(file, &portal, &fieldObject, &repetition);
    if (fieldObject >= 0 && repetition < 1) repetition = 1;
  }
  LayoutObject object;
  if (portal < 0 || file->mode != kBrowseMode || !CurrentLayoutObject(file, portal, &object))
    return kStepUnavailable;
  const int32_t count = PortalRowCount(file, portal, &object);
  int32_t position = row;
  const ErrorNumber result = ResolveGoToTarget(count, file, row, &position);
  if (result != kNoError) return result;
  // The whole row is the target when the step asks for it or the portal offers no field; otherwise
  // the same field and repetition are entered on the new row.
  if ((options & kSelectBit) || fieldObject < 0) {
    GoToPortalRow(file, 0, position, portal, (options & kSelectBit) != 0);
  } else {
    const ErrorNumber entered = GoToFieldInRecord(file->recordCursor, position, fieldObject, repetition);
    if (entered != kNoError) return entered;
  }
  return (options & kRefreshBit) ? RefreshWindow(file, 0) : kNoError;
}
