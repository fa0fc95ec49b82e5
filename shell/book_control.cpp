/*
 * Turns the file's mode into a current number and a count for the status area's book, moves to a
 * chosen record or request, and runs the typing of a number as an edit session. That session is
 * recorded twice, in the window's frame state and in the shared EditKind and EditOwner, so
 * starting and ending it must keep both in step.
 */
#include "book_control.h"

#include "document_windows.h"
#include "file_record.h"
#include "pending_services.h"
#include "record_cursors.h"
#include "script_engine.h"
#include "scroll_rules.h"
#include "window_frame_state.h"

void BookPosition(FileRecord* file, int32_t* current, int32_t* count) {
  *current = 1;
  *count = 1;
  if (!file) return;
  switch (file->mode) {
    case kBrowseMode:
      *count = file->hasFoundSet ? file->foundCount : file->recordCount;
      *current = file->shownCursor ? file->shownCursor->recordNumber : 1;
      break;
    case kFindMode:
      *count = file->requestCount;
      *current = file->shownCursor ? file->shownCursor->recordNumber : 1;
      break;
    case kLayoutMode: {
      const DocumentWindowState* state = WindowStateOf(file);
      *count = state ? state->layoutCount : 1;
      *current = file->currentLayoutNumber > 0 ? file->currentLayoutNumber : 1;
      break;
    }
    default:
      break;
  }
  // The order of these tests lets an empty set end as 0 of 0. With a count of 5, a current of 9
  // becomes 5 and a current of 0 becomes 1.
  if (*count < 0) *count = 0;
  if (*current > *count) *current = *count;
  if (*current < 1 && *count > 0) *current = 1;
}

void GoToBookNumber(FileRecord* file, int32_t number, int32_t old, int32_t count) {
  if (!file) return;
  if (number > count) number = count;
  if (number < 1) number = 1;
  if (number == old) return;
  if (file->mode == kBrowseMode || file->mode == kFindMode) ShowCurrentRecordKeepField(file, number);
  // The position is read back because the move may not have happened, as in Layout mode, where
  // nothing is moved above; the repaint is needed only if the number changed.
  int32_t now, total;
  BookPosition(file, &now, &total);
  if (now != old) InvalidateStatusArea(file);
}

void BeginBookNumberEntry(FileRecord* file, int32_t current) {
  WindowFrameState* state = FrameStateOf(file);
  // Field editing has to end before EditKind and EditOwner are taken over below; if it cannot,
  // entry does not start.
  if (!state || !DeactivateFieldEditor(file, 1)) return;
  state->enteringNumber = 1;
  // The window's keys come to the status area while the number is typed.
  EditKind = kNumberEntryEditKind;
  EditOwner = file;
  unsigned char digits[12];
  int n = 0;
  // Digits come out lowest first, so 407 is gathered as 7, 0, 4 and reversed below behind its
  // length byte. A current of 0 leaves the box empty.
  for (int32_t v = current > 0 ? current : 0; v > 0 && n < kBookNumberDigits; v /= 10)
    digits[n++] = uint8_t('0' + v % 10);
  state->numberText[0] = uint8_t(n);
  for (int i = 0; i < n; ++i) state->numberText[1 + i] = digits[n - 1 - i];
  InvalidateStatusArea(file);
}

void EndBookNumberEntry(FileRecord* file) {
  WindowFrameState* state = FrameStateOf(file);
  if (!state || !state->enteringNumber) return;
  state->enteringNumber = 0;
  // Another edit may have taken these over meanwhile, and clearing them then would end that edit's
  // ownership.
  if (EditKind == kNumberEntryEditKind && EditOwner == file) {
    EditKind = 0;
    EditOwner = nullptr;
  }
  state->numberText[0] = 0;
  InvalidateStatusArea(file);
}

Boolean EnteringBookNumber(const FileRecord* file) {
  const WindowFrameState* state = FrameStateOf(file);
  // Another edit that ended this one (a click in a field) leaves the flag behind.
  return state && state->enteringNumber && EditKind == kNumberEntryEditKind && EditOwner == file;
}

