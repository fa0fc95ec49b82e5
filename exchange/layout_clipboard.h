// Layout mode's side of the clipboard: the selected objects put on it, and what it offers
// pasted onto the current layout.
#pragma once

#include "tb_types.h"

struct FileRecord;

// The selected objects as ZTD3 and ZTR3 with their picture as a metafile; false (error 2
// shown) when the flavours could not be built.
Boolean CopySelectionToClipboard(FileRecord* file);
void PasteIntoLayout(FileRecord* file, Boolean alternate);
// A new text object at the last clicked point holding the clipboard's text.
void PasteTextAsLayoutObject(FileRecord* file, Boolean styled);
