// The Edit menu's Cut, Copy, Paste, Clear and Select All, in the three places they act: an
// active text edit (a field, or a layout text object), an active container field, and the
// selected objects of Layout mode; in Browse and Find without an edit Copy copies records
// as text. alternate: the command's alternate form (unstyled paste; all records; the
// bitmap form of a picture; Select All by the preference's kinds).
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

void CutCommand(FileRecord* file, Boolean alternate);
void CopyCommand(FileRecord* file, Boolean alternate);
void PasteCommand(FileRecord* file, Boolean alternate);
void ClearCommand(FileRecord* file, uint8_t undoKind);
void SelectAllContents(FileRecord* file, Boolean alternate);

// After a text copy out of a Browse or Find field: the 2-byte 'ZTST' flavour, the mask of
// the attributes in which the copied runs differ from the field's format.
void PutTextStyleScrap();
// Preview's Copy: the current page drawn, and its cached picture put on the clipboard as a
// metafile picture (error 2 when that fails).
void CopyPreviewPage(FileRecord* file);
// The 'ODES' flavour, when the clipboard holds none (the OLE support library's descriptor).
void PutObjectDescriptor(FileRecord* file);
