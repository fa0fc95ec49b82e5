// The steps that act on a document window and the record and find steps that need more
// than their menu command: Refresh Window, Go to Layout, Omit, Perform Find, Scroll Window
// and Set Zoom Level. Each performs currentStep for the script's window.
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
