// The Sort command of a Browse or Find window: the Sort Records dialog on the window's stored
// order, then the window's list sorted or unsorted and record 1 shown.
#include "error_alerts.h"
#include "field_editing.h"
#include "file_record.h"
#include "found_sets.h"
#include "kind_keys.h"
#include "preview_state.h"
#include "record_commands.h"
#include "record_moves.h"
#include "sort_dialog.h"

void SortCommand(FileRecord* file) {
  if (file == nullptr || !DeactivateFieldEditor(file, 1)) return;
  const uint8_t answer = DoSortDialog(file, SortOrderKey);
  if (answer == kSortNothing) return;
  const unsigned char* list = file->hasFoundSet ? FoundSetKey : AllRecordsKey;
  if (answer == kUnsortChosen)
    Unsort(file, list);
  else
    ShowErrorAlert(SortRecords(file, list, SortOrderKey));
  ShowCurrentRecordKeepField(file, 1);
  if (file->mode == kPreviewMode) ResetPreviewPages(file);
}
