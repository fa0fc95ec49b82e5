// The parameter strings every format dialog's title is built from ("^0Text Format^1" and
// the like): what the dialog's format belongs to.
#pragma once

struct FileRecord;

// Reads the window's selection count and the last merge's summary (ComputeSelectionFormat):
// nothing selected in Layout mode with no text being edited: ^0 "Default "; nothing selected
// otherwise: ^1 " for selected text"; exactly one field among the selection: ^1 " for "
// and the field's name (^3) in quotation marks; else ^1 " for selected objects".
void SetFormatDialogTitle(FileRecord* file);
