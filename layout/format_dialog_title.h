// The title every format dialog carries ("^0Text Format^1" and the like): its parameter
// texts set from what the dialog will change.
#pragma once

struct FileRecord;

// ^0 "Default " with nothing selected in Layout mode and no text edited; ^1 " for selected
// text" with nothing selected otherwise; ^1 " for "^3"" and ^3 the field's name when exactly
// one field is selected; else ^1 " for selected objects". The other texts empty.
void SetFormatDialogTitle(FileRecord* file);
