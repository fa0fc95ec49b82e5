// The steps that act on a document window and the record and find steps that need more
// than their menu command: Refresh Window, Freeze Window, View As, Go to Layout, Omit,
// Perform Find, Scroll Window and Set Zoom Level. Each performs currentStep for the script's window.
#pragma once

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;

constexpr ErrorNumber kStepLayoutMissing = 105;

// The related lists dropped, so that portals are rebuilt, and the window painted now even
// while a script runs; with bringToFront it becomes the front window first. Other steps
// call it for their refresh option (bit 6).
ErrorNumber RefreshWindow(FileRecord* file, Boolean bringToFront);

ErrorNumber GoToLayoutStep(FileRecord* file);    // 6
ErrorNumber OmitStep(FileRecord* file);          // 25
ErrorNumber PerformFindStep(FileRecord* file);   // 28
ErrorNumber ScrollWindowStep(FileRecord* file);  // 81
ErrorNumber SetZoomLevelStep(FileRecord* file);  // 97
// Freeze Window (79): the window's content invalidated and held back from the paints a
// script's dialog would force, until Refresh Window (or the script's end).
ErrorNumber FreezeWindowStep(FileRecord* file);
// View As (30): bit 7 chooses (bit 10 the form, else the list); bit 10 alone the form;
// neither switches a form to the list and a list or table view to the form.
ErrorNumber ViewAsStep(FileRecord* file);
// Toggle Window (31): bits 7 and 10 zoom to the content, 7 alone restores, 10 alone
// maximises, neither minimises.
ErrorNumber ToggleWindowStep(FileRecord* file);
