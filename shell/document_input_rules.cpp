/*
 * Turns gathered facts into one answer for a press and one for the pointer. Both functions are
 * ordered lists of tests in which the first match wins, so moving a test changes the result: later
 * ones rely on the earlier ones having failed.
 */
#include "document_input_rules.h"

#include "file_record.h"

DocumentClick ChooseDocumentClick(const DocumentClickFacts& facts) {
  if (!facts.frontWindow) return DocumentClick::kSelectWindow;
  if (facts.scriptRunning && facts.oleActiveInPlace) return DocumentClick::kCommitAndStop;
  // While a script runs only the status area's buttons (Continue, Cancel) take presses.
  if (facts.scriptRunning || !facts.inContent) return DocumentClick::kStatusArea;
  // Tested ahead of the records area, so a press on the rulers beeps as well.
  if (facts.tabOrderOrphaned) return DocumentClick::kBeep;
  if (!facts.inRecordsArea) return DocumentClick::kRuler;
  switch (facts.mode) {
    case kLayoutMode:
      return DocumentClick::kLayoutContent;
    case kBrowseMode:
    case kFindMode:
      return DocumentClick::kBrowseContent;
    default:
      return DocumentClick::kNothing;
  }
}

DocumentCursor ChooseDocumentCursor(const DocumentCursorFacts& facts) {
  // These three outrank even a missing window, which would otherwise give the arrow.
  if (facts.scriptRunning || facts.helpMode || facts.dialogTracking) return DocumentCursor::kLeave;
  if (!facts.hasWindow || facts.tabOrderDialogOpen) return DocumentCursor::kArrow;
  if (!facts.documentWindow) return DocumentCursor::kLeave;
  // Also the answer while the caller has not yet filled in the position facts.
  if (!facts.inContent) return DocumentCursor::kOutsideContent;
  const bool browsing = facts.mode == kBrowseMode || facts.mode == kFindMode;
  // A point outside the edited text's view falls through to the arrow at the end.
  if (browsing && facts.editingHere && facts.inEditView) {
    // A press in the selection starts a drag of it when text may be dragged.
    return facts.dragText && facts.inSelection ? DocumentCursor::kArrow : DocumentCursor::kIBeam;
  }
  if (facts.mode == kLayoutMode) return DocumentCursor::kLayout;
  return DocumentCursor::kArrow;
}
